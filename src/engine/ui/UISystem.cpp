/*
 * Keeps the canvases laid out, draws them and finds what lies under a point. UpdateLayout
 * refreshes the root canvases and runs RebuildLayout when something is marked dirty or a layout
 * group reports changed children. Draw and RaycastAll share Walk, which computes rectangles from
 * the parent down and hands each graphic to a visitor, so what is hit matches what is drawn in
 * place and order. The frame hooks call UpdateLayout before they use any rectangle.
 */
#include "engine/ui/UISystem.h"

#include "engine/render/RenderList.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ILayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace Engine::UI {

namespace {

// Rectangles that do not meet give a zero size, never a negative one: one ending at x = 10 and one
// starting at 20 give width max(0, -10) = 0.
Rect Intersect(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.XMin(), b.XMin()), y0 = std::max(a.YMin(), b.YMin());
    const float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

// All four corners are needed once rotation is involved: a unit square turned by 45 degrees has
// two opposite corners at the same x, which alone would give width 0.
Rect ScreenBounds(const Matrix4x4& world, const Rect& r) {
    const Vector3 a = world.MultiplyPoint3x4({r.XMin(), r.YMin(), 0});
    const Vector3 b = world.MultiplyPoint3x4({r.XMax(), r.YMax(), 0});
    const Vector3 c = world.MultiplyPoint3x4({r.XMin(), r.YMax(), 0});
    const Vector3 d = world.MultiplyPoint3x4({r.XMax(), r.YMin(), 0});
    const float x0 = std::min({a.x, b.x, c.x, d.x}), x1 = std::max({a.x, b.x, c.x, d.x});
    const float y0 = std::min({a.y, b.y, c.y, d.y}), y1 = std::max({a.y, b.y, c.y, d.y});
    return {x0, y0, x1 - x0, y1 - y0};
}

// Children come before their parent, so a parent's calculation can use finished child results. An
// inactive object, or a child without a RectTransform, ends its branch.
template <class F>
void PostOrder(RectTransform* rt, F&& f) {
    if (rt == nullptr || !rt->GetGameObject()->ActiveSelf()) {
        return;
    }
    for (int i = 0; i < rt->ChildCount(); ++i) {
        PostOrder(dynamic_cast<RectTransform*>(rt->GetChild(i)), f);
    }
    f(rt);
}

// The parent comes first, so children are arranged inside a size that is already set.
template <class F>
void PreOrder(RectTransform* rt, F&& f) {
    if (rt == nullptr || !rt->GetGameObject()->ActiveSelf()) {
        return;
    }
    f(rt);
    for (int i = 0; i < rt->ChildCount(); ++i) {
        PreOrder(dynamic_cast<RectTransform*>(rt->GetChild(i)), f);
    }
}

}  // namespace

UISystem::UISystem() {
    Runtime::Current().AddSystem(this);
    UIRaycast::SetProvider([this](Vector2 point) { return RaycastAll(point); });
}

UISystem::~UISystem() {
    // No runtime-local lookups here: the runtime is tearing its locals down.
    if (Runtime* runtime = Runtime::TryCurrent()) {
        runtime->RemoveSystem(this);
    }
}

UISystem& UISystem::Instance() {
    return RuntimeLocal<UISystem>();
}

void UISystem::MarkLayoutDirty() {
    UISystem& system = Instance();
    // RebuildLayout sets sizes itself; marks raised meanwhile belong to the pass in progress and
    // must not ask for another.
    if (!system._rebuilding) {
        system._layoutDirty = true;
    }
}

void UISystem::RegisterCanvas(Canvas* canvas) {
    if (std::find(_canvases.begin(), _canvases.end(), canvas) == _canvases.end()) {
        _canvases.push_back(canvas);
    }
    _layoutDirty = true;
}

void UISystem::UnregisterCanvas(Canvas* canvas) {
    std::erase(_canvases, canvas);
}

void UISystem::RegisterLayoutGroup(LayoutGroup* group) {
    if (std::find(_layoutGroups.begin(), _layoutGroups.end(), group) == _layoutGroups.end()) {
        _layoutGroups.push_back(group);
    }
}

void UISystem::UnregisterLayoutGroup(LayoutGroup* group) {
    std::erase(_layoutGroups, group);
}

// Nested canvases are left out, since the walk from their root reaches them. The stable sort keeps
// registration order among equal sorting orders.
std::vector<Canvas*> UISystem::OrderedCanvases() {
    std::vector<Canvas*> ordered;
    for (Canvas* c : _canvases) {
        if (c->IsActiveAndEnabled() && c->IsRootCanvas() && c->GetRectTransform() != nullptr) {
            ordered.push_back(c);
        }
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const Canvas* a, const Canvas* b) { return a->SortingOrder() < b->SortingOrder(); });
    return ordered;
}

void UISystem::UpdateLayout() {
    for (Canvas* c : OrderedCanvases()) {
        // Refreshed before the flag is tested, so a mark raised here is handled in this same call.
        c->Refresh();
    }
    if (!_layoutDirty) {
        // One changed group is enough to stop looking, because a rebuild covers all the ordered
        // canvases.
        for (LayoutGroup* g : _layoutGroups) {
            if (g->ChildrenChanged()) {
                _layoutDirty = true;
                break;
            }
        }
    }
    if (_layoutDirty) {
        RebuildLayout();
    }
}

void UISystem::ForceRebuildLayout() {
    _layoutDirty = true;
    UpdateLayout();
}

// Runs four passes per canvas: horizontal inputs from the children up, widths from the parent
// down, then the same for the vertical axis. Widths must be final before vertical inputs are
// calculated, as a height can depend on the width, for example with wrapped text.
void UISystem::RebuildLayout() {
    _rebuilding = true;
    for (Canvas* canvas : OrderedCanvases()) {
        RectTransform* root = canvas->GetRectTransform();
        PostOrder(root, [](RectTransform* rt) {
            for (ILayoutElement* e : rt->LayoutElements()) {
                e->CalculateLayoutInputHorizontal();
            }
        });
        PreOrder(root, [](RectTransform* rt) {
            // Iterates over a copy, so a controller that changes the list while setting the layout
            // does not invalidate the loop.
            for (ILayoutController* c : std::vector<ILayoutController*>(rt->LayoutControllers())) {
                c->SetLayoutHorizontal();
            }
        });
        PostOrder(root, [](RectTransform* rt) {
            for (ILayoutElement* e : rt->LayoutElements()) {
                e->CalculateLayoutInputVertical();
            }
        });
        PreOrder(root, [](RectTransform* rt) {
            for (ILayoutController* c : std::vector<ILayoutController*>(rt->LayoutControllers())) {
                c->SetLayoutVertical();
            }
        });
    }
    _rebuilding = false;
    _layoutDirty = false;
}

void UISystem::Walk(RectTransform* rt, const Rect& parentRect, const VisitState& parent, RenderList* list,
                    const Visitor& visit) {
    GameObject* object = rt->GetGameObject();
    if (!object->ActiveSelf()) {
        return;
    }
    rt->SyncWithParentRect(parentRect);
    // The anchors take a share of the parent and SizeDelta is added: a parent 800 wide, anchors
    // 0.25 to 0.75 and a delta of 20 give 420. With pivot 0.5 the local rectangle then runs from
    // -210 to 210.
    const Vector2 size =
        Vector2::Scale(parentRect.Size(), rt->AnchorMax() - rt->AnchorMin()) + rt->SizeDelta();
    const Rect rect(-rt->Pivot().x * size.x, -rt->Pivot().y * size.y, size.x, size.y);

    // A copy per element, so changes to opacity, blocking or clipping reach its descendants but
    // not its siblings.
    VisitState state = parent;
    state.world = parent.world * rt->LocalMatrix();
    if (CanvasGroup* group = rt->Group()) {
        // Opacity multiplies down the tree: 0.5 inside 0.5 gives 0.25, or 0.5 if the group ignores
        // its parents. Such a group can also lift a raycast block set higher up, provided it
        // blocks raycasts itself.
        state.alpha = group->IgnoreParentGroups() ? group->Alpha() : parent.alpha * group->Alpha();
        if (!group->BlocksRaycasts()) {
            state.raycastsBlocked = true;
        } else if (group->IgnoreParentGroups()) {
            state.raycastsBlocked = false;
        }
    }
    // Fully transparent subtrees are not drawn (still hit by pointers, like any group that blocks them).
    if (list != nullptr && state.alpha <= 0) {
        return;
    }
    const Rect screenRect = ScreenBounds(state.world, rect);
    // Rotation in the plane does not disturb this: a scale of 2 yields 2 at any angle.
    const float scale = std::sqrt(state.world.m[0] * state.world.m[0] + state.world.m[1] * state.world.m[1]);
    for (Graphic* g : rt->Graphics()) {
        visit(g, screenRect, scale, state);
    }
    // Applied after the element's own graphics were visited, so a mask clips its children and not
    // itself.
    const bool masks = rt->Mask() != nullptr;
    if (masks) {
        state.clip = state.clipped ? Intersect(state.clip, screenRect) : screenRect;
        state.clipped = true;
        if (list != nullptr) {
            list->PushClip(screenRect);
        }
    }
    for (int i = 0; i < rt->ChildCount(); ++i) {
        if (auto* child = dynamic_cast<RectTransform*>(rt->GetChild(i))) {
            Walk(child, rect, state, list, visit);
        }
    }
    // Balances the push above; the early returns all happen before it.
    if (masks && list != nullptr) {
        list->PopClip();
    }
}

void UISystem::Draw(RenderList& list) {
    for (Canvas* canvas : OrderedCanvases()) {
        RectTransform* root = canvas->GetRectTransform();
        // Draw can be called without UpdateLayout, so the canvas is refreshed here too.
        canvas->Refresh();
        VisitState start;
        if (RectTransform* parent = root->ParentRectTransform()) {
            start.world = parent->LocalToWorldMatrix();
        } else if (Transform* parentTransform = root->Parent()) {
            start.world = parentTransform->LocalToWorldMatrix();
        }
        Walk(root, root->ParentRect(), start, &list,
             [&list](Graphic* g, const Rect& screenRect, float scale, const VisitState& state) {
                 g->Draw(GraphicDrawContext{list, screenRect, scale, state.alpha});
             });
    }
}

std::vector<UIRaycastResult> UISystem::RaycastAll(Vector2 screenPoint) {
    std::vector<UIRaycastResult> hits;
    int depth = 0;
    for (Canvas* canvas : OrderedCanvases()) {
        RectTransform* root = canvas->GetRectTransform();
        VisitState start;
        if (Transform* parentTransform = root->Parent()) {
            start.world = parentTransform->LocalToWorldMatrix();
        }
        Walk(root, root->ParentRect(), start, nullptr,
             [&](Graphic* g, const Rect& screenRect, float, const VisitState& state) {
                 // Counted before the tests, so graphics that cannot be hit take a number too and
                 // depth follows the walk order across all canvases.
                 ++depth;
                 if (!g->RaycastTarget() || state.raycastsBlocked) {
                     return;
                 }
                 if (state.clipped && !state.clip.Contains(screenPoint)) {
                     return;
                 }
                 if (screenRect.Contains(screenPoint)) {
                     hits.push_back({g->GetGameObject(), depth});
                 }
             });
    }
    std::stable_sort(hits.begin(), hits.end(),
                     [](const UIRaycastResult& a, const UIRaycastResult& b) { return a.depth > b.depth; });
    return hits;
}

void UISystem::EarlyUpdate() {
    // Laid out first, so that pointer events are matched against current rectangles.
    UpdateLayout();
    _events.Process(Runtime::Current().GetInput(), Runtime::Current().Time().time);
}

void UISystem::LateFrame() {
    UpdateLayout();
}

void UISystem::Render(RenderList& frame) {
    UpdateLayout();
    Draw(frame);
}

}  // namespace Engine::UI
