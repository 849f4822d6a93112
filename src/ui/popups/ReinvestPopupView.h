#pragma once
// Confirms a reinvestment: the confirm button reinvests and closes the popup; the close button or the back
// key declines.

#include "engine/base/Event.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "ui/views/Popup.h"
#include "ui/views/PopupView.h"
#include "ui/views/Screen.h"

namespace Brisko::UI::Popups {

class ReinvestPopupView : public Views::PopupView<Views::Screen, Views::Popup> {
public:
    ReinvestPopupView() : PopupView(false) {}

    Views::Popup Popup() const override { return Views::Popup::Reinvest; }

    // Authoring, before the view is created.
    void SetConfirmReinvestButton(Engine::UI::Button* button) { _comfirmReinvestButton = button; }
    Engine::UI::Button* ConfirmReinvestButton() const { return _comfirmReinvestButton.Get(); }

protected:
    void OnEnable() override;

private:
    void ConfirmClickCallback();

    Engine::Ref<Engine::UI::Button> _comfirmReinvestButton;
};

}  // namespace Brisko::UI::Popups
