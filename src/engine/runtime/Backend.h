#pragma once
// The platform below the runtime: a window and GPU (sdl) or nothing at all (headless).

#include "engine/base/Event.h"
#include "engine/render/FrameDamage.h"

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
    // Draws the frame the runtime collected (3D world first, then the UI), at least inside `damage`; the rest
    // of the surface still shows the frame presented before.
    virtual void Present(const RenderList& frame, const FrameDamage& damage) = 0;
    void Present(const RenderList& frame) { Present(frame, FrameDamage::Full()); }
    // True when the next frame must be presented even if nothing in it changed (a screenshot is waiting, the
    // window was uncovered or its context lost).
    virtual bool PresentRequested() const { return false; }
    // Frame pacing: returns when the next frame may start (at once for headless fixed steps).
    virtual void WaitUntil(double seconds) = 0;
    // The same, but returns as soon as input arrives (a frame at rest waits long).
    virtual void WaitForInput(double seconds) { WaitUntil(seconds); }

    virtual IAudio& Audio() = 0;
    virtual IClipboard& Clipboard() = 0;

    // Raised when the application is about to go to the background (save now: it may never come back).
    Event<> OnWillEnterBackground;
};

}  // namespace Engine
