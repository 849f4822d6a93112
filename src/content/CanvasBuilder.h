#pragma once
// The main scene's UI canvas: a screen-space canvas scaled from the theme's reference layout, with UICanvas
// and UIMediator on it, a layer of screens (the main menu first) and a layer of popups above them. Later
// screens and popups join through AddCanvasPart and are built, in order, after the main menu.

#include "content/Theme.h"
#include "engine/runtime/Runtime.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace Engine {
class RectTransform;
class Scene;
}  // namespace Engine

namespace Brisko::UI::Screens {
class MainMenuScreenView;
}

namespace Brisko::Content {

struct CanvasBuildContext {
    const Theme& theme;
    Engine::RectTransform* canvas = nullptr;
    // Full-screen views, in drawing order.
    Engine::RectTransform* screens = nullptr;
    // Popups, drawn over every screen.
    Engine::RectTransform* popups = nullptr;
    UI::Screens::MainMenuScreenView* mainMenu = nullptr;
    // The area of the main menu's log-in panel where the log-in form goes.
    Engine::RectTransform* loginForm = nullptr;
};

using CanvasPart = std::function<void(CanvasBuildContext&)>;

class CanvasBuilder {
public:
    static constexpr const char* CanvasName = "Canvas";

    // Per runtime; parts added after a build take effect at the next load of the main scene.
    static void AddCanvasPart(std::string name, CanvasPart builder);
    static std::vector<std::string> CanvasPartNames();

    // True the first time a builder asks in this runtime: its parts and prefabs are registered once, however
    // often the scenes are registered.
    template <class Builder>
    static bool FirstRegistration() {
        bool& done = Engine::RuntimeLocal<Registered<Builder>>().done;
        return !std::exchange(done, true);
    }

    // Builds the canvas at the root of `scene`, which must be the scene being loaded (the active one).
    static Engine::RectTransform* Build(Engine::Scene& scene);

private:
    template <class Builder>
    struct Registered {
        bool done = false;
    };
};

}  // namespace Brisko::Content
