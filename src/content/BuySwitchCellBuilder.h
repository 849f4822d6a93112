#pragma once
// The look of a buy-or-switch cell (room furnishings, skins): a card with a picture tile, the title, the
// action button with its buy and switch faces, the mark of the one in use, and the dimmed "cannot afford"
// overlay.

#include "content/Theme.h"
#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace Engine {
namespace UI {
class Button;
class Image;
class Text;
}  // namespace UI
}  // namespace Engine

namespace Brisko::Content {

class BuySwitchCellBuilder {
public:
    struct Look {
        const char* name = "Cell";
        Engine::Color tileColor;
        // The picture tile's height as a share of the cell's.
        float tileShare = 0.4f;
        float cellHeight = 0;
        std::string fallbackIcon;
        std::string buyLabel;
        std::string switchLabel;
        std::string selectedLabel;
        std::string cannotAffordLabel;
    };

    // The cell of view type `Cell` (a buy-or-switch cell), built from the theme and `look`.
    template <class Cell>
    static Engine::GameObject* Build(Engine::RectTransform* parent, const Theme& theme, const Look& look) {
        const Widgets w = BuildWidgets(parent, theme, look);
        typename Cell::Parts parts;
        parts.title = w.title;
        parts.image = w.image;
        parts.priceLabel = w.priceLabel;
        parts.button = w.button;
        parts.doneMark = w.doneMark;
        parts.switchFace = w.switchFace;
        parts.buyFace = w.buyFace;
        parts.overlay = w.overlay;
        w.cell->GetGameObject()->template AddComponent<Cell>()->SetParts(parts);
        return w.cell->GetGameObject();
    }

private:
    struct Widgets {
        Engine::RectTransform* cell = nullptr;
        Engine::UI::Text* title = nullptr;
        Engine::UI::Image* image = nullptr;
        Engine::UI::Text* priceLabel = nullptr;
        Engine::UI::Button* button = nullptr;
        Engine::RectTransform* doneMark = nullptr;
        Engine::RectTransform* switchFace = nullptr;
        Engine::RectTransform* buyFace = nullptr;
        Engine::RectTransform* overlay = nullptr;
    };

    static Widgets BuildWidgets(Engine::RectTransform* parent, const Theme& theme, const Look& look);
};

}  // namespace Brisko::Content
