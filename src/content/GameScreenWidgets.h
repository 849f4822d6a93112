#pragma once
// Small pieces the game screen and its popups share: plain shapes, icons from the game screen's icon set,
// and the round buttons with an icon on their face.

#include "content/CanvasBox.h"
#include "content/Theme.h"

#include <string>

namespace Engine {
class RectTransform;
namespace UI {
class Button;
class Image;
}  // namespace UI
}  // namespace Engine

namespace Brisko::Content {

class GameScreenWidgets {
public:
    // The pictures of every room item, creature, investment and shop item, under the names the data files
    // give them (written by tools/icons/item_icons.py).
    static constexpr const char* ItemIconsFile = "ui/item-icons.json";

    // Registers the icons of data/ui/game-screen.json and of the item icons unless they are there already.
    static void EnsureIcons();
    // A filled shape on `rect`; `raycast` says whether it stops pointers.
    static Engine::UI::Image* Shape(Engine::RectTransform* rect, Engine::Color color, bool raycast);
    // A picture that pointers pass through, kept in proportion.
    static Engine::UI::Image* Icon(Engine::RectTransform* parent, std::string name, const std::string& sprite,
                                   const CanvasBox& box);
    // A round button of the given face and lip colours with the icon on its face.
    static Engine::UI::Button* RoundButton(Engine::RectTransform* parent, std::string name,
                                           const CanvasBox& box, const std::string& icon, const Theme& theme,
                                           Engine::Color face, Engine::Color edge);
};

}  // namespace Brisko::Content
