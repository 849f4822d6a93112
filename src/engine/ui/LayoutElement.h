/*
 * Holds plain numbers that LayoutUtility reads through ILayoutElement along with those of the
 * object's other layout elements. Setters mark the layout dirty, so a new value takes effect at a
 * later layout pass rather than at once.
 */
#pragma once
// Overrides the layout sizes of its object (negative: no override), or takes it out of the layout.

#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine::UI {

class LayoutElement : public UIBehaviour, public ILayoutElement {
public:
    ILayoutElement* AsLayoutElement() override { return this; }

    float MinWidth() const override { return _minWidth; }
    void SetMinWidth(float v) { Set(_minWidth, v); }
    float MinHeight() const override { return _minHeight; }
    void SetMinHeight(float v) { Set(_minHeight, v); }
    float PreferredWidth() const override { return _preferredWidth; }
    void SetPreferredWidth(float v) { Set(_preferredWidth, v); }
    float PreferredHeight() const override { return _preferredHeight; }
    void SetPreferredHeight(float v) { Set(_preferredHeight, v); }
    float FlexibleWidth() const override { return _flexibleWidth; }
    void SetFlexibleWidth(float v) { Set(_flexibleWidth, v); }
    float FlexibleHeight() const override { return _flexibleHeight; }
    void SetFlexibleHeight(float v) { Set(_flexibleHeight, v); }
    int LayoutPriority() const override { return _layoutPriority; }
    void SetLayoutPriority(int v) {
        _layoutPriority = v;
        SetLayoutDirty();
    }
    bool IgnoreLayout() const override { return _ignoreLayout; }
    void SetIgnoreLayout(bool v) {
        _ignoreLayout = v;
        SetLayoutDirty();
    }

private:
    // Skips the dirty mark when the value is unchanged, so assigning the same size repeatedly does
    // not cause new layouts.
    void Set(float& field, float v) {
        if (field != v) {
            field = v;
            SetLayoutDirty();
        }
    }

    // -1 means no opinion, while 0 is a real override that asks for no space.
    float _minWidth = -1, _minHeight = -1;
    float _preferredWidth = -1, _preferredHeight = -1;
    float _flexibleWidth = -1, _flexibleHeight = -1;
    // One above the 0 that LayoutGroup reports, so an override here beats a group on the same
    // object: a group preferring 300 and an override of 120 resolve to 120.
    int _layoutPriority = 1;
    bool _ignoreLayout = false;
};

}  // namespace Engine::UI
