#include "ui/popups/ShopItemView.h"

#include "core/Helpers.h"
#include "core/RoutineRunner.h"
#include "core/Wallet.h"
#include "engine/ui/Sprites.h"
#include "online/ShopController.h"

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
    if (_data->Title() == PetTitle && _parts.currIcons.size() > 1) {
        SetSprite(_parts.iconCurr.Get(), _parts.currIcons[1]);
    }
}

void ShopItemView::CheckBuyButtonInteractable() {
    if (_data == nullptr) {
        return;
    }
    if (Engine::UI::Button* button = _parts.buyButton.Get()) {
        button->SetInteractable(Game::Logic::Currencies::Wallet::CanWithdraw(_data->Price()));
    }
}

void ShopItemView::OnEnable() {
    if (Engine::UI::Button* button = _parts.buyButton.Get(); button != nullptr && _buyListener == 0) {
        _buyListener = button->OnClick.Add([this] { BuyButtonClickCallback(); });
    }
    StopCanBuyChecking();
    _canBuyCheckingCo = Utils::RoutineRunner::StartRoutine(CanBuyCheckingCo());
}

void ShopItemView::OnDisable() {
    if (_buyListener != 0) {
        if (Engine::UI::Button* button = _parts.buyButton.Get()) {
            button->OnClick.Remove(_buyListener);
        }
        _buyListener = 0;
    }
    StopCanBuyChecking();
}

void ShopItemView::OnDestroy() {
    OnDisable();
    View::OnDestroy();
}

void ShopItemView::BuyButtonClickCallback() {
    if (_data != nullptr) {
        Game::Logic::Shop::ShopController::Instance().Buy(*_data);
    }
}

void ShopItemView::StopCanBuyChecking() {
    Utils::RoutineRunner::StopRoutine(_canBuyCheckingCo);
    _canBuyCheckingCo = {};
}

Engine::Routine<> ShopItemView::CanBuyCheckingCo() {
    while (true) {
        CheckBuyButtonInteractable();
        co_await Engine::WaitForSeconds{CanBuyCheckingInterval};
    }
}

}  // namespace Brisko::UI::Popups
