#include "ui/popups/WelcomeBackPopupView.h"

#include "core/Helpers.h"
#include "economy/WelcomeBackBonusController.h"

namespace Brisko::UI::Popups {

using Game::Logic::WelcomeBack::WelcomeBackBonusController;

void WelcomeBackPopupView::OnEnable() {
    PopupView::OnEnable();
    if (Engine::UI::Button* button = _claimButton.Get(); button != nullptr && _claimListener == 0) {
        _claimListener = button->OnClick.Add([this] { ClaimClickCallback(); });
    }
}

void WelcomeBackPopupView::OnDisable() {
    if (_claimListener != 0) {
        if (Engine::UI::Button* button = _claimButton.Get()) {
            button->OnClick.Remove(_claimListener);
        }
        _claimListener = 0;
    }
    PopupView::OnDisable();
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
