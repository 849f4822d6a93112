#pragma once
// The player's settings: sound on or off and its volume, how numbers are written, reduced motion and the
// text size, smooth edges. Each button changes its setting at once (stored and applied) and shows the new
// value.

#include "core/PlayerSettings.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "ui/views/Popup.h"
#include "ui/views/PopupView.h"
#include "ui/views/Screen.h"

#include <array>
#include <string>

namespace Brisko::UI::Popups {

class SettingsPopupView : public Views::PopupView<Views::Screen, Views::Popup> {
public:
    struct Parts {
        Engine::Ref<Engine::UI::Button> soundButton;
        Engine::Ref<Engine::UI::Button> volumeDownButton;
        Engine::Ref<Engine::UI::Button> volumeUpButton;
        Engine::Ref<Engine::UI::Text> volumeLabel;
        Engine::Ref<Engine::UI::Button> notationButton;
        Engine::Ref<Engine::UI::Button> reducedMotionButton;
        Engine::Ref<Engine::UI::Button> textSizeButton;
        Engine::Ref<Engine::UI::Button> smoothEdgesButton;
    };
    // What the buttons say.
    struct Texts {
        std::string on = "On";
        std::string off = "Off";
        // Short, scientific, engineering.
        std::array<std::string, 3> notations{"1.2K", "1.23e3", "12.3e3"};
    };

    SettingsPopupView() : PopupView(false) {}

    Views::Popup Popup() const override { return Views::Popup::Settings; }

    // Authoring, before the view is created.
    void SetParts(Parts parts) { _parts = std::move(parts); }
    void SetTexts(Texts texts) { _texts = std::move(texts); }
    const Parts& GetParts() const { return _parts; }

protected:
    void OnEnable() override;
    void OnVisibilityStateChanged(bool visible) override;

private:
    // Changes the settings through `change` and shows them.
    template <class ChangeFn>
    void Change(ChangeFn change);
    void Show();

    Parts _parts;
    Texts _texts;
};

}  // namespace Brisko::UI::Popups
