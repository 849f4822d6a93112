#pragma once
// Makes a new animation object of kind T for each use, from its enum value E.

#include <memory>

namespace Brisko::UI::Animations {

template <class T, class E>
class AnimationFactory {
public:
    virtual ~AnimationFactory() = default;
    // nullptr for None and for values without an animation.
    virtual std::shared_ptr<T> Create(E animationType) const = 0;
};

}  // namespace Brisko::UI::Animations
