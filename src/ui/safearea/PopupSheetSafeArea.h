#pragma once
// Fits a popup's sheet to the screen it opens on: no wider than its column (centred on wide screens), no
// taller than the room under the top inset, and raised above the bottom inset (gesture bar) with its cream
// skirt filling the inset below it. A centred sheet stays in the middle of the safe area.

#include "engine/scene/Object.h"
#include "ui/safearea/SafeAreaBase.h"

namespace Engine {
class RectTransform;
}

namespace Brisko::UI::SafeArea {

struct PopupSheetFit {
    // Canvas units: the sheet's authored height, the widest column it takes, its margins to the sides and
    // to the top inset, and its corner radius (the lower corners hide under the screen's edge).
    float height = 1500;
    float columnWidth = 1080;
    float sideMargin = 22;
    float topGap = 40;
    float cornerRadius = 48;
    bool centered = false;
};

class PopupSheetSafeArea : public SafeAreaBase {
public:
    void OnSafeAreaUpdate(SafeAreaData data) override;

    // Authoring, before the component is created.
    void SetFit(const PopupSheetFit& fit, Engine::RectTransform* skirt) {
        _fit = fit;
        _skirt = skirt;
    }

protected:
    void Awake() override;

private:
    PopupSheetFit _fit;
    Engine::Ref<Engine::RectTransform> _sheet;
    Engine::Ref<Engine::RectTransform> _skirt;
};

}  // namespace Brisko::UI::SafeArea
