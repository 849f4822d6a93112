/*
 * Shows one shop item and keeps its buy button in step with the purchase, the wallet and the
 * connection. SetData supplies the item; purchase events switch the texts between the normal and
 * the waiting form through _waiting, which also decides what a click does. While the view is
 * enabled a polling routine rechecks the button, so a changed balance is noticed without a wallet
 * event.
 */
#include "ui/popups/ShopItemView.h"

#include "core/Helpers.h"
#include "core/RoutineRunner.h"
#include "core/Wallet.h"
#include "engine/ui/Sprites.h"
#include "online/OnlineSession.h"

namespace Brisko::UI::Popups {

namespace {

// The item whose currency picture is the pet's.
constexpr const char* PetTitle = "Pet";

void SetSprite(Engine::UI::Image* image, const std::string& sprite) {
    // A picture the content does not have keeps the template's.
    if (image != nullptr && !sprite.empty() && Engine::UI::Sprites::Has(sprite)) {
        image->SetSprite(sprite);
    }
}

}  // namespace

void ShopItemView::SetData(std::shared_ptr<const Game::Logic::Shop::ShopItemData> data) {
    _data = std::move(data);
    InitItem();
    CheckBuyButtonInteractable();
}

void ShopItemView::InitItem() {
    if (_data == nullptr) {
        return;
    }
    if (Engine::UI::Text* title = _parts.titleLabel.Get()) {
        title->SetText(_data->Title());
    }
    if (Engine::UI::Text* description = _parts.descriptionLabel.Get()) {
        description->SetText(_data->Description());
    }
    if (Engine::UI::Text* price = _parts.priceLabel.Get()) {
        price->SetText(Utils::Helpers::FormatAmount(_data->Price().Amount()));
    }
    SetSprite(_parts.icon.Get(), _data->Icon());
    // Only the item with this exact title swaps its currency picture, and only if a second entry
    // exists to take index 1 from.
    if (_data->Title() == PetTitle && _parts.currIcons.size() > 1) {
        SetSprite(_parts.iconCurr.Get(), _parts.currIcons[1]);
    }
}

void ShopItemView::CheckBuyButtonInteractable() {
    if (_data == nullptr) {
        return;
    }
    // A waiting purchase keeps the button usable even when the wallet cannot cover the price,
    // because the click then checks again instead of buying. With no wait pending, a price of 500
    // needs a wallet that can withdraw 500.
    if (Engine::UI::Button* button = _parts.buyButton.Get()) {
        // Offline nothing can be bought or checked: the button wears the disabled look while the popup's
        // hint says why.
        button->SetInteractable(!Game::Logic::Online::OnlineSession::Offline() &&
                                (_waiting || Game::Logic::Currencies::Wallet::CanWithdraw(_data->Price())));
    }
}

// Null means there is no purchase on record, which counts as not waiting.
void ShopItemView::ShowPurchase(const Game::Logic::Shop::ShopPurchase* purchase) {
    _waiting = purchase != nullptr && purchase->stage == Game::Logic::Shop::ShopPurchase::Stage::Waiting;
    // Restores the item's own texts first, so leaving the waiting stage removes the waiting texts;
    // the block below then overwrites them if the wait goes on.
    InitItem();
    if (_waiting) {
        if (Engine::UI::Text* description = _parts.descriptionLabel.Get()) {
            description->SetText(std::string(WaitingDescription));
        }
        if (Engine::UI::Text* price = _parts.priceLabel.Get()) {
            price->SetText(std::string(CheckAgainLabel));
        }
    }
    CheckBuyButtonInteractable();
}

void ShopItemView::OnEnable() {
    Game::Logic::Shop::ShopController& shop = Game::Logic::Shop::ShopController::Instance();
    if (Engine::UI::Button* button = _parts.buyButton.Get()) {
        Subscribe(button->OnClick, [this] { BuyButtonClickCallback(); });
    }
    Subscribe(shop.OnPurchaseChanged(), [this](const Game::Logic::Shop::ShopPurchase& purchase) {
        // The event is shared by the shop's items, so each view reacts only to its own key.
        if (_data != nullptr && purchase.itemKey == _data->Key()) {
            ShowPurchase(&purchase);
        }
    });
    Subscribe(Game::Logic::Online::OnlineSession::OnOfflineChanged(),
              [this](bool) { CheckBuyButtonInteractable(); });
    // Picks up a purchase that changed while the view was disabled and not listening.
    if (_data != nullptr) {
        ShowPurchase(shop.Purchase(_data->Key()));
    }
    // The loop is started through RoutineRunner and not on this view, so OnDisable has to stop it
    // through the kept handle.
    _canBuyCheckingCo = Utils::RoutineRunner::StartRoutine(CanBuyCheckingCo());
}

void ShopItemView::OnDisable() {
    StopCanBuyChecking();
}

void ShopItemView::BuyButtonClickCallback() {
    if (_data == nullptr) {
        return;
    }
    Game::Logic::Shop::ShopController& shop = Game::Logic::Shop::ShopController::Instance();
    // The same button serves both steps: a waiting purchase is checked again, so no second one is
    // started for it.
    if (_waiting) {
        shop.CheckAgain(*_data);
    } else {
        shop.Buy(*_data);
    }
}

void ShopItemView::StopCanBuyChecking() {
    _canBuyCheckingCo.Stop();
}

// Has no exit of its own and ends only when stopped; the first check runs before the first wait.
Engine::Routine<> ShopItemView::CanBuyCheckingCo() {
    while (true) {
        CheckBuyButtonInteractable();
        co_await Engine::WaitForSeconds{CanBuyCheckingInterval};
    }
}

}  // namespace Brisko::UI::Popups
