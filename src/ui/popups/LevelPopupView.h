#pragma once
// The level popup: a card for every room level of the game, built each time it is shown. Levels below the
// current one show as complete, the current one as selected, the later ones locked.

#include "engine/scene/Object.h"
#include "engine/ui/RectTransform.h"
#include "ui/views/Popup.h"
#include "ui/views/PopupView.h"
#include "ui/views/Screen.h"

#include <string>
#include <vector>

namespace Brisko::UI::Popups {

class LevelCell;

class LevelPopupView : public Views::PopupView<Views::Screen, Views::Popup> {
public:
    LevelPopupView() : PopupView(false) {}

    Views::Popup Popup() const override { return Views::Popup::Level; }

    // Authoring, before the view is created: the prefab of a card (a LevelCell at its root) and where the
    // cards go.
    void SetInteriorPanelPrefab(std::string prefab) { _interiorPanelPrefab = std::move(prefab); }
    void SetContent(Engine::RectTransform* content) { _content = content; }

    // The cards, level 1 first.
    std::vector<LevelCell*> Cells() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    std::string _interiorPanelPrefab;
    Engine::Ref<Engine::RectTransform> _content;
    std::vector<Engine::Ref<LevelCell>> _cells;
};

}  // namespace Brisko::UI::Popups
