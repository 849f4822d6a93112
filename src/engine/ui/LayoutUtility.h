#pragma once
// Reads the combined layout sizes of an object from all its layout elements.

#include "engine/ui/RectTransform.h"

namespace Engine::UI::LayoutUtility {

float GetMinSize(const RectTransform* rect, int axis);
// At least the minimum size.
float GetPreferredSize(const RectTransform* rect, int axis);
float GetFlexibleSize(const RectTransform* rect, int axis);
float GetMinWidth(const RectTransform* rect);
float GetPreferredWidth(const RectTransform* rect);
float GetFlexibleWidth(const RectTransform* rect);
float GetMinHeight(const RectTransform* rect);
float GetPreferredHeight(const RectTransform* rect);
float GetFlexibleHeight(const RectTransform* rect);
bool IgnoresLayout(const RectTransform* rect);

}  // namespace Engine::UI::LayoutUtility
