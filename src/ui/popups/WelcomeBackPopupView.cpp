#include "ui/popups/WelcomeBackPopupView.h"

#include "core/Helpers.h"
#include "economy/WelcomeBackBonusController.h"

namespace Brisko::UI::Popups {

using Game::Logic::WelcomeBack::WelcomeBackBonusController;

void WelcomeBackPopupView::OnEnable() {
    PopupView::OnEnable();
    if (Engine::UI::Button* button = _claimButton.Get()) {
        Subscribe(button->OnClick, [this] { ClaimClickCallback(); });
    }
}

void WelcomeBackPopupView::OnVisibilityStateChanged(bool visible) {
    PopupView::OnVisibilityStateChanged(visible);
    if (!visible) {
        return;
    }
    if (Engine::UI::Text* label = _earnLabel.Get()) {
        label->SetText(Utils::Helpers::FormatAmount(WelcomeBackBonusController::Instance().GetTapCoins()));
    }
}

void WelcomeBackPopupView::ClaimClickCallback() {
    WelcomeBackBonusController::Instance().ReceiveEarnings();
    ClosePopup();
}

}  // namespace Brisko::UI::Popups
