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
    if (Engine::UI::Button* button = _getDoubleButton.Get()) {
        Subscribe(button->OnClick, [this] { OnGetDoubleClickedCallback(); });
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

void WelcomeBackPopupView::OnGetDoubleClickedCallback() {
    WelcomeBackBonusController::Instance().ReceiveDoubleEarnings();
    ClosePopup();
}

}  // namespace Brisko::UI::Popups
