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

template <class T>
class BuySwitchCell : public Engine::Component {
public:
    // Authoring, before the component is created.
    struct Parts {
        Engine::UI::Text* title = nullptr;
        Engine::UI::Image* image = nullptr;
        Engine::UI::Text* priceLabel = nullptr;
        Engine::UI::Button* button = nullptr;
        Engine::RectTransform* doneMark = nullptr;
        Engine::RectTransform* switchFace = nullptr;
        Engine::RectTransform* buyFace = nullptr;
        Engine::RectTransform* overlay = nullptr;
    };
    void SetParts(const Parts& parts) {
        _title = parts.title;
        _image = parts.image;
        _priceLabel = parts.priceLabel;
        _button = parts.button;
        _doneMarkRectTr = parts.doneMark;
        _switchRectTr = parts.switchFace;
        _buyRectTr = parts.buyFace;
        _overlayRectTr = parts.overlay;
    }

    // Shows the item, which must outlive the cell.
    void Init(T& item) {
        _item = &item;
        UpdateView(item);
        UpdateState(item);
    }

    BuySwitchCellState State() const { return _state; }
    T* Item() const { return _item; }
    Engine::UI::Text* Title() const { return _title.Get(); }
    Engine::UI::Image* Image() const { return _image.Get(); }
    Engine::UI::Text* PriceLabel() const { return _priceLabel.Get(); }
    Engine::UI::Button* Button() const { return _button.Get(); }
    Engine::RectTransform* DoneMark() const { return _doneMarkRectTr.Get(); }
    Engine::RectTransform* SwitchFace() const { return _switchRectTr.Get(); }
    Engine::RectTransform* BuyFace() const { return _buyRectTr.Get(); }
    Engine::RectTransform* Overlay() const { return _overlayRectTr.Get(); }

protected:
    virtual void UpdateView(T& item) = 0;
    virtual void UpdateState(T& item) = 0;
    virtual void CheckBuyButtonInteractable(T& item) {
        const bool affordable = Game::Logic::Currencies::Wallet::CanWithdraw(item.Price());
        if (Engine::UI::Button* button = _button.Get()) {
            button->SetInteractable(affordable);
        }
        SetShown(_overlayRectTr, !affordable);
    }
    virtual void OnBuy(T& /*item*/) {}
    virtual void OnSwitch(T& /*item*/) {}

    void SetState(BuySwitchCellState state) {
        Engine::UI::Button* button = _button.Get();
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
                SetShown(_overlayRectTr, false);
                _coinsUpdated = {};
                break;
            case BuySwitchCellState::Selected:
                _buyClick = {};
                _switchClick = {};
                SetInteractable(false);
                SetShown(_overlayRectTr, false);
                _coinsUpdated = {};
                break;
        }
        SetShown(_buyRectTr, state == BuySwitchCellState::Buy);
        SetShown(_switchRectTr, state == BuySwitchCellState::Switch);
        SetShown(_doneMarkRectTr, state == BuySwitchCellState::Selected);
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
        if (Engine::UI::Button* button = _button.Get()) {
            button->SetInteractable(interactable);
        }
    }
    static void SetShown(const Engine::Ref<Engine::RectTransform>& rect, bool shown) {
        if (Engine::RectTransform* target = rect.Get()) {
            target->GetGameObject()->SetActive(shown);
        }
    }

    Engine::Ref<Engine::UI::Text> _title;
    Engine::Ref<Engine::UI::Image> _image;
    Engine::Ref<Engine::UI::Text> _priceLabel;
    Engine::Ref<Engine::UI::Button> _button;
    Engine::Ref<Engine::RectTransform> _doneMarkRectTr;
    Engine::Ref<Engine::RectTransform> _switchRectTr;
    Engine::Ref<Engine::RectTransform> _buyRectTr;
    Engine::Ref<Engine::RectTransform> _overlayRectTr;
    BuySwitchCellState _state = BuySwitchCellState::Buy;
    T* _item = nullptr;
    // The button buys or switches, by state; the price is checked against the coins while buying.
    Engine::Subscription _buyClick;
    Engine::Subscription _switchClick;
    Engine::Subscription _coinsUpdated;
};

}  // namespace Brisko::UI::Cells
