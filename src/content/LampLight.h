#pragma once
// Lights the lamp's point light while a lamp stands on its anchor: the room has no warm corner before the
// player buys one, and it follows the lamp the player switches to.

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Engine {
class Light;
class Transform;
}  // namespace Engine

namespace Brisko::Content {

class LampLight : public Engine::Component {
public:
    explicit LampLight(Engine::Transform* anchor) : _anchor(anchor) {}

protected:
    void Awake() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Transform> _anchor;
    Engine::Ref<Engine::Light> _light;
};

}  // namespace Brisko::Content
