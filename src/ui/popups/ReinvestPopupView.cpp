/*
 * Subscribes the confirm button when the popup is enabled; a click runs the reinvestment through
 * its controller and then closes the popup, with no result checked between.
 */
#include "ui/popups/ReinvestPopupView.h"

#include "economy/ReinvestmentController.h"

namespace Brisko::UI::Popups {

void ReinvestPopupView::OnEnable() {
    PopupView::OnEnable();
    if (Engine::UI::Button* button = _comfirmReinvestButton.Get()) {
        Subscribe(button->OnClick, [this] { ConfirmClickCallback(); });
    }
}

void ReinvestPopupView::ConfirmClickCallback() {
    Game::Logic::Reinvestment::ReinvestmentController::Instance().Reinvest();
    ClosePopup();
}

}  // namespace Brisko::UI::Popups
