#pragma once
// The skins popup: two tabs, the characters and (once a pet is owned) the pets offered now, one cell each.
// The cells are rebuilt whenever it is shown and whenever a tab is clicked; the tab shown is kept between
// openings.

#include "engine/base/Event.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "ui/popups/SkinType.h"
#include "ui/views/Popup.h"
#include "ui/views/PopupView.h"
#include "ui/views/Screen.h"

#include <string>
#include <vector>

namespace Brisko::Game::Logic::Creatures {
class CreatureController;
}

namespace Brisko::UI::Popups {

class SkinCell;

class SkinsPopupView : public Views::PopupView<Views::Screen, Views::Popup> {
public:
    SkinsPopupView() : PopupView(false) {}

    Views::Popup Popup() const override { return Views::Popup::Skins; }

    // Authoring, before the view is created.
    struct Parts {
        Engine::Ref<Engine::UI::Button> charactersButton;
        Engine::Ref<Engine::UI::Button> petButton;
        Engine::Ref<Engine::RectTransform> charactersPanel;
        Engine::Ref<Engine::RectTransform> petPanel;
        Engine::Ref<Engine::RectTransform> characterTransform;
        Engine::Ref<Engine::RectTransform> petTransform;
        // A prefab with a SkinCell at its root.
        std::string cellPrefab;
    };
    void SetParts(Parts parts) { _parts = std::move(parts); }
    const Parts& GetParts() const { return _parts; }

    SkinType CurrentPanel() const { return _currPanel; }
    // The cells that exist now, in the list's order.
    std::vector<SkinCell*> Cells() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void UpdateBuyList();
    void RemoveCells();
    void CreateCells(Engine::RectTransform* parent,
                     const std::vector<Game::Logic::Creatures::CreatureController*>& creatures);
    void CharactersButtonClickCallback();
    void PetButtonClickCallback();

    Parts _parts;
    std::vector<Engine::Ref<SkinCell>> _buttonList;
    SkinType _currPanel = SkinType::Characters;
};

}  // namespace Brisko::UI::Popups
