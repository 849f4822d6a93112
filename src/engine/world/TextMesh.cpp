/*
 * Keeps the text on the world render system's list from the time it is enabled until it is
 * disabled.
 */
#include "engine/world/TextMesh.h"

#include "engine/world/WorldRenderSystem.h"

namespace Engine {

void TextMesh::OnEnable() {
    WorldRenderSystem::Instance().Register(this);
}

void TextMesh::OnDisable() {
    if (WorldRenderSystem* system = WorldRenderSystem::TryInstance()) {
        system->Unregister(this);
    }
}

}  // namespace Engine
