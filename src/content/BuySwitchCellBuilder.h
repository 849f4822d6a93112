#pragma once
// The look of a buy-or-switch cell (room furnishings, skins): a card with a picture tile, the title, the
// action button with its buy and switch faces, the mark of the one in use, and the dimmed "cannot afford"
// overlay.

#include "content/Theme.h"
#include "engine/base/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "ui/cells/BuySwitchCell.h"

#include <string>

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
        Engine::RectTransform* cell = nullptr;
        UI::Cells::BuySwitchCellParts parts = BuildWidgets(parent, theme, look, cell);
        cell->GetGameObject()->template AddComponent<Cell>()->SetParts(std::move(parts));
        return cell->GetGameObject();
    }

private:
    // The cell's widgets under `parent`; `cell` is set to the cell's own rectangle.
    static UI::Cells::BuySwitchCellParts BuildWidgets(Engine::RectTransform* parent, const Theme& theme,
                                                      const Look& look, Engine::RectTransform*& cell);
};

}  // namespace Brisko::Content
