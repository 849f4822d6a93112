/*
 * Turns a screen size into pixels per canvas unit, falling back to 1 whenever the inputs give no
 * usable factor.
 */
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

namespace Engine {

float CanvasScaler::ComputeScaleFactor(Vector2 screenSize) const {
    float factor = _scaleFactor;
    if (_scaleMode == ScaleMode::ScaleWithScreenSize) {
        if (screenSize.x <= 0 || screenSize.y <= 0 || _referenceResolution.x <= 0 ||
            _referenceResolution.y <= 0) {
            return 1;
        }
        // Logs make doubling and halving cancel: ratios 2 and 0.5 at match 0.5 give logs 1 and -1,
        // so factor 1, where a plain average gives 1.25.
        const float logWidth = std::log2(screenSize.x / _referenceResolution.x);
        const float logHeight = std::log2(screenSize.y / _referenceResolution.y);
        factor = std::exp2(Lerp(logWidth, logHeight, _matchWidthOrHeight));
        if (_keepReferenceWidth) {
            factor = std::min(factor, screenSize.x / _referenceResolution.x);
        }
    }
    return std::isfinite(factor) && factor > 0 ? factor : 1;
}

}  // namespace Engine
