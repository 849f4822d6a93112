#pragma once
// Sizes its own rectangle to its layout's minimum or preferred size (a scroll view's content grows with
// its rows, a label with its text).

#include "engine/ui/ILayoutElement.h"
#include "engine/ui/UIBehaviour.h"

namespace Engine::UI {

class ContentSizeFitter : public UIBehaviour, public ILayoutController {
public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };

    ILayoutController* AsLayoutController() override { return this; }
    bool IsSelfController() const override { return true; }

    FitMode HorizontalFit() const { return _horizontalFit; }
    void SetHorizontalFit(FitMode mode);
    FitMode VerticalFit() const { return _verticalFit; }
    void SetVerticalFit(FitMode mode);

    void SetLayoutHorizontal() override { HandleSelfFitting(0); }
    void SetLayoutVertical() override { HandleSelfFitting(1); }

private:
    void HandleSelfFitting(int axis);

    FitMode _horizontalFit = FitMode::Unconstrained;
    FitMode _verticalFit = FitMode::Unconstrained;
};

}  // namespace Engine::UI
