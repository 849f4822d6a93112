#pragma once
// The input service's settings: drag threshold, fallback screen density, wheel zoom.

#include "engine/json/FieldTable.h"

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

    static constexpr auto JsonFields() {
        using I = InputServiceSettings;
        return Engine::JsonTable(
            Engine::JsonField("minDragDistanceInches", &I::_minDragDistanceInches).Range(0, 100),
            Engine::JsonField("defaultDPI", &I::_defaultDPI).Range(1, 10000),
            Engine::JsonField("zoomMulitplier", &I::_zoomMulitplier));
    }

private:
    float _minDragDistanceInches = 4;
    float _defaultDPI = 160;
    float _zoomMulitplier = 4;
};

}  // namespace Brisko::Game::Logic::Input
