#pragma once
// Builds the main menu screen from the theme and its layout file: the sky, the logo and tagline, the start
// button, a footnote and the version line, and the log-in panel that the start button uncovers.

#include "content/MainMenuLayout.h"
#include "content/Theme.h"

namespace Engine {
class RectTransform;
}

namespace Brisko::UI::Screens {
class MainMenuScreenView;
}

namespace Brisko::Content {

struct MainMenuParts {
    UI::Screens::MainMenuScreenView* view = nullptr;
    // The empty area of the log-in panel where the log-in form goes.
    Engine::RectTransform* loginForm = nullptr;
};

class MainMenuBuilder {
public:
    // Under `screens`, a full-screen view node; call while the scene is being built (the view is created
    // after).
    static MainMenuParts Build(Engine::RectTransform* screens, const Theme& theme,
                               const MainMenuLayout& layout);
};

}  // namespace Brisko::Content
