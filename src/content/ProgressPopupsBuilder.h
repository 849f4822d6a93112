#pragma once
// Builds the progress popups over the game screen from the theme and data/ui/progress-popups.json: each a
// cream sheet rising from the bottom with its title, a close button and a scrolling list. The list rows are
// prefabs, so the popups clone them as their content changes.

#include "content/ProgressPopupsLayout.h"
#include "content/Theme.h"

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Brisko::UI::Popups {
class InvestPopupView;
class LevelPopupView;
class ReinvestPopupView;
class RoomPopupView;
}  // namespace Brisko::UI::Popups

namespace Brisko::Content {

class ProgressPopupsBuilder {
public:
    static constexpr const char* CanvasPartName = "ProgressPopups";
    static constexpr const char* InvestItemPrefab = "InvestItem";
    static constexpr const char* RoomCellPrefab = "RoomCell";
    static constexpr const char* LevelCardPrefab = "LevelCard";

    // Adds the popups to the canvas of every later main-scene load, and registers the row prefabs.
    static void Register();

    // Under `popups`; call while the scene is being built (the views are created after).
    static UI::Popups::InvestPopupView* BuildInvestPopup(Engine::RectTransform* popups, const Theme& theme,
                                                         const InvestPopupLayout& layout);
    static UI::Popups::RoomPopupView* BuildRoomPopup(Engine::RectTransform* popups, const Theme& theme,
                                                     const RoomPopupLayout& layout);
    static UI::Popups::ReinvestPopupView* BuildReinvestPopup(Engine::RectTransform* popups,
                                                             const Theme& theme,
                                                             const ReinvestPopupLayout& layout);
    static UI::Popups::LevelPopupView* BuildLevelPopup(Engine::RectTransform* popups, const Theme& theme,
                                                       const LevelPopupLayout& layout);
    // A card of the level popup under `parent`, laid out by the list it joins.
    static Engine::GameObject* BuildLevelCard(Engine::RectTransform* parent, const Theme& theme,
                                              const LevelPopupLayout& layout);
    // A cell of the room popup under `parent`, laid out by the grid it joins.
    static Engine::GameObject* BuildRoomCell(Engine::RectTransform* parent, const Theme& theme,
                                             const RoomPopupLayout& layout);
    // A row of the invest popup under `parent`, laid out by the list it joins.
    static Engine::GameObject* BuildInvestItem(Engine::RectTransform* parent, const Theme& theme,
                                               const InvestPopupLayout& layout);
};

}  // namespace Brisko::Content
