#pragma once
// Builds the settings popup over the game screen from the theme and data/ui/extras.json: a cream dialog
// with one white row per setting, its name on the left and its control on the right.

#include "content/ExtrasLayout.h"
#include "content/Theme.h"

namespace Engine {
class RectTransform;
}  // namespace Engine

namespace Brisko::UI::Popups {
class SettingsPopupView;
}  // namespace Brisko::UI::Popups

namespace Brisko::Content {

class SettingsPopupBuilder {
public:
    static constexpr const char* CanvasPartName = "SettingsPopup";

    // Adds the popup to the canvas of every later main-scene load.
    static void Register();

    static UI::Popups::SettingsPopupView* Build(Engine::RectTransform* popups, const Theme& theme,
                                                const SettingsPopupLayout& layout);
};

}  // namespace Brisko::Content
