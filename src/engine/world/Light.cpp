/*
 * Registers a light with the world render system while it is enabled, and reports a world change
 * at both ends because the lighting differs afterwards.
 */
#include "engine/world/Light.h"

#include "engine/scene/Transform.h"
#include "engine/world/WorldRenderSystem.h"

namespace Engine {

Vector3 Light::Direction() const {
    return GetTransform()->Forward();
}

void Light::OnEnable() {
    WorldRenderSystem::Instance().Register(this);
    Redraw::Changed(Redraw::World);
}

void Light::OnDisable() {
    if (WorldRenderSystem* system = WorldRenderSystem::TryInstance()) {
        system->Unregister(this);
    }
    Redraw::Changed(Redraw::World);
}

}  // namespace Engine
