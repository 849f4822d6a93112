/*
 * Reads the current runtime's TimeState, whose clock FrameBody advances once per frame, so
 * repeated calls within a frame agree; without a Runtime these calls abort the program.
 */
#include "engine/runtime/Time.h"

#include "engine/runtime/Runtime.h"

namespace Engine::Time {

double Now() {
    return Runtime::Current().Time().time;
}
float DeltaTime() {
    return static_cast<float>(Runtime::Current().Time().deltaTime);
}
float FixedDeltaTime() {
    return static_cast<float>(Runtime::Current().Time().fixedDeltaTime);
}
double TimeSinceSceneLoad() {
    const auto& t = Runtime::Current().Time();
    return t.time - t.sceneLoadTime;
}
long long FrameCount() {
    return Runtime::Current().Time().frameCount;
}

}  // namespace Engine::Time
