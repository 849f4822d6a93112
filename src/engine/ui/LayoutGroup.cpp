/*
 * Gathers the children a layout group arranges and gives derived groups the arithmetic to place
 * them. CalculateLayoutInputHorizontal stores the child list; a derived group then records its
 * totals with SetLayoutInputForAxis, and positions children with GetStartOffset and
 * SetChildAlongAxis. ChildrenChanged compares the stored list with a fresh one. While enabled, the
 * group is registered with the UI system.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UISystem.h"

namespace Engine::UI {

void LayoutGroup::OnEnable() {
    UIBehaviour::OnEnable();
    UISystem::Instance().RegisterLayoutGroup(this);
}

void LayoutGroup::OnDisable() {
    UISystem::Instance().UnregisterLayoutGroup(this);
    UIBehaviour::OnDisable();
}

void LayoutGroup::SetPadding(RectOffset padding) {
    SetProperty(_padding, padding);
}

void LayoutGroup::SetChildAlignment(TextAnchor alignment) {
    SetProperty(_childAlignment, alignment);
}

// Keeps sibling order and leaves out children that are inactive, have no RectTransform or ask to
// be ignored.
std::vector<RectTransform*> LayoutGroup::CollectChildren() const {
    std::vector<RectTransform*> children;
    const RectTransform* self = GetRectTransform();
    if (self == nullptr) {
        return children;
    }
    for (int i = 0; i < self->ChildCount(); ++i) {
        auto* child = dynamic_cast<RectTransform*>(self->GetChild(i));
        if (child == nullptr || !child->GetGameObject()->ActiveSelf() ||
            LayoutUtility::IgnoresLayout(child)) {
            continue;
        }
        children.push_back(child);
    }
    return children;
}

// Compares pointers in order, so reordering siblings counts as a change just as adding or hiding
// one does.
bool LayoutGroup::ChildrenChanged() const {
    return CollectChildren() != _rectChildren;
}

// Has to run before RectChildren is used in a pass; an override should call it first, or it works
// on the previous list.
void LayoutGroup::CalculateLayoutInputHorizontal() {
    _rectChildren = CollectChildren();
}

// Axis 0 is horizontal and 1 vertical, matching the width and height getters.
void LayoutGroup::SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis) {
    _totalMinSize[axis] = totalMin;
    _totalPreferredSize[axis] = totalPreferred;
    _totalFlexibleSize[axis] = totalFlexible;
}

float LayoutGroup::GetStartOffset(int axis, float requiredSpaceWithoutPadding) const {
    const float requiredSpace =
        requiredSpaceWithoutPadding + (axis == 0 ? _padding.Horizontal() : _padding.Vertical());
    const RectTransform* self = GetRectTransform();
    const float availableSpace = axis == 0 ? self->GetRect().width : self->GetRect().height;
    const float surplusSpace = availableSpace - requiredSpace;
    const float alignmentOnAxis = AlignmentOnAxis(_childAlignment, axis);
    // With width 200, padding 10 on both sides and 100 of content, the surplus is 80; a factor of
    // 0.5 starts children at 10 + 40 = 50. Content that is too large makes the surplus negative,
    // and a factor above 0 then shifts the start back so the overflow is shared.
    return (axis == 0 ? _padding.left : _padding.top) + surplusSpace * alignmentOnAxis;
}

// Moves the child but keeps its size delta as its size; the other overload sets both.
void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos) {
    if (rect == nullptr) {
        return;
    }
    const float size = axis == 0 ? rect->SizeDelta().x : rect->SizeDelta().y;
    rect->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                        size);
}

void LayoutGroup::SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size) {
    if (rect == nullptr) {
        return;
    }
    rect->SetInsetAndSizeFromParentEdge(axis == 0 ? RectTransform::Edge::Left : RectTransform::Edge::Top, pos,
                                        size);
}

}  // namespace Engine::UI
