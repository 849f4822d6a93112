#pragma once
// The interface's building blocks in the theme's look: labels in the type scale, chunky buttons with a lip
// and a shadow, sheets, and the sky behind the screens. Every screen and popup builder makes its widgets
// here.

#include "content/CanvasBox.h"
#include "content/Theme.h"
#include "engine/ui/TextAnchor.h"

#include <string>

namespace Engine {
class RectTransform;
namespace UI {
class Button;
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Brisko::Content {

class ThemeWidgets {
public:
    // The sprite the sky background draws (a vertical gradient from the palette), registered on first use.
    static constexpr const char* SkySprite = "theme/sky";

    static Engine::RectTransform* Rect(Engine::RectTransform* parent, std::string name, const CanvasBox& box);
    // A rectangle over the whole parent.
    static Engine::RectTransform* Fill(Engine::RectTransform* parent, std::string name);
    static Engine::UI::Text* Label(Engine::RectTransform* parent, std::string name, const CanvasBox& box,
                                   std::string text, const ThemeTextStyle& style, Engine::Color color,
                                   Engine::UI::TextAnchor alignment = Engine::UI::TextAnchor::MiddleCenter);
    // A button with a face, a darker lip, a gloss and a shadow; pressed it sinks into its lip.
    static Engine::UI::Button* Button(Engine::RectTransform* parent, std::string name, const CanvasBox& box,
                                      std::string label, const Theme& theme, Engine::Color face,
                                      Engine::Color edge, const ThemeTextStyle& labelStyle);
    // A cream sheet with the large radius, an outline and the sheet shadow.
    static Engine::UI::Image* Sheet(Engine::RectTransform* parent, std::string name, const CanvasBox& box,
                                    const Theme& theme);
    static Engine::UI::Image* Sky(Engine::RectTransform* parent, const Theme& theme);
    // A hidden red box with a text over all of it, for what the player must be told; it lets taps through.
    static Engine::UI::Text* Notice(Engine::RectTransform* parent, std::string name, const CanvasBox& box,
                                    const Theme& theme);
};

}  // namespace Brisko::Content
