#include "touch/ButtonClickSound.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "touch/SoundPlayController.h"

namespace Brisko::Game::Logic::Sound {

void ButtonClickSound::Awake() {
    _button = GetComponent<Engine::UI::Button>();
    if (!_button) {
        Engine::Log::ErrorFormat("ButtonClickSound on \"{0}\": the object has no button",
                                 GetGameObject()->Name());
    }
}

void ButtonClickSound::OnEnable() {
    if (_button) {
        _click =
            _button->OnClick.Subscribe([this] { SoundPlayController::Instance().PlaySound(_soundType); });
    }
}

void ButtonClickSound::OnDisable() {
    _click = {};
}

}  // namespace Brisko::Game::Logic::Sound
