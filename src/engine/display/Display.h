#pragma once
// What the game may ask of the screen and the application: size, density, orientation, safe area,
// target frame rate and quitting. Backends keep it up to date; tests set it directly.

#include "engine/base/Math.h"

namespace Engine {

enum class ScreenOrientation { Unknown, Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };

class Display {
public:
    int Width() const { return _width; }
    int Height() const { return _height; }
    // Dots per inch; 0 when the platform does not know.
    float Dpi() const { return _dpi; }
    // Pixels, origin bottom-left.
    Rect SafeArea() const { return _safeArea; }
    ScreenOrientation Orientation() const { return _orientation; }
    bool IsMobile() const { return _mobile; }
    int TargetFrameRate() const { return _targetFrameRate; }
    void SetTargetFrameRate(int fps) { _targetFrameRate = fps; }
    // Anti-aliased edges of the 3D world (multisampling where the GPU has it); the player may turn them off.
    bool SmoothEdges() const { return _smoothEdges; }
    void SetSmoothEdges(bool on);
    void Quit() { _quitRequested = true; }
    bool QuitRequested() const { return _quitRequested; }

    // Backend side. A size change without an explicit safe area resets it to the whole screen.
    void SetSize(int width, int height);
    void SetDpi(float dpi) { _dpi = dpi; }
    void SetSafeArea(Rect safeArea);
    void SetOrientation(ScreenOrientation orientation) { _orientation = orientation; }
    void SetMobile(bool mobile) { _mobile = mobile; }
    void ClearQuitRequest() { _quitRequested = false; }

private:
    int _width = 540;
    int _height = 960;
    float _dpi = 0;
    Rect _safeArea{0, 0, 540, 960};
    ScreenOrientation _orientation = ScreenOrientation::Portrait;
    bool _mobile = false;
    int _targetFrameRate = 60;
    bool _smoothEdges = true;
    bool _quitRequested = false;
};

}  // namespace Engine
