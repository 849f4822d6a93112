#pragma once
// A list cell for an item that is bought with its price and then switched into use: its name, picture and
// price, and one action button whose meaning follows the cell's state (buy, switch to, or already in use).
// The cell withdraws the price itself; what buying and switching mean is the derived cell's.

#include "core/DataStorage.h"
#include "core/Price.h"
#include "core/Wallet.h"
#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/cells/BuySwitchCellState.h"

namespace Brisko::UI::Cells {

// What a buy-or-switch cell is made of, as its builder wires it before the component is created.
struct BuySwitchCellParts {
    Engine::Ref<Engine::UI::Text> title;
    Engine::Ref<Engine::UI::Image> image;
    Engine::Ref<Engine::UI::Text> priceLabel;
    Engine::Ref<Engine::UI::Button> button;
    Engine::Ref<Engine::RectTransform> doneMark;
    Engine::Ref<Engine::RectTransform> switchFace;
    Engine::Ref<Engine::RectTransform> buyFace;
    Engine::Ref<Engine::RectTransform> overlay;
};

template <class T>
class BuySwitchCell : public Engine::Component {
public:
    using Parts = BuySwitchCellParts;
    void SetParts(Parts parts) { _parts = std::move(parts); }
    const Parts& GetParts() const { return _parts; }

    // Shows the item, which must outlive the cell.
    void Init(T& item) {
        _item = &item;
        UpdateView(item);
        UpdateState(item);
    }

    BuySwitchCellState State() const { return _state; }
    T* Item() const { return _item; }

protected:
    virtual void UpdateView(T& item) = 0;
    virtual void UpdateState(T& item) = 0;
    virtual void CheckBuyButtonInteractable(T& item) {
        const bool affordable = Game::Logic::Currencies::Wallet::CanWithdraw(item.Price());
        if (Engine::UI::Button* button = _parts.button.Get()) {
            button->SetInteractable(affordable);
        }
        SetShown(_parts.overlay, !affordable);
    }
    virtual void OnBuy(T& /*item*/) {}
    virtual void OnSwitch(T& /*item*/) {}

    void SetState(BuySwitchCellState state) {
        Engine::UI::Button* button = _parts.button.Get();
        switch (state) {
            case BuySwitchCellState::Buy:
                RemoveListener(_switchListener);
                if (button != nullptr && _buyListener == 0) {
                    _buyListener = button->OnClick.Add([this] { BuyClickCallback(); });
                }
                if (_item != nullptr) {
                    CheckBuyButtonInteractable(*_item);
                }
                if (_coinsListener == 0) {
                    _coinsListener = Game::Logic::Currencies::Wallet::OnTapCoinsAmountUpdated().Add(
                        [this](Engine::Decimal) { TapCoinsAmountUpdatedCallback(); });
                }
                break;
            case BuySwitchCellState::Switch:
                RemoveListener(_buyListener);
                if (button != nullptr && _switchListener == 0) {
                    _switchListener = button->OnClick.Add([this] { SwitchClickCallback(); });
                }
                SetInteractable(true);
                SetShown(_parts.overlay, false);
                Unsubscribe();
                break;
            case BuySwitchCellState::Selected:
                RemoveListener(_buyListener);
                RemoveListener(_switchListener);
                SetInteractable(false);
                SetShown(_parts.overlay, false);
                Unsubscribe();
                break;
        }
        SetShown(_parts.buyFace, state == BuySwitchCellState::Buy);
        SetShown(_parts.switchFace, state == BuySwitchCellState::Switch);
        SetShown(_parts.doneMark, state == BuySwitchCellState::Selected);
        _state = state;
    }

    void OnDestroy() override {
        Unsubscribe();
        RemoveListener(_buyListener);
        RemoveListener(_switchListener);
    }

private:
    // The price paid and the item bought (or placed) are committed together.
    void BuyClickCallback() {
        Game::Logic::Storage::DataStorage::Action action;
        if (_item != nullptr && Game::Logic::Currencies::Wallet::TryWithdraw(_item->Price())) {
            OnBuy(*_item);
            UpdateState(*_item);
        }
    }
    void SwitchClickCallback() {
        Game::Logic::Storage::DataStorage::Action action;
        if (_item != nullptr) {
            OnSwitch(*_item);
            UpdateState(*_item);
        }
    }
    void TapCoinsAmountUpdatedCallback() {
        if (_item != nullptr) {
            CheckBuyButtonInteractable(*_item);
        }
    }
    void RemoveListener(Engine::ListenerId& id) {
        if (id != 0) {
            if (Engine::UI::Button* button = _parts.button.Get()) {
                button->OnClick.Remove(id);
            }
            id = 0;
        }
    }
    void Unsubscribe() {
        if (_coinsListener != 0) {
            Game::Logic::Currencies::Wallet::OnTapCoinsAmountUpdated().Remove(_coinsListener);
            _coinsListener = 0;
        }
    }
    void SetInteractable(bool interactable) {
        if (Engine::UI::Button* button = _parts.button.Get()) {
            button->SetInteractable(interactable);
        }
    }
    static void SetShown(const Engine::Ref<Engine::RectTransform>& rect, bool shown) {
        if (Engine::RectTransform* target = rect.Get()) {
            target->GetGameObject()->SetActive(shown);
        }
    }

    Parts _parts;
    BuySwitchCellState _state = BuySwitchCellState::Buy;
    T* _item = nullptr;
    Engine::ListenerId _buyListener = 0;
    Engine::ListenerId _switchListener = 0;
    Engine::ListenerId _coinsListener = 0;
};

}  // namespace Brisko::UI::Cells
