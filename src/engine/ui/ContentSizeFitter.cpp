/*
 * Resizes its own rectangle to the size its layout reports, one axis at a time, when the layout
 * calls the controller methods. Changing a fit mode only marks the layout dirty; the new size
 * comes with a later pass.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

namespace Engine::UI {

void ContentSizeFitter::SetHorizontalFit(FitMode mode) {
    _horizontalFit = mode;
    SetLayoutDirty();
}

void ContentSizeFitter::SetVerticalFit(FitMode mode) {
    _verticalFit = mode;
    SetLayoutDirty();
}

// Axis 0 is horizontal and anything else vertical. An unconstrained axis keeps its present size.
void ContentSizeFitter::HandleSelfFitting(int axis) {
    const FitMode fit = axis == 0 ? _horizontalFit : _verticalFit;
    RectTransform* rect = GetRectTransform();
    if (fit == FitMode::Unconstrained || rect == nullptr) {
        return;
    }
    const float size = fit == FitMode::MinSize ? LayoutUtility::GetMinSize(rect, axis)
                                               : LayoutUtility::GetPreferredSize(rect, axis);
    rect->SetSizeWithCurrentAnchors(
        axis == 0 ? RectTransform::Axis::Horizontal : RectTransform::Axis::Vertical, size);
}

}  // namespace Engine::UI
