#pragma once
// Base of the layout groups: padding, child alignment, the list of children that take part, and the
// sizes the group reports to its own parent.

#include "engine/ui/ILayoutElement.h"
#include "engine/ui/TextAnchor.h"
#include "engine/ui/UIBehaviour.h"

#include <vector>

namespace Engine::UI {

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    constexpr float Horizontal() const { return left + right; }
    constexpr float Vertical() const { return top + bottom; }
    constexpr bool operator==(const RectOffset&) const = default;
};

class LayoutGroup : public UIBehaviour, public ILayoutElement, public ILayoutController {
public:
    ILayoutElement* AsLayoutElement() override { return this; }
    ILayoutController* AsLayoutController() override { return this; }

    RectOffset Padding() const { return _padding; }
    void SetPadding(RectOffset padding);
    TextAnchor ChildAlignment() const { return _childAlignment; }
    void SetChildAlignment(TextAnchor alignment);

    void CalculateLayoutInputHorizontal() override;
    float MinWidth() const override { return _totalMinSize[0]; }
    float PreferredWidth() const override { return _totalPreferredSize[0]; }
    float FlexibleWidth() const override { return _totalFlexibleSize[0]; }
    float MinHeight() const override { return _totalMinSize[1]; }
    float PreferredHeight() const override { return _totalPreferredSize[1]; }
    float FlexibleHeight() const override { return _totalFlexibleSize[1]; }
    int LayoutPriority() const override { return 0; }

    // True when the set of active children changed since the last layout (the UI system checks each frame).
    bool ChildrenChanged() const;

protected:
    void OnEnable() override;
    void OnDisable() override;

    const std::vector<RectTransform*>& RectChildren() const { return _rectChildren; }
    float TotalMinSize(int axis) const { return _totalMinSize[axis]; }
    float TotalPreferredSize(int axis) const { return _totalPreferredSize[axis]; }
    float TotalFlexibleSize(int axis) const { return _totalFlexibleSize[axis]; }
    void SetLayoutInputForAxis(float totalMin, float totalPreferred, float totalFlexible, int axis);
    // Where children start along the axis so that `requiredSpaceWithoutPadding` is aligned as asked.
    float GetStartOffset(int axis, float requiredSpaceWithoutPadding) const;
    static void SetChildAlongAxis(RectTransform* rect, int axis, float pos);
    static void SetChildAlongAxis(RectTransform* rect, int axis, float pos, float size);
    template <class T>
    void SetProperty(T& field, T value) {
        if (!(field == value)) {
            field = value;
            SetLayoutDirty();
        }
    }

private:
    std::vector<RectTransform*> CollectChildren() const;

    RectOffset _padding;
    TextAnchor _childAlignment = TextAnchor::UpperLeft;
    std::vector<RectTransform*> _rectChildren;
    float _totalMinSize[2] = {0, 0};
    float _totalPreferredSize[2] = {0, 0};
    float _totalFlexibleSize[2] = {0, 0};
};

}  // namespace Engine::UI
