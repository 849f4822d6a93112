/*
 * Resolves one size per object from the several layout elements it may carry. The width and height
 * getters pass a member reader to GetLayoutProperty, which picks the winning value, and the axis
 * versions forward to them. Nothing is cached, so results follow the elements' current values.
 */
#include "engine/ui/LayoutUtility.h"

#include "engine/ui/ILayoutElement.h"

#include <algorithm>

namespace Engine::UI::LayoutUtility {

namespace {

// Among the elements with an opinion (a value >= 0), the highest priority wins; ties take the largest.
template <class Getter>
float GetLayoutProperty(const RectTransform* rect, Getter getter, float defaultValue) {
    if (rect == nullptr) {
        return 0;
    }
    // Stays in force when no element has an opinion.
    float value = defaultValue;
    int priority = -1000000;
    for (const ILayoutElement* e : rect->LayoutElements()) {
        const float v = getter(e);
        // Written as a negation so that NaN is skipped along with negative values.
        if (!(v >= 0)) {
            continue;
        }
        const int p = e->LayoutPriority();
        // Priority outranks size: 100 at priority 0 loses to 40 at priority 1, and a further 60 at
        // priority 1 then raises the result to 60. The order of the elements does not matter.
        if (p > priority) {
            priority = p;
            value = v;
        } else if (p == priority && v > value) {
            value = v;
        }
    }
    return value;
}

}  // namespace

float GetMinWidth(const RectTransform* rect) {
    return GetLayoutProperty(
        rect, [](const ILayoutElement* e) { return e->MinWidth(); }, 0);
}
float GetPreferredWidth(const RectTransform* rect) {
    // Minimum and preferred are resolved separately and may come from different elements, so the
    // larger is taken: a minimum of 50 with a preferred 30 gives 50.
    return std::max(GetMinWidth(rect),
                    GetLayoutProperty(
                        rect, [](const ILayoutElement* e) { return e->PreferredWidth(); }, 0));
}
float GetFlexibleWidth(const RectTransform* rect) {
    return GetLayoutProperty(
        rect, [](const ILayoutElement* e) { return e->FlexibleWidth(); }, 0);
}
float GetMinHeight(const RectTransform* rect) {
    return GetLayoutProperty(
        rect, [](const ILayoutElement* e) { return e->MinHeight(); }, 0);
}
float GetPreferredHeight(const RectTransform* rect) {
    // Same floor as for the width: the preferred height does not drop below the minimum.
    return std::max(GetMinHeight(rect),
                    GetLayoutProperty(
                        rect, [](const ILayoutElement* e) { return e->PreferredHeight(); }, 0));
}
float GetFlexibleHeight(const RectTransform* rect) {
    return GetLayoutProperty(
        rect, [](const ILayoutElement* e) { return e->FlexibleHeight(); }, 0);
}

// Axis 0 is the width; other values mean the height.
float GetMinSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetMinWidth(rect) : GetMinHeight(rect);
}
float GetPreferredSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetPreferredWidth(rect) : GetPreferredHeight(rect);
}
float GetFlexibleSize(const RectTransform* rect, int axis) {
    return axis == 0 ? GetFlexibleWidth(rect) : GetFlexibleHeight(rect);
}

// A single element asking to be ignored is enough, whatever its priority. Null counts as ignored,
// so callers can skip it the same way.
bool IgnoresLayout(const RectTransform* rect) {
    if (rect == nullptr) {
        return true;
    }
    for (const ILayoutElement* e : rect->LayoutElements()) {
        if (e->IgnoreLayout()) {
            return true;
        }
    }
    return false;
}

}  // namespace Engine::UI::LayoutUtility
