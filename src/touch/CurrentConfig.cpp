/*
 * Hands out GameCore's configuration or, while there is no GameCore, a shared default-built one,
 * so callers need no null check.
 */
#include "touch/CurrentConfig.h"

#include "core/GameCore.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"

namespace Brisko::Game::Logic {

namespace {

struct FallbackConfig {
    Core::GlobalConfig config;
    // Limits the error to one report, since the configuration may be asked for many times.
    bool reported = false;
};

}  // namespace

const Core::GlobalConfig& CurrentGlobalConfig() {
    if (const Core::GameCore* core = Core::GameCore::Instance()) {
        return core->GlobalConfig();
    }
    auto& fallback = Engine::RuntimeLocal<FallbackConfig>();
    if (!fallback.reported) {
        fallback.reported = true;
        Engine::Log::Error("GameCore is missing: the game runs on an empty configuration");
    }
    return fallback.config;
}

}  // namespace Brisko::Game::Logic
