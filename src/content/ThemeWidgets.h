#pragma once
// The interface's building blocks in the theme's look: labels in the type scale, chunky buttons with a lip
// and a shadow, sheets and cards, the popups' frame with its scrolling lists. Every screen and popup builder
// makes its widgets here.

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

// What a popup's frame is made of: its sheet rises from the bottom edge (or sits in the middle), the title
// stands in its top band and the close button at its top right corner.
struct PopupSheet {
    std::string title;
    float sheetHeight = 1500;
    // The top band that holds the title and the close button.
    float titleHeight = 150;
    float padding = 36;
    bool centered = false;
};

// The parts of a built popup frame.
struct PopupFrame {
    Engine::RectTransform* root = nullptr;
    Engine::RectTransform* sheet = nullptr;
    Engine::UI::Button* closeButton = nullptr;
    // The width inside the sheet's padding.
    float innerWidth = 0;
};

class ThemeWidgets {
public:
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
    // A tab of a row of tabs: the one shown is disabled (nothing to switch to) and wears the face colour,
    // the others a plain raised face with dark text.
    static Engine::UI::Button* Tab(Engine::RectTransform* parent, std::string name, const CanvasBox& box,
                                   std::string label, const Theme& theme, Engine::Color face,
                                   Engine::Color edge);
    // A cream sheet with the large radius, an outline and the sheet shadow.
    static Engine::UI::Image* Sheet(Engine::RectTransform* parent, std::string name, const CanvasBox& box,
                                    const Theme& theme);
    // A white card with the medium radius and an outline; pointers pass through it.
    static Engine::UI::Image* Card(Engine::RectTransform* rect, const Theme& theme);

    // Popups: the sheets leave this margin to the screen's sides (reference canvas units).
    static constexpr float PopupSideMargin = 22;
    // The width inside a popup sheet's padding.
    static float PopupInnerWidth(const Theme& theme, float padding) {
        return theme.referenceResolution.x - 2 * (PopupSideMargin + padding);
    }
    // A full-screen popup node (rectangle and group opacity) with its sheet, title and close button.
    static PopupFrame Popup(Engine::RectTransform* popups, std::string name, const Theme& theme,
                            const PopupSheet& sheet);
    // A list clipped to the sheet between `top` and `bottom` (from the sheet's edges) and `padding` from its
    // sides, scrolled by dragging. Returns the list's content, which grows with its rows; its parent is the
    // clipping area.
    static Engine::RectTransform* ScrollList(Engine::RectTransform* sheet, std::string name, float top,
                                             float bottom, float padding);
    // Rows of the list stacked from its top, each as wide as the list.
    static void Column(Engine::RectTransform* list, float spacing);
    // Cells of the list two a row, over `width`.
    static void Grid(Engine::RectTransform* list, float width, float cellHeight, float spacing);

    // A hidden red box with a text over all of it, for what the player must be told; it lets taps through.
    static Engine::UI::Text* Notice(Engine::RectTransform* parent, std::string name, const CanvasBox& box,
                                    const Theme& theme);
};

}  // namespace Brisko::Content
