#pragma once
// The UI as an engine system. Each frame: before game code runs (EarlyUpdate) it fits the canvases to the
// screen, rebuilds the layout if something changed and routes pointer input to the elements; after
// LateUpdate it rebuilds the layout again if game code changed it; when a backend draws it emits the
// canvases (after the 3D world) in sorting order, each in hierarchy order, with clipping and group opacity.
// It also answers the raycast of every UI element under a screen point (Engine::UIRaycast).
//
// One UI system exists per runtime; the first canvas creates it.

#include "engine/runtime/Runtime.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UIRaycast.h"

#include <functional>
#include <vector>

namespace Engine {
class Canvas;
class RectTransform;
}  // namespace Engine

namespace Engine::UI {

class LayoutGroup;
class Graphic;

class UISystem : public ISystem {
public:
    UISystem();
    ~UISystem() override;
    UISystem(const UISystem&) = delete;
    UISystem& operator=(const UISystem&) = delete;

    static UISystem& Instance();
    // Sizes changed somewhere: rebuild the layout before the next events or draw.
    static void MarkLayoutDirty();

    void RegisterCanvas(Canvas* canvas);
    void UnregisterCanvas(Canvas* canvas);
    void RegisterLayoutGroup(LayoutGroup* group);
    void UnregisterLayoutGroup(LayoutGroup* group);

    EventSystem& Events() { return _events; }
    bool LayoutDirty() const { return _layoutDirty; }

    // Fits the canvases to the display and rebuilds the layout when needed (tests call it to read rects).
    void UpdateLayout();
    void ForceRebuildLayout();
    // Emits every canvas into `list` (also without a backend: tests and benchmarks inspect the list).
    void Draw(RenderList& list);
    // Every raycast target under the point, topmost first.
    std::vector<UIRaycastResult> RaycastAll(Vector2 screenPoint);

    void EarlyUpdate() override;
    void LateFrame() override;
    void Render(RenderList& frame) override;
    int RenderOrder() const override { return 100; }
    Redraw::Layer DrawnLayer() const override { return Redraw::Ui; }
    const char* Name() const override { return "the UI"; }

private:
    struct VisitState {
        Matrix4x4 world;
        float alpha = 1;
        bool raycastsBlocked = false;
        bool clipped = false;
        Rect clip;
    };
    using Visitor = std::function<void(Graphic*, const Rect& screenRect, float scale, const VisitState&)>;

    std::vector<Canvas*> OrderedCanvases();
    void Walk(RectTransform* rt, const Rect& parentRect, const VisitState& parent, RenderList* list,
              const Visitor& visit);
    void RebuildLayout();

    std::vector<Canvas*> _canvases;
    std::vector<LayoutGroup*> _layoutGroups;
    EventSystem _events;
    bool _layoutDirty = true;
    bool _rebuilding = false;
};

}  // namespace Engine::UI
