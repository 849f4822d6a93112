/*
 * Gives both anchors the same point, so that the box's size is the element's real size, not an
 * inset.
 */
#include "content/CanvasBox.h"

#include "engine/ui/RectTransform.h"

namespace Brisko::Content {

void CanvasBox::ApplyTo(Engine::RectTransform& rect) const {
    rect.SetAnchors(anchor, anchor);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(position);
}

}  // namespace Brisko::Content
