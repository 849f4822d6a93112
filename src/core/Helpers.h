#pragma once
// Shared display helpers: compact money text, durations, whether a screen point is over the UI, and sprites
// cut from textures.

#include "engine/base/Decimal.h"
#include "engine/base/Math.h"
#include "engine/base/TimeSpan.h"
#include "engine/render/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/UIRaycast.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Brisko::Utils {

class Helpers {
public:
    static constexpr std::string_view UILayerName = "UI";
    // The index of the UI layer, looked up by name on first use.
    static int UILayerId();

    // 1.5K, 1000K, 1.2M ... 25Y: one decimal (half to even) shown only when it is not 0. This and the two
    // below write 1.23e15 / 12.3e3 from 1000 on when the player chose the scientific or engineering notation.
    static std::string GetFormattedValue(Engine::Decimal value);
    // The same with the suffixes K, M, B, t, q, Q, s, S.
    static std::string GetFormattedValue2(Engine::Decimal value);
    // Money as the player reads it (balances, prices, rewards): whole below 1000, from there three
    // significant digits with the suffixes above (1.24K, 12.4K, 124K, 1.24M ... Y). Digits are cut, never
    // rounded up, so a balance never reads as more than it is.
    static std::string FormatAmount(Engine::Decimal value);
    // A rate per second: three significant digits (at most two decimals below 1000), "+" when it is above
    // 0, and "/s": "+2.5/s", "+12.4K/s", "0/s".
    static std::string FormatRate(Engine::Decimal perSecond);
    // "1h 2m 5s", or "1d 1h 1m 1s" from one whole day on.
    static std::string GetFormattedTime(Engine::TimeSpan time);

    static std::vector<Engine::UIRaycastResult> GetEventSystemRaycastResults(Engine::Vector2 screenPosition);
    static bool IsPointerOverUIElement(Engine::Vector2 screenPosition);

    // The texture's rectangle from (0, 0) (its bottom-left corner) of width x height pixels, pivot at the
    // centre; without a size, the whole texture. A missing or empty texture, or a size it does not hold,
    // logs an error and gives an empty sprite, which draws nothing.
    static Engine::UI::Sprite CreateSprite(std::shared_ptr<const Engine::Image> texture, float width,
                                           float height);
    static Engine::UI::Sprite CreateSprite(std::shared_ptr<const Engine::Image> texture);
};

}  // namespace Brisko::Utils
