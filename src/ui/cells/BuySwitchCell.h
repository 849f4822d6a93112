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
                _switchClick = {};
                if (button != nullptr && !_buyClick.IsSubscribed()) {
                    _buyClick = button->OnClick.Subscribe([this] { BuyClickCallback(); });
                }
                if (_item != nullptr) {
                    CheckBuyButtonInteractable(*_item);
                }
                if (!_coinsUpdated.IsSubscribed()) {
                    _coinsUpdated = Game::Logic::Currencies::Wallet::OnTapCoinsAmountUpdated().Subscribe(
                        [this](Engine::Decimal) { TapCoinsAmountUpdatedCallback(); });
                }
                break;
            case BuySwitchCellState::Switch:
                _buyClick = {};
                if (button != nullptr && !_switchClick.IsSubscribed()) {
                    _switchClick = button->OnClick.Subscribe([this] { SwitchClickCallback(); });
                }
                SetInteractable(true);
                SetShown(_parts.overlay, false);
                _coinsUpdated = {};
                break;
            case BuySwitchCellState::Selected:
                _buyClick = {};
                _switchClick = {};
                SetInteractable(false);
                SetShown(_parts.overlay, false);
                _coinsUpdated = {};
                break;
        }
        SetShown(_parts.buyFace, state == BuySwitchCellState::Buy);
        SetShown(_parts.switchFace, state == BuySwitchCellState::Switch);
        SetShown(_parts.doneMark, state == BuySwitchCellState::Selected);
        _state = state;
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
    // The button buys or switches, by state; the price is checked against the coins while buying.
    Engine::Subscription _buyClick;
    Engine::Subscription _switchClick;
    Engine::Subscription _coinsUpdated;
};

}  // namespace Brisko::UI::Cells
