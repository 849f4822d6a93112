#pragma once
// Builds the main menu screen from the theme and its layout file: the sky, the logo and tagline, the start
// button, a footnote and the version line, and the log-in screen (a prefab of the account subsystem) that the
// start button uncovers.

#include "content/MainMenuLayout.h"
#include "content/Theme.h"

#include <string_view>

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Brisko::UI::Screens {
class MainMenuScreenView;
}

namespace Brisko::Content {

struct MainMenuParts {
    UI::Screens::MainMenuScreenView* view = nullptr;
    // The log-in screen that the start button uncovers.
    Engine::GameObject* loginScreen = nullptr;
};

class MainMenuBuilder {
public:
    // The account subsystem's log-in screen, and the name of its hint line.
    static constexpr std::string_view LoginScreenPrefab = "LoginScreen";
    static constexpr std::string_view LoginHintName = "txtLogHint";

    // Under `screens`, a full-screen view node; call while the scene is being built (the view is created
    // after).
    static MainMenuParts Build(Engine::RectTransform* screens, const Theme& theme,
                               const MainMenuLayout& layout);
};

}  // namespace Brisko::Content
