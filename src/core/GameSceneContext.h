#pragma once
// The main scene's bootstrap: initialises the game controllers in a fixed order once every object of the
// scene exists, and disposes them in the same order when the scene goes away.

#include "engine/scene/Component.h"

namespace Brisko::Game::Logic::Core {

class GameSceneContext : public Engine::Component {
public:
    // Developer command: tap coins back to 0.
    void EraseTapCoins();
    // Developer commands: switch touch earning to tapping or holding.
    void SetTapEarning();
    void SetHoldEarning();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool _initialized = false;
};

}  // namespace Brisko::Game::Logic::Core
