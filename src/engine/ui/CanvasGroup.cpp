/*
 * Both queries walk from a rectangle up through its parents and stop at the first group that
 * ignores the groups above it.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/ui/RectTransform.h"

namespace Engine {

bool CanvasGroup::AllowsInteraction(const RectTransform* rect) {
    for (const RectTransform* r = rect; r != nullptr; r = r->ParentRectTransform()) {
        if (const CanvasGroup* g = r->Group()) {
            // Tested before the ignore flag: a group that is switched off blocks interaction even
            // when it ignores its parents.
            if (!g->Interactable()) {
                return false;
            }
            if (g->IgnoreParentGroups()) {
                return true;
            }
        }
    }
    return true;
}

float CanvasGroup::EffectiveAlpha(const RectTransform* rect) {
    float alpha = 1;
    for (const RectTransform* r = rect; r != nullptr; r = r->ParentRectTransform()) {
        if (const CanvasGroup* g = r->Group()) {
            // Alphas of 0.5 inside 0.5 give 0.25.
            alpha *= g->Alpha();
            if (g->IgnoreParentGroups()) {
                break;
            }
        }
    }
    return alpha;
}

}  // namespace Engine
