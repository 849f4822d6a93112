#pragma once
// Runs one animation routine through the RoutineRunner, so it goes on while the view's node is inactive.
// Playing again stops the previous run first.

#include "engine/base/Math.h"
#include "engine/routine/Routine.h"
#include "ui/animations/IAnimation.h"

namespace Brisko::UI::Animations {

class AnimationBase : public virtual IAnimation {
public:
    ~AnimationBase() override;

    IAnimation* Play(Views::IAnimatableView* view, AnimationData animationData,
                     AnimationCallback onCompleted) override;
    void Stop() override;

protected:
    virtual Engine::Routine<> GetAnimationRoutine(Views::IAnimatableView* view, AnimationData animationData,
                                                  AnimationCallback onCompleted) = 0;

    // Moves the view's Root from c + from * (W, H) to c + to * (W, H), with c its centred place and W, H the
    // canvas size that UICanvas took at start.
    static Engine::Routine<> SlideRoutine(Views::IAnimatableView* view, Engine::Vector2 from,
                                          Engine::Vector2 to, AnimationData animationData,
                                          AnimationCallback onCompleted);
    // Places the view at its centred place and fades its group opacity from `from` to `to`.
    static Engine::Routine<> FadeRoutine(Views::IAnimatableView* view, float from, float to,
                                         AnimationData animationData, AnimationCallback onCompleted);

private:
    Engine::RoutineHandle _animCo;
};

}  // namespace Brisko::UI::Animations
