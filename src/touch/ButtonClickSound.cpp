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
        return;
    }
    // Subscribed for good and checked at the click: a click whose handler hides the button (it opens
    // another card, closes its panel) still clicks, whichever listener runs first.
    _click = _button->OnClick.Subscribe([this] {
        if (Enabled()) {
            SoundPlayController::Instance().PlaySound(_soundType);
        }
    });
}

}  // namespace Brisko::Game::Logic::Sound
