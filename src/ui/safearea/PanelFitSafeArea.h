#pragma once
// Fits a panel that rises from the bottom of the safe area (the log-in card) to the room the screen has:
// under the nodes above it (the title) while it keeps at least `minScale` of its size there, else over the
// whole safe height with those nodes giving way while it shows. The panel shrinks as a whole (its form is
// authored for one size), never grows.

#include "engine/scene/Object.h"
#include "ui/safearea/SafeAreaBase.h"

#include <vector>

namespace Engine {
class GameObject;
class RectTransform;
}  // namespace Engine

namespace Brisko::UI::SafeArea {

struct PanelFit {
    // Canvas units: the panel's gap to the bottom of the safe area, and to what stands above it.
    float bottom = 120;
    float gap = 24;
    float minScale = 0.7f;
};

class PanelFitSafeArea : public SafeAreaBase {
public:
    void OnSafeAreaUpdate(SafeAreaData data) override;

    // Authoring, before the component is created: the nodes above the panel, anchored to the top of the
    // same parent.
    void SetFit(const PanelFit& fit, std::vector<Engine::RectTransform*> above);

    float Scale() const { return _scale; }

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void ShowAbove(bool shown);

    PanelFit _fit;
    std::vector<Engine::Ref<Engine::RectTransform>> _above;
    Engine::Ref<Engine::RectTransform> _panel;
    float _height = 0;
    float _scale = 1;
};

}  // namespace Brisko::UI::SafeArea
