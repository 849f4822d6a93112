#pragma once
// The persistent game core on the boot scene's only object. At start it brings up the application-wide
// services, starts the session clock and loads the main scene; it lives for the whole run.

#include "core/SingletonPersistent.h"
#include "engine/base/DateTime.h"
#include "engine/base/Event.h"
#include "engine/routine/Routine.h"

#include <memory>

namespace Engine {
class Scene;
}

namespace Brisko::Content {
class GlobalConfig;
}

namespace Brisko::Game::Logic::DropLoot {
class DropLootData;
}

namespace Brisko::Game::Logic::Shop {
class ShopConfig;
}

namespace Brisko::Game::Logic::Core {

class SessionData;

class GameCore : public Utils::SingletonPersistent<GameCore> {
public:
    static constexpr double SessionDataUpdateInterval = 1.0;

    // The configuration is what the boot scene assigns; without one the game runs on an empty configuration.
    // GameCore is part of the composition root: it holds the run's configuration, gives the services it
    // starts their sections, and names no controller's settings itself.
    explicit GameCore(std::shared_ptr<const Content::GlobalConfig> globalConfig = nullptr);
    ~GameCore() override;

    const Content::GlobalConfig& GlobalConfig() const { return *_globalConfig; }
    const Shop::ShopConfig& ShopConfig() const;
    // The session clock as the previous run last saved it (the minimum date-time on a first run).
    const Engine::DateTime& LastSessionDateTime() const { return _lastSessionDateTime; }
    // Asks the platform to end the application.
    void Quit();

protected:
    void OnSingletonInitialized() override;
    void OnEnable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void AppInitialization();
    Engine::Routine<> SessionUpdateCo();
    void ActiveSceneChangedCallback(Engine::Scene* previous, Engine::Scene* next);
    void OnMainSceneLoaded();
    bool IsTheInstance() const { return Instance() == this; }

    std::shared_ptr<const Content::GlobalConfig> _globalConfig;
    Engine::DateTime _lastSessionDateTime;
    Engine::RoutineHandle _sessionDataUpdateCo;
    std::shared_ptr<SessionData> _sessionData;
    std::shared_ptr<DropLoot::DropLootData> _dropBoostData;
    bool _servicesUp = false;
};

}  // namespace Brisko::Game::Logic::Core
