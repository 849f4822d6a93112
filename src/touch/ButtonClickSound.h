#pragma once
// Gives a button its click: while this component is enabled, each click of the button (an enabled,
// interactable one) plays its sound type, ButtonTap unless authored otherwise.

#include "engine/base/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "touch/SoundType.h"

namespace Engine::UI {
class Button;
}

namespace Brisko::Game::Logic::Sound {

class ButtonClickSound : public Engine::Component {
public:
    explicit ButtonClickSound(SoundType soundType = SoundType::ButtonTap) : _soundType(soundType) {}

    SoundType Type() const { return _soundType; }

protected:
    void Awake() override;

private:
    SoundType _soundType;
    Engine::Ref<Engine::UI::Button> _button;
    Engine::Subscription _click;
};

}  // namespace Brisko::Game::Logic::Sound
