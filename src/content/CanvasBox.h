#pragma once
// Where a UI element sits, as the layout files say it: anchor and pivot (fractions), the anchored position
// and the size in canvas units. A stretching box has two anchors and insets instead.

#include "content/CanvasDataReader.h"
#include "engine/base/Math.h"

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
    // Reads {"anchor": [x, y], "pivot": [x, y], "position": [x, y], "size": [w, h]} over this box.
    void Read(CanvasDataReader& reader, const nlohmann::json& object, const std::string& path);
};

}  // namespace Brisko::Content
