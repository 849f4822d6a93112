#pragma once
// Frame timing of the current runtime (game time only advances while the game runs).

namespace Engine {

struct TimeState {
    double time = 0;               // game seconds since the runtime started, at the start of this frame
    double deltaTime = 0;          // seconds since the previous frame
    double fixedDeltaTime = 0.02;  // seconds per physics step
    double maximumDeltaTime = 1.0 / 3.0;
    double sceneLoadTime = 0;  // game time when the active scene was loaded
    double realtimeSinceStartup = 0;
    long long frameCount = 0;
};

namespace Time {
double Now();  // game time
float DeltaTime();
float FixedDeltaTime();
double TimeSinceSceneLoad();  // seconds since the active scene was loaded
long long FrameCount();
}  // namespace Time

}  // namespace Engine
