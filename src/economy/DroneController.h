#pragma once
// A delivery drone: circles the house carrying its package until its lifetime ends. Tapped before then,
// it drops the package (which falls and opens where it lands) and flies off.

#include "economy/DroneSettings.h"
#include "engine/base/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

#include <memory>

namespace Engine {
class Animator;
class Collider;
}  // namespace Engine

namespace Brisko::Game::Logic::Statistics {
class StatisticData;
}

namespace Brisko::Game::Logic::DropLoot {

class Package;

class DroneController : public Engine::Component {
public:
    static constexpr const char* ReleaseTrigger = "Release";

    // Set by the prefab builder.
    void SetPackage(Package* package);
    Package* GetPackage() const;

    void Init(const DroneSettings& settings);
    void StartFlyingAround();
    void StopFlyingAround();
    // Destroys the drone object (at the end of the frame).
    void Destroy();

    Engine::Event<>& OnFlyout() { return _onFlyout; }
    Engine::Event<>& OnDestroying() { return _onDestroying; }

    Engine::Collider* Collider() const { return _collider; }
    bool PackageReleased() const { return _packageReleased; }
    float LifeTime() const { return _lifeTime; }

    void OnPointerClick(const Engine::PointerEventData& event) override;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    Engine::Routine<> LifeTimeCo(float seconds);
    Engine::Routine<> FlyAroundCo();
    Engine::Routine<> FlyoutCo();
    void ReleasePackage();
    void Flyout();

    Engine::Ref<Package> _package;
    Engine::RoutineHandle _lifeTimeCo;
    Engine::RoutineHandle _flyAroundCo;
    Engine::RoutineHandle _flyoutCo;
    std::shared_ptr<Statistics::StatisticData> _statisticData;
    const DroneSettings* _droneSettings = nullptr;
    Engine::Animator* _animator = nullptr;
    Engine::Collider* _collider = nullptr;
    bool _packageReleased = false;
    float _lifeTime = 0;
    Engine::Event<> _onFlyout;
    Engine::Event<> _onDestroying;
};

}  // namespace Brisko::Game::Logic::DropLoot
