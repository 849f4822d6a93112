#pragma once
// Shared display helpers: compact money text, durations, and whether a screen point is over the UI.

#include "engine/base/Decimal.h"
#include "engine/base/Math.h"
#include "engine/base/TimeSpan.h"
#include "engine/ui/UIRaycast.h"

#include <string>
#include <string_view>
#include <vector>

namespace Brisko::Utils {

class Helpers {
public:
    static constexpr std::string_view UILayerName = "UI";
    // The index of the UI layer, looked up by name on first use.
    static int UILayerId();

    // 1.5K, 1000K, 1.2M ... 25Y: one decimal (half to even) shown only when it is not 0; or 1.23e15 /
    // 12.3e3 when the player chose the scientific or engineering notation.
    static std::string GetFormattedValue(Engine::Decimal value);
    // The same with the suffixes K, M, B, t, q, Q, s, S.
    static std::string GetFormattedValue2(Engine::Decimal value);
    // "1h 2m 5s", or "1d 1h 1m 1s" from one whole day on.
    static std::string GetFormattedTime(Engine::TimeSpan time);

    static std::vector<Engine::UIRaycastResult> GetEventSystemRaycastResults(Engine::Vector2 screenPosition);
    static bool IsPointerOverUIElement(Engine::Vector2 screenPosition);
};

}  // namespace Brisko::Utils
