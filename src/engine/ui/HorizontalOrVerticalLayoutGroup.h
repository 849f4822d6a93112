#pragma once
// Children in a row or a column: spacing between them, and per axis whether the group sets their sizes
// (from their layout sizes) and whether it hands spare room to them (force expand).

#include "engine/ui/LayoutGroup.h"

namespace Engine::UI {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float Spacing() const { return _spacing; }
    void SetSpacing(float spacing) { SetProperty(_spacing, spacing); }
    bool ChildForceExpandWidth() const { return _childForceExpandWidth; }
    void SetChildForceExpandWidth(bool v) { SetProperty(_childForceExpandWidth, v); }
    bool ChildForceExpandHeight() const { return _childForceExpandHeight; }
    void SetChildForceExpandHeight(bool v) { SetProperty(_childForceExpandHeight, v); }
    bool ChildControlWidth() const { return _childControlWidth; }
    void SetChildControlWidth(bool v) { SetProperty(_childControlWidth, v); }
    bool ChildControlHeight() const { return _childControlHeight; }
    void SetChildControlHeight(bool v) { SetProperty(_childControlHeight, v); }

protected:
    void CalcAlongAxis(int axis, bool isVertical);
    void SetChildrenAlongAxis(int axis, bool isVertical);

private:
    void GetChildSizes(RectTransform* child, int axis, bool controlSize, bool childForceExpand, float& min,
                       float& preferred, float& flexible) const;

    float _spacing = 0;
    bool _childForceExpandWidth = true;
    bool _childForceExpandHeight = true;
    bool _childControlWidth = true;
    bool _childControlHeight = true;
};

}  // namespace Engine::UI
