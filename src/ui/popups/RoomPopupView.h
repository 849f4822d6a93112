#pragma once
// The room popup: the furnishings offered now, one cell each, rebuilt whenever it is shown and whenever the
// level progress reports a changed list. With nothing left to offer (the last level is complete) it shows
// the reinvest button instead.

#include "engine/base/Event.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/views/Popup.h"
#include "ui/views/PopupView.h"
#include "ui/views/Screen.h"

#include <string>
#include <vector>

namespace Brisko::UI::Popups {

class RoomCell;

class RoomPopupView : public Views::PopupView<Views::Screen, Views::Popup> {
public:
    RoomPopupView() : PopupView(false) {}

    Views::Popup Popup() const override { return Views::Popup::Room; }

    // Authoring, before the view is created: the reinvest button, the prefab of a cell (a RoomCell at its
    // root) and where the cells go.
    void SetReinvestButton(Engine::UI::Button* button) { _reinvestButton = button; }
    void SetCellPrefab(std::string prefab) { _cellPrefab = std::move(prefab); }
    void SetGrid(Engine::RectTransform* grid) { _grid = grid; }

    Engine::UI::Button* ReinvestButton() const { return _reinvestButton.Get(); }
    // The cells that exist now, in the list's order.
    std::vector<RoomCell*> Cells() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateBuyList();
    void CreateButtons();
    void RemoveButtons();
    void ReinvestButtonClickCallback();

    Engine::Ref<Engine::UI::Button> _reinvestButton;
    std::string _cellPrefab;
    Engine::Ref<Engine::RectTransform> _grid;
    std::vector<Engine::Ref<RoomCell>> _buttonList;
};

}  // namespace Brisko::UI::Popups
