#pragma once
// Where a UI element sits, as the layout files say it: anchor and pivot (fractions), the anchored position
// and the size in canvas units. A stretching box has two anchors and insets instead.

#include "engine/base/Math.h"
#include "engine/json/FieldTable.h"

namespace Engine {
class RectTransform;
}

namespace Brisko::Content {

struct CanvasBox {
    Engine::Vector2 anchor{0.5f, 0.5f};
    Engine::Vector2 pivot{0.5f, 0.5f};
    Engine::Vector2 position;
    Engine::Vector2 size{100, 100};

    void ApplyTo(Engine::RectTransform& rect) const;

    // {"anchor": [x, y], "pivot": [x, y], "position": [x, y], "size": [w, h]}
    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("anchor", &CanvasBox::anchor),
                                 Engine::JsonField("pivot", &CanvasBox::pivot),
                                 Engine::JsonField("position", &CanvasBox::position),
                                 Engine::JsonField("size", &CanvasBox::size)
                                     .Rule([](const Engine::Vector2& s) { return s.x >= 0 && s.y >= 0; },
                                           "a size cannot be negative"));
    }
};

}  // namespace Brisko::Content
