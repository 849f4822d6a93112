/*
 * Keeps a mesh renderer registered with the world render system from OnEnable until OnDisable.
 */
#include "engine/world/MeshRenderer.h"

#include "engine/world/WorldRenderSystem.h"

namespace Engine {

void MeshRenderer::OnEnable() {
    WorldRenderSystem::Instance().Register(this);
}

void MeshRenderer::OnDisable() {
    if (WorldRenderSystem* system = WorldRenderSystem::TryInstance()) {
        system->Unregister(this);
    }
}

}  // namespace Engine
