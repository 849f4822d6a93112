/*
 * Gives the rest of the game one place to look up the transforms that scene objects hang from. The
 * scene builder fills an Anchors value and hands it to SetAnchors, which copies it into the
 * private references. The getters read those references at each call, so SetAnchors has to run
 * before they can give the builder's transforms.
 */
#pragma once
// The main scene's anchor points: the house and its turning root, the effect points, one parent per kind
// of furnishing and the carrier of the sound emitter.

#include "core/SingletonPersistent.h"
#include "engine/scene/Object.h"
#include "engine/scene/Transform.h"

namespace Brisko::Game::Logic::Levels {

class LevelPivots : public Utils::SceneSingleton<LevelPivots> {
public:
    // Assigned by the scene builder.
    struct Anchors {
        // The null defaults let a builder assign by name and in any order; an anchor it skips
        // arrives in SetAnchors as null.
        Engine::Transform* houseHolder = nullptr;
        Engine::Transform* houseRoot = nullptr;
        Engine::Transform* effectsPivot = nullptr;
        Engine::Transform* tapCoinsPivot = nullptr;
        Engine::Transform* roomsParent = nullptr;
        Engine::Transform* workplacesParent = nullptr;
        Engine::Transform* bedsParent = nullptr;
        Engine::Transform* lampsParent = nullptr;
        Engine::Transform* shelfsParent = nullptr;
        Engine::Transform* postersParent = nullptr;
        Engine::Transform* audioSourcePivot = nullptr;
    };

    // Takes the full set at once: a second call with only houseRoot filled replaces the other ten
    // with null.
    void SetAnchors(const Anchors& anchors);

    Engine::Transform* HouseHolder() const { return _houseHolder.Get(); }
    Engine::Transform* HouseRoot() const { return _houseRoot.Get(); }
    Engine::Transform* EffectsPivot() const { return _effectsPivot.Get(); }
    Engine::Transform* TapCoinsPivot() const { return _tapCoinsPivot.Get(); }
    Engine::Transform* RoomsParent() const { return _roomsParent.Get(); }
    Engine::Transform* WorkplacesParent() const { return _workplacesParent.Get(); }
    Engine::Transform* BedsParent() const { return _bedsParent.Get(); }
    Engine::Transform* LampsParent() const { return _lampsParent.Get(); }
    Engine::Transform* ShelfsParent() const { return _shelfsParent.Get(); }
    Engine::Transform* PostersParent() const { return _postersParent.Get(); }
    Engine::Transform* AudioSourcePivot() const { return _audioSourcePivot.Get(); }

private:
    // A new anchor needs a reference here, a field in Anchors, a line in SetAnchors and a getter;
    // without the copying line the getter would not see the builder's value.
    Engine::Ref<Engine::Transform> _houseHolder;
    Engine::Ref<Engine::Transform> _houseRoot;
    Engine::Ref<Engine::Transform> _effectsPivot;
    Engine::Ref<Engine::Transform> _tapCoinsPivot;
    Engine::Ref<Engine::Transform> _roomsParent;
    Engine::Ref<Engine::Transform> _workplacesParent;
    Engine::Ref<Engine::Transform> _bedsParent;
    Engine::Ref<Engine::Transform> _lampsParent;
    Engine::Ref<Engine::Transform> _shelfsParent;
    Engine::Ref<Engine::Transform> _postersParent;
    Engine::Ref<Engine::Transform> _audioSourcePivot;
};

}  // namespace Brisko::Game::Logic::Levels
