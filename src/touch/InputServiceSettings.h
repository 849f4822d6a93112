#pragma once
// The input service's settings: drag threshold, fallback screen density, wheel zoom.

#include "core/ConfigAccess.h"

namespace Brisko::Game::Logic::Input {

class InputServiceSettings {
public:
    InputServiceSettings() = default;
    InputServiceSettings(float minDragDistanceInches, float defaultDPI, float zoomMultiplier)
        : _minDragDistanceInches(minDragDistanceInches),
          _defaultDPI(defaultDPI),
          _zoomMulitplier(zoomMultiplier) {}

    float MinDragDistanceInches() const { return _minDragDistanceInches; }
    // Used when the screen reports no density.
    float DefaultDPI() const { return _defaultDPI; }
    // Wheel-to-zoom factor of the mouse.
    float ZoomMultiplier() const { return _zoomMulitplier; }

private:
    friend class Brisko::Content::ConfigReader;
    float _minDragDistanceInches = 4;
    float _defaultDPI = 160;
    float _zoomMulitplier = 4;
};

}  // namespace Brisko::Game::Logic::Input
