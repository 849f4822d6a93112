#pragma once
// The main scene's bootstrap: initialises the game controllers in a fixed order once every object of the
// scene exists, handing each its section of the run's configuration, and disposes them in the same order
// when the scene goes away. With GameCore it is the composition root, so it may reach every layer.

#include "engine/scene/Component.h"

#include <memory>

namespace Brisko::Content {
class GlobalConfig;
}

namespace Brisko::Game::Logic::Core {

class GameSceneContext : public Engine::Component {
public:
    // The run's configuration (the one GameCore holds); never null.
    explicit GameSceneContext(std::shared_ptr<const Content::GlobalConfig> config);
    ~GameSceneContext() override;

    // Developer command: tap coins back to 0.
    void EraseTapCoins();
    // Developer commands: switch touch earning to tapping or holding.
    void SetTapEarning();
    void SetHoldEarning();

protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<const Content::GlobalConfig> _config;
    bool _initialized = false;
};

}  // namespace Brisko::Game::Logic::Core
