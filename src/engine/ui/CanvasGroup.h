#pragma once
// Opacity and interaction for a whole subtree: the alpha multiplies everything drawn below it (nested
// groups multiply), interactable switches its buttons and fields off, and blocksRaycasts = false lets
// pointers pass through it. A group can ignore the groups above it.

#include "engine/runtime/Redraw.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine {

class RectTransform;

class CanvasGroup : public UI::UIBehaviour {
public:
    CanvasGroup* AsCanvasGroup() override { return this; }

    float Alpha() const { return _alpha; }
    // Fades move every frame: drawn at once.
    void SetAlpha(float alpha) {
        if (const float a = Clamp01Safe(alpha); a != _alpha) {
            _alpha = a;
            Redraw::Moving(Redraw::Ui);
        }
    }
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable) { _interactable = interactable; }
    bool BlocksRaycasts() const { return _blocksRaycasts; }
    void SetBlocksRaycasts(bool blocks) { _blocksRaycasts = blocks; }
    bool IgnoreParentGroups() const { return _ignoreParentGroups; }
    void SetIgnoreParentGroups(bool ignore) { _ignoreParentGroups = ignore; }

    // Whether the groups at and above `rect` allow interaction (no group means yes).
    static bool AllowsInteraction(const RectTransform* rect);
    // The product of the alphas of the groups at and above `rect`.
    static float EffectiveAlpha(const RectTransform* rect);

private:
    static float Clamp01Safe(float v) { return v >= 0 ? (v <= 1 ? v : 1) : 0; }

    float _alpha = 1;
    bool _interactable = true;
    bool _blocksRaycasts = true;
    bool _ignoreParentGroups = false;
};

}  // namespace Engine
