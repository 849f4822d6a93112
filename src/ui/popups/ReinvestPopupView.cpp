#include "ui/popups/ReinvestPopupView.h"

#include "economy/ReinvestmentController.h"

namespace Brisko::UI::Popups {

void ReinvestPopupView::OnEnable() {
    PopupView::OnEnable();
    if (Engine::UI::Button* button = _comfirmReinvestButton.Get();
        button != nullptr && _confirmListener == 0) {
        _confirmListener = button->OnClick.Add([this] { ConfirmClickCallback(); });
    }
}

void ReinvestPopupView::OnDisable() {
    if (_confirmListener != 0) {
        if (Engine::UI::Button* button = _comfirmReinvestButton.Get()) {
            button->OnClick.Remove(_confirmListener);
        }
        _confirmListener = 0;
    }
    PopupView::OnDisable();
}

void ReinvestPopupView::ConfirmClickCallback() {
    Game::Logic::Reinvestment::ReinvestmentController::Instance().Reinvest();
    ClosePopup();
}

}  // namespace Brisko::UI::Popups
