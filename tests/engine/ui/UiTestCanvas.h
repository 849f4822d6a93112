#pragma once
// A runtime with one screen-space canvas, for the UI toolkit's tests.

#include "engine/assets/Assets.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIObject.h"
#include "engine/ui/UISystem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

namespace Engine {

inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
    return out << "(" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << ")";
}

inline ::testing::AssertionResult RectNear(const Rect& actual, const Rect& expected,
                                           float tolerance = 0.01f) {
    if (std::fabs(actual.x - expected.x) <= tolerance && std::fabs(actual.y - expected.y) <= tolerance &&
        std::fabs(actual.width - expected.width) <= tolerance &&
        std::fabs(actual.height - expected.height) <= tolerance) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "got " << actual << ", expected " << expected;
}

struct UiTestCanvas {
    explicit UiTestCanvas(Runtime& runtime, int width = 540, int height = 960) {
        Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
        runtime.GetDisplay().SetSize(width, height);
        root = UI::CreateRect("Canvas", nullptr);
        canvas = root->GetGameObject()->AddComponent<Canvas>();
    }

    // A child with an image, placed by anchors, pivot, anchored position and size.
    RectTransform* Add(const char* name, RectTransform* parent, Vector2 anchorMin, Vector2 anchorMax,
                       Vector2 pivot, Vector2 anchoredPosition, Vector2 sizeDelta, bool withImage = true) {
        RectTransform* rt = UI::CreateRect(name, parent ? parent : root);
        rt->SetAnchors(anchorMin, anchorMax);
        rt->SetPivot(pivot);
        rt->SetSizeDelta(sizeDelta);
        rt->SetAnchoredPosition(anchoredPosition);
        if (withImage) {
            rt->GetGameObject()->AddComponent<UI::Image>();
        }
        return rt;
    }

    // A panel whose bottom-left corner is the screen origin, so its children's screen rects read as
    // positions inside the panel.
    RectTransform* Panel(Vector2 size) {
        return Add("Panel", root, {0, 0}, {0, 0}, {0, 0}, {0, 0}, size, false);
    }

    void Layout() { UI::UISystem::Instance().UpdateLayout(); }

    RectTransform* root = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace Engine
