#pragma once
// The platform below the runtime: a window and GPU (sdl) or nothing at all (headless).

#include "engine/base/Event.h"

namespace Engine {

class Input;
class Display;
class RenderList;
class IAudio;
class IClipboard;

class IBackend {
public:
    virtual ~IBackend() = default;
    virtual const char* Name() const = 0;

    // Moves the platform's pending events into the input and display state.
    virtual void PumpEvents(Input& input, Display& display) = 0;
    // Monotonic seconds since the backend started (the headless backend's clock is scripted).
    virtual double Seconds() = 0;
    // Draws the frame the runtime collected (3D world first, then the UI).
    virtual void Present(const RenderList& frame) = 0;
    // Frame pacing: returns when the next frame may start (at once for headless fixed steps).
    virtual void WaitUntil(double seconds) = 0;

    virtual IAudio& Audio() = 0;
    virtual IClipboard& Clipboard() = 0;

    // Raised when the application is about to go to the background (save now: it may never come back).
    Event<> OnWillEnterBackground;
};

}  // namespace Engine
