/*
 * Forwards screen-point queries to a provider kept per runtime, so setting one replaces the
 * previous provider of that runtime alone.
 */
#include "engine/ui/UIRaycast.h"

#include "engine/runtime/Runtime.h"

namespace Engine::UIRaycast {

namespace {
struct State {
    Provider provider;
};
}  // namespace

void SetProvider(Provider provider) {
    RuntimeLocal<State>().provider = std::move(provider);
}

std::vector<UIRaycastResult> RaycastAll(Vector2 screenPosition) {
    auto& state = RuntimeLocal<State>();
    return state.provider ? state.provider(screenPosition) : std::vector<UIRaycastResult>{};
}

}  // namespace Engine::UIRaycast
