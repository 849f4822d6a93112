/*
 * Chooses a place and scale for a bottom-anchored panel on each safe-area value, from the parent's
 * height and the nodes above. Awake records the authored height that the scales are worked out
 * against.
 */
#include "ui/safearea/PanelFitSafeArea.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Brisko::UI::SafeArea {

void PanelFitSafeArea::SetFit(const PanelFit& fit, std::vector<Engine::RectTransform*> above) {
    _fit = fit;
    _above.clear();
    for (Engine::RectTransform* node : above) {
        _above.emplace_back(node);
    }
}

void PanelFitSafeArea::Awake() {
    _panel = GetComponent<Engine::RectTransform>();
    _height = _panel ? _panel->SizeDelta().y : 0;
}

void PanelFitSafeArea::OnDisable() {
    // The last fit may have hidden these nodes to make room for the panel.
    ShowAbove(true);
}

void PanelFitSafeArea::ShowAbove(bool shown) {
    for (const auto& node : _above) {
        if (Engine::RectTransform* rect = node.Get()) {
            rect->GetGameObject()->SetActive(shown);
        }
    }
}

void PanelFitSafeArea::OnSafeAreaUpdate(SafeAreaData /*data*/) {
    Engine::RectTransform* panel = _panel.Get();
    Engine::RectTransform* parent = panel != nullptr ? panel->ParentRectTransform() : nullptr;
    if (parent == nullptr || _height <= 0) {
        return;
    }
    const float height = parent->Size().y;
    // The lowest edge of what stands above, measured down from the parent's top.
    float aboveBottom = 0;
    for (const auto& node : _above) {
        if (const Engine::RectTransform* rect = node.Get()) {
            // The position is that of the pivot: y -100, height 200 and pivot 0.5 put the lower
            // edge at 200.
            aboveBottom =
                std::max(aboveBottom, -rect->AnchoredPosition().y + rect->SizeDelta().y * rect->Pivot().y);
        }
    }
    // With the default fit, a parent of 1600, nodes down to 400 and a panel of 1320 give 1056 /
    // 1320 = 0.8, which stays under them. A panel of 1760 gives 0.6, so it takes 1552 / 1760,
    // about 0.88, and the nodes are hidden.
    const float under = (height - aboveBottom - _fit.gap - _fit.bottom) / _height;
    const bool fitsUnder = under >= _fit.minScale;
    const float bottom = fitsUnder ? _fit.bottom : _fit.gap;
    _scale = std::clamp(fitsUnder ? under : (height - 2 * _fit.gap) / _height, 0.1f, 1.0f);
    panel->SetAnchors({0.5f, 0}, {0.5f, 0});
    panel->SetPivot({0.5f, 0});
    panel->SetAnchoredPosition({panel->AnchoredPosition().x, bottom});
    panel->SetLocalScale({_scale, _scale, 1});
    ShowAbove(fitsUnder);
}

}  // namespace Brisko::UI::SafeArea
