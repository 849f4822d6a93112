#pragma once
// Builds the goals popup over the game screen from the theme and data/ui/extras.json: a scrolling list
// with one card per goal of data/config/goals.json.

#include "content/ExtrasLayout.h"
#include "content/Theme.h"

#include <cstddef>

namespace Engine {
class RectTransform;
}  // namespace Engine

namespace Brisko::UI::Popups {
class GoalsPopupView;
}  // namespace Brisko::UI::Popups

namespace Brisko::Content {

class GoalsPopupBuilder {
public:
    static constexpr const char* CanvasPartName = "GoalsPopup";

    // Adds the popup to the canvas of every later main-scene load.
    static void Register();

    static UI::Popups::GoalsPopupView* Build(Engine::RectTransform* popups, const Theme& theme,
                                             const GoalsPopupLayout& layout, size_t rows);
};

}  // namespace Brisko::Content
