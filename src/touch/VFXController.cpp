/*
 * Builds two coin particle effects on demand and passes play, burst and stop requests on to them.
 * Each effect sits in a reference that is tested before use, so after a failed build the next play
 * or burst request tries again. Stop requests never build anything.
 */
#include "touch/VFXController.h"

#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace Brisko::Game::Logic::TapVisualization {

template <class T>
T* VFXController::Build(const Engine::Prefab& prefab, Engine::Transform* parent) {
    Engine::GameObject* object = Engine::Prefabs::Instantiate(prefab, parent);
    if (object == nullptr) {
        return nullptr;
    }
    // Clears the template's own local position and rotation so the effect sits exactly on its
    // parent; its scale is left alone.
    object->GetTransform()->SetLocalPosition({});
    object->GetTransform()->SetLocalRotation(Engine::Quaternion::Identity());
    T* effect = object->GetComponent<T>();
    if (effect == nullptr) {
        Engine::Log::ErrorFormat("VFXController: the template \"{0}\" has no effect component", prefab.name);
        // Without the component nothing would hold on to this clone, so it is removed and the
        // caller gets nullptr.
        Engine::GameObject::Destroy(object);
    }
    return effect;
}

// The pivot counts only while there is no fountain: an existing one is returned as it is and does
// not move to a new pivot.
TapCoinsPS* VFXController::TapCoinsAt(Engine::Transform* pivot) {
    if (!_tapCoinsPS) {
        _tapCoinsPS = Build<TapCoinsPS>(_tapCoinsPSPrefab, pivot);
    }
    return _tapCoinsPS.Get();
}

void VFXController::PlayCoinsTapPS(float emission, Engine::Transform* pivot) {
    if (TapCoinsPS* coins = TapCoinsAt(pivot)) {
        coins->Play(emission);
    }
}

void VFXController::BurstCoinsTapPS(int count, Engine::Transform* pivot) {
    if (TapCoinsPS* coins = TapCoinsAt(pivot)) {
        coins->Burst(count);
    }
}

void VFXController::StopCoinsTapPS() {
    if (_tapCoinsPS) {
        _tapCoinsPS->Stop();
    }
}

void VFXController::PlayDropCoinsPS(int particlesAmount, Engine::Transform* pivot) {
    if (!_droppedCoinsPS) {
        _droppedCoinsPS = Build<DroppedCoinsPS>(_droppedCoinsPSPrefab, pivot);
        if (!_droppedCoinsPS) {
            return;
        }
        // The burst stays where its first reward was shown; later rewards play it there.
        Engine::Transform* t = _droppedCoinsPS->GetTransform();
        // Passing true keeps the world position while the parent changes from the pivot to this
        // controller, so the effect no longer hangs on the pivot. Rotation and scale are then
        // reset relative to the new parent.
        t->SetParent(GetTransform(), true);
        t->SetLocalRotation(Engine::Quaternion::Identity());
        t->SetLocalScale(Engine::Vector3::One());
    }
    _droppedCoinsPS->Play(particlesAmount);
}

void VFXController::StopDropCoinsPS() {
    if (!_droppedCoinsPS) {
        Engine::Log::Warning("Unable to stop drop-coin particle system, cuz it hasn't run yet");
        return;
    }
    _droppedCoinsPS->Stop();
}

}  // namespace Brisko::Game::Logic::TapVisualization
