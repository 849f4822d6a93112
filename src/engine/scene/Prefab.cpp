/*
 * Keeps prefab builders by name and runs them to create object trees. Instantiate wraps the
 * builder in a build section of the runtime, which delays the Awake calls of the tree until it is
 * complete.
 */
#include "engine/scene/Prefab.h"

#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"

#include <map>

namespace Engine::Prefabs {

namespace {
struct Registry {
    // The transparent comparator lets find take a string_view without creating a string.
    std::map<std::string, Builder, std::less<>> builders;
};
}  // namespace

void Register(std::string name, Builder builder) {
    // Registering a name again replaces its earlier builder.
    RuntimeLocal<Registry>().builders[std::move(name)] = std::move(builder);
}

bool Exists(std::string_view name) {
    auto& builders = RuntimeLocal<Registry>().builders;
    return builders.find(name) != builders.end();
}

GameObject* Instantiate(std::string_view name, Transform* parent) {
    auto& builders = RuntimeLocal<Registry>().builders;
    auto it = builders.find(name);
    if (it == builders.end()) {
        Log::ErrorFormat("Unable to instantiate prefab \"{0}\": no such prefab", name);
        return nullptr;
    }
    Runtime& runtime = Runtime::Current();
    // Between these calls AddComponentInternal sees IsBuilding and queues Awake instead of calling
    // it.
    runtime.BeginBuild();
    GameObject* built = it->second(parent);
    runtime.EndBuild();
    return built;
}

GameObject* Instantiate(const Prefab& prefab, Transform* parent) {
    return Instantiate(prefab.name, parent);
}

}  // namespace Engine::Prefabs
