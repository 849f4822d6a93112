#pragma once
// Tells a returning player what the room earned while the game was closed; the claim button pays it out,
// the doubled claim pays twice as much, and either closes the popup. Closing it otherwise leaves the bonus
// unclaimed.

#include "engine/base/Event.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/views/Popup.h"
#include "ui/views/PopupView.h"
#include "ui/views/Screen.h"

namespace Brisko::UI::Popups {

class WelcomeBackPopupView : public Views::PopupView<Views::Screen, Views::Popup> {
public:
    WelcomeBackPopupView() : PopupView(false) {}

    Views::Popup Popup() const override { return Views::Popup::WelcomeBack; }

    // Authoring, before the view is created.
    void SetEarnLabel(Engine::UI::Text* label) { _earnLabel = label; }
    void SetClaimButton(Engine::UI::Button* button) { _claimButton = button; }
    void SetGetDoubleButton(Engine::UI::Button* button) { _getDoubleButton = button; }
    Engine::UI::Text* EarnLabel() const { return _earnLabel.Get(); }
    Engine::UI::Button* ClaimButton() const { return _claimButton.Get(); }
    Engine::UI::Button* GetDoubleButton() const { return _getDoubleButton.Get(); }

protected:
    void OnEnable() override;
    void OnVisibilityStateChanged(bool visible) override;

private:
    void ClaimClickCallback();
    void OnGetDoubleClickedCallback();

    Engine::Ref<Engine::UI::Text> _earnLabel;
    Engine::Ref<Engine::UI::Button> _claimButton;
    Engine::Ref<Engine::UI::Button> _getDoubleButton;
};

}  // namespace Brisko::UI::Popups
