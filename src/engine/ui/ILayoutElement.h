#pragma once
// The layout protocol. A rebuild runs four passes over a canvas: horizontal inputs bottom-up (every
// element reports its minimum, preferred and flexible width), horizontal placement top-down (groups size
// and place their children), then the same two for the vertical axis, so heights can depend on the widths
// just chosen (wrapped text).

namespace Engine::UI {

class ILayoutElement {
public:
    virtual ~ILayoutElement() = default;
    virtual void CalculateLayoutInputHorizontal() {}
    virtual void CalculateLayoutInputVertical() {}
    // A negative value means "no opinion"; the highest priority with an opinion wins.
    virtual float MinWidth() const { return -1; }
    virtual float PreferredWidth() const { return -1; }
    virtual float FlexibleWidth() const { return -1; }
    virtual float MinHeight() const { return -1; }
    virtual float PreferredHeight() const { return -1; }
    virtual float FlexibleHeight() const { return -1; }
    virtual int LayoutPriority() const { return 0; }
    // A LayoutElement may take its object out of its parent's layout.
    virtual bool IgnoreLayout() const { return false; }
};

class ILayoutController {
public:
    virtual ~ILayoutController() = default;
    virtual void SetLayoutHorizontal() = 0;
    virtual void SetLayoutVertical() = 0;
    // Controllers that size their own object run before those that place children.
    virtual bool IsSelfController() const { return false; }
};

}  // namespace Engine::UI
