#include "content/CanvasBox.h"

#include "engine/ui/RectTransform.h"

namespace Brisko::Content {

void CanvasBox::ApplyTo(Engine::RectTransform& rect) const {
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
}

void CanvasBox::Read(CanvasDataReader& reader, const nlohmann::json& object, const std::string& path) {
    reader.ReadVector2(object, "anchor", path, anchor);
    reader.ReadVector2(object, "pivot", path, pivot);
    reader.ReadVector2(object, "position", path, position);
    Engine::Vector2 newSize = size;
    reader.ReadVector2(object, "size", path, newSize);
    if (newSize.x >= 0 && newSize.y >= 0) {
        size = newSize;
    } else {
        reader.Problem(CanvasDataPath(path, "size"), "a size cannot be negative");
    }
}

}  // namespace Brisko::Content
