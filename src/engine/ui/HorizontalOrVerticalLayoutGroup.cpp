/*
 * Measures and places children in a row or column, with isVertical choosing the stacking
 * direction. CalcAlongAxis combines the children's sizes into the group's minimum, preferred and
 * flexible totals for one axis. SetChildrenAlongAxis reads those totals back to share out the real
 * size, so it relies on CalcAlongAxis having run for the same axis with the same settings. Both
 * take per-child numbers from GetChildSizes, which keeps measuring and placing consistent.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace Engine::UI {

void HorizontalOrVerticalLayoutGroup::GetChildSizes(RectTransform* child, int axis, bool controlSize,
                                                    bool childForceExpand, float& min, float& preferred,
                                                    float& flexible) const {
    // A child whose size is not controlled counts with its current size as both minimum and
    // preferred, so it neither shrinks nor grows by itself.
    if (!controlSize) {
        const Vector2 size = child->SizeDelta();
        min = axis == 0 ? size.x : size.y;
        preferred = min;
        flexible = 0;
    } else {
        min = LayoutUtility::GetMinSize(child, axis);
        preferred = LayoutUtility::GetPreferredSize(child, axis);
        flexible = LayoutUtility::GetFlexibleSize(child, axis);
    }
    if (childForceExpand) {
        // Force expand only raises the weight: 0 becomes 1, while 3 stays 3.
        flexible = std::max(flexible, 1.0f);
    }
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool isVertical) {
    const RectOffset padding = Padding();
    const float combinedPadding = axis == 0 ? padding.Horizontal() : padding.Vertical();
    const bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool childForceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;

    float totalMin = combinedPadding;
    float totalPreferred = combinedPadding;
    float totalFlexible = 0;

    // True when the axis runs across the stacking direction: a column on axis 0 or a row on axis
    // 1.
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto& children = RectChildren();
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, childForceExpand, min, preferred, flexible);
        // Across the stack the largest child decides; along it the sizes add up.
        if (alongOtherAxis) {
            totalMin = std::max(min + combinedPadding, totalMin);
            totalPreferred = std::max(preferred + combinedPadding, totalPreferred);
            totalFlexible = std::max(flexible, totalFlexible);
        } else {
            totalMin += min + _spacing;
            totalPreferred += preferred + _spacing;
            totalFlexible += flexible;
        }
    }
    // The loop added a gap after every child, one too many. An empty group added none, so it keeps
    // its bare padding.
    if (!alongOtherAxis && !children.empty()) {
        totalMin -= _spacing;
        totalPreferred -= _spacing;
    }
    // Keeps preferred from falling below minimum, which the interpolation during placement depends
    // on.
    totalPreferred = std::max(totalMin, totalPreferred);
    SetLayoutInputForAxis(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool isVertical) {
    const RectOffset padding = Padding();
    const Rect rect = GetRectTransform()->GetRect();
    const float size = axis == 0 ? rect.width : rect.height;
    const bool controlSize = axis == 0 ? _childControlWidth : _childControlHeight;
    const bool childForceExpand = axis == 0 ? _childForceExpandWidth : _childForceExpandHeight;
    const float alignmentOnAxis = AlignmentOnAxis(ChildAlignment(), axis);
    const bool alongOtherAxis = isVertical ^ (axis == 1);
    const auto& children = RectChildren();

    if (alongOtherAxis) {
        const float innerSize = size - (axis == 0 ? padding.Horizontal() : padding.Vertical());
        for (RectTransform* child : children) {
            float min, preferred, flexible;
            GetChildSizes(child, axis, controlSize, childForceExpand, min, preferred, flexible);
            // With size 200, padding 20, minimum 50 and preferred 100, a rigid child gets 100 and
            // a flexible one the full 180. If only 40 were free it would still get 50 and
            // overflow. The inner max keeps the clamp's bounds in order.
            const float requiredSpace =
                std::clamp(innerSize, min, std::max(min, flexible > 0 ? size : preferred));
            const float startOffset = GetStartOffset(axis, requiredSpace);
            if (controlSize) {
                SetChildAlongAxis(child, axis, startOffset, requiredSpace);
            } else {
                const float childSize = axis == 0 ? child->SizeDelta().x : child->SizeDelta().y;
                // The child keeps its own size and is aligned within its space: 100 in 180,
                // centred at 0.5, shifts by 40.
                const float offsetInCell = (requiredSpace - childSize) * alignmentOnAxis;
                SetChildAlongAxis(child, axis, startOffset + offsetInCell);
            }
        }
        return;
    }

    float pos = axis == 0 ? padding.left : padding.top;
    float itemFlexibleMultiplier = 0;
    const float surplusSpace = size - TotalPreferredSize(axis);
    // Spare room either moves the whole block by the alignment or, if a child is flexible, is
    // divided by weight. With 100 spare and weights 1 and 3, the multiplier is 25 and the children
    // gain 25 and 75.
    if (surplusSpace > 0) {
        if (TotalFlexibleSize(axis) == 0) {
            pos = GetStartOffset(
                axis, TotalPreferredSize(axis) - (axis == 0 ? padding.Horizontal() : padding.Vertical()));
        } else {
            itemFlexibleMultiplier = surplusSpace / TotalFlexibleSize(axis);
        }
    }
    float minMaxLerp = 0;
    // Between minimum and preferred, all children grow by the same fraction: totals of 100 and 300
    // in a size of 200 give 0.5. Equal totals would divide by zero, so they stay at 0, which means
    // minimum sizes.
    if (TotalMinSize(axis) != TotalPreferredSize(axis)) {
        minMaxLerp = Clamp01((size - TotalMinSize(axis)) / (TotalPreferredSize(axis) - TotalMinSize(axis)));
    }
    for (RectTransform* child : children) {
        float min, preferred, flexible;
        GetChildSizes(child, axis, controlSize, childForceExpand, min, preferred, flexible);
        float childSize = Lerp(min, preferred, minMaxLerp);
        childSize += flexible * itemFlexibleMultiplier;
        if (controlSize) {
            SetChildAlongAxis(child, axis, pos, childSize);
        } else {
            const float ownSize = axis == 0 ? child->SizeDelta().x : child->SizeDelta().y;
            const float offsetInCell = (childSize - ownSize) * alignmentOnAxis;
            SetChildAlongAxis(child, axis, pos + offsetInCell);
        }
        // Advances by the allotted size, not the child's own, so an uncontrolled child still
        // occupies its full share.
        pos += childSize + _spacing;
    }
}

}  // namespace Engine::UI
