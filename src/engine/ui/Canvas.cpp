/*
 * Fits a root canvas's rectangle to the display. Refresh compares the screen size and scale factor
 * with the cached pair and rewrites the rectangle only when something differs; waking, enabling
 * and asking for the size all go through it. A nested canvas is left as it is, because its parent
 * space is another canvas and not the screen.
 */
#include "engine/ui/Canvas.h"

#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Engine {

void Canvas::Awake() {
    Refresh();
}

void Canvas::OnEnable() {
    UIBehaviour::OnEnable();
    Refresh();
    UI::UISystem::Instance().RegisterCanvas(this);
}

void Canvas::OnDisable() {
    UI::UISystem::Instance().UnregisterCanvas(this);
    UIBehaviour::OnDisable();
}

bool Canvas::IsRootCanvas() const {
    for (GameObject* o = GetGameObject() ? GetGameObject()->Parent() : nullptr; o != nullptr;
         o = o->Parent()) {
        if (o->GetComponent<Canvas>() != nullptr) {
            return false;
        }
    }
    return true;
}

Vector2 Canvas::RectSize() {
    Refresh();
    if (RectTransform* rt = GetRectTransform()) {
        return rt->Size();
    }
    return {};
}

bool Canvas::Refresh() {
    RectTransform* rt = GetRectTransform();
    if (rt == nullptr || !IsRootCanvas()) {
        return false;
    }
    const Display& display = Runtime::Current().GetDisplay();
    const Vector2 screen{static_cast<float>(display.Width()), static_cast<float>(display.Height())};
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    const float factor = scaler != nullptr ? scaler->ComputeScaleFactor(screen) : 1.0f;
    // The anchors are tested too, so a rectangle whose anchors were changed is set up again even
    // on an unchanged screen. A change of pivot or size alone is not noticed.
    if (screen == _screenSize && factor == _scaleFactor && rt->AnchorMin() == Vector2(0, 0) &&
        rt->AnchorMax() == Vector2(0, 0)) {
        return false;
    }
    _screenSize = screen;
    _scaleFactor = factor;
    // The parent space of a root canvas is the screen in pixels.
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0.5f, 0.5f});
    // With a 540x960 screen and factor 0.5 the size is 1080x1920 units, and the scale of 0.5 below
    // maps it back to 540x960 pixels, centred at (270, 480).
    rt->SetSizeDelta(screen / factor);
    rt->SetAnchoredPosition(screen / 2);
    rt->SetLocalRotation(Quaternion::Identity());
    rt->SetLocalScale({factor, factor, 1});
    UI::UISystem::MarkLayoutDirty();
    return true;
}

}  // namespace Engine
