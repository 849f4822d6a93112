/*
 * Turns amounts, rates and time spans into display text, and adds small interface helpers for hit
 * tests and sprites. Most number formatters first ask for the player's exponent notation and fall
 * back to a short suffixed form when that yields nothing. There are two short forms: one rounds to
 * a single decimal, the other cuts to about three digits so that an amount is never overstated.
 * Both pick their suffix from the same table of bounds.
 */
#include "core/Helpers.h"

#include "core/PlayerSettings.h"
#include "engine/base/Culture.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

#include <fmt/format.h>
#include <array>
#include <optional>

namespace Brisko::Utils {

namespace {

// 10^(3 * (index + 1)): the bounds of the suffix table.
const std::array<Engine::Decimal, 8>& Bounds() {
    // Computed on the first call and shared by all later ones: 1000, 1000000 and so on up to
    // 10^24.
    static const std::array<Engine::Decimal, 8> bounds = [] {
        std::array<Engine::Decimal, 8> result{};
        Engine::Decimal value = 1;
        for (auto& bound : result) {
            value = value * 1000;
            bound = value;
        }
        return result;
    }();
    return bounds;
}

std::string Format(Engine::Decimal value, const std::array<const char*, 8>& suffixes) {
    const auto& bounds = Bounds();
    Engine::Decimal divisor = 1;
    const char* suffix = "";
    // The first row whose bound the unrounded value is below; any larger uses the last divisor.
    size_t row = 0;
    while (row < bounds.size() && !(value < bounds[row])) {
        ++row;
    }
    // Row 0 means below 1000, with no divisor and no suffix. 1234567 stops at row 2, is divided by
    // 1000000, and ends as 1.2M.
    if (row > 0) {
        divisor = bounds[row - 1];
        suffix = suffixes[row - 1];
    }
    const Engine::Decimal rounded = Engine::Decimal::Round(value / divisor, 1);
    std::string text = Engine::Decimal::Abs(rounded).ToString();
    std::string integerPart = text;
    char digit = '0';
    if (auto point = text.find('.'); point != std::string::npos) {
        integerPart = text.substr(0, point);
        if (point + 1 < text.size()) {
            digit = text[point + 1];
        }
    }
    std::string result = rounded.IsNegative() ? "-" : "";
    result += integerPart;
    // A zero decimal is dropped, so 2000 reads 2K whether the rounded text was "2" or "2.0".
    if (digit != '0') {
        result += Engine::Culture::Current().decimalSeparator;
        result += digit;
    }
    result += suffix;
    return result;
}

constexpr std::array<const char*, 8> Suffixes = {"K", "M", "G", "T", "P", "E", "Z", "Y"};

std::string Significant(Engine::Decimal value, bool wholeBelowThousand) {
    const Engine::Decimal magnitude = Engine::Decimal::Abs(value);
    const auto& bounds = Bounds();
    size_t row = 0;
    while (row < bounds.size() && !(magnitude < bounds[row])) {
        ++row;
    }
    const Engine::Decimal scaled = row == 0 ? magnitude : magnitude / bounds[row - 1];
    // Fewer decimals as the whole part grows: 1239000 gives 1.23M, 12999 gives 12.9K and 999999
    // gives 999K.
    int decimals = scaled < 10 ? 2 : (scaled < 100 ? 1 : 0);
    if (row == 0 && wholeBelowThousand) {
        decimals = 0;
    }
    const Engine::Decimal cut = Engine::Decimal::Round(scaled, decimals, Engine::RoundingMode::ToZero);
    std::string text = cut.ToString();
    if (const auto point = text.find('.'); point != std::string::npos) {
        // Done only when there is a point, since otherwise 100 would lose its own zeros. "1.50"
        // becomes "1.5", and "2.00" becomes "2." and then "2".
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        } else {
            text.replace(point, 1, Engine::Culture::Current().decimalSeparator);
        }
    }
    // The sign is added only if something is left after the cut, so -0.4 shown whole reads 0 and
    // not -0.
    if (value.IsNegative() && cut > Engine::Decimal()) {
        text = "-" + text;
    }
    return row == 0 ? text : text + Suffixes[row - 1];
}

// 1.23e15 (scientific) or 12.3e3 (engineering: the exponent a multiple of 3): three significant digits,
// cut, trailing zeros dropped. Nothing below 1000: the caller's short form shows those.
std::optional<std::string> FormatExponent(Engine::Decimal value, bool engineering) {
    const Engine::Decimal magnitude = Engine::Decimal::Abs(value);
    if (magnitude < Engine::Decimal(1000)) {
        return std::nullopt;
    }
    // The first three digits, cut like the short form's, so an amount never reads as more than it is.
    const int exponent = static_cast<int>(Engine::Decimal::Truncate(magnitude).ToString().size()) - 1;
    // The exponent is at least 3 here, so the power is at least 10 and the division below leaves
    // exactly three whole digits.
    Engine::Decimal power = 1;
    for (int i = 0; i < exponent - 2; ++i) {
        power = power * 10;
    }
    const Engine::Decimal digits = Engine::Decimal::Truncate(magnitude / power);  // 100 .. 999
    // 12345 has exponent 4 and digits 123. Scientific shows exponent 4 and divides by 10 twice,
    // giving 1.23e4; engineering shows 3 and divides once, giving 12.3e3.
    const int shown = engineering ? exponent - exponent % 3 : exponent;
    // digits x 10^(exponent - 2) = mantissa x 10^shown: mantissa = digits / 10^(2 - (exponent - shown)).
    Engine::Decimal mantissa = digits;
    for (int i = 0; i < 2 - (exponent - shown); ++i) {
        mantissa = mantissa / 10;
    }
    std::string text = mantissa.ToString();
    if (auto point = text.find('.'); point != std::string::npos) {
        // Stops at the point at the latest, so zeros of the whole part are kept.
        while (text.back() == '0') {
            text.pop_back();
        }
        if (text.back() == '.') {
            text.pop_back();
        } else {
            text.replace(point, 1, Engine::Culture::Current().decimalSeparator);
        }
    }
    return fmt::format("{0}{1}e{2}", value.IsNegative() ? "-" : "", text, shown);
}

// The value in the player's notation, or nothing for the short one (and below 1000).
std::optional<std::string> InChosenNotation(Engine::Decimal value) {
    using Game::Logic::Settings::NumberNotation;
    switch (Game::Logic::Settings::PlayerSettings::Current().notation) {
        case NumberNotation::Scientific:
            return FormatExponent(value, false);
        case NumberNotation::Engineering:
            return FormatExponent(value, true);
        case NumberNotation::Short:
            break;
    }
    return std::nullopt;
}

}  // namespace

int Helpers::UILayerId() {
    // The layer is looked up by name once, on the first call, and the id is reused afterwards.
    static const int id = Engine::Layers::NameToLayer(UILayerName);
    return id;
}

std::string Helpers::GetFormattedValue(Engine::Decimal value) {
    // The argument of value_or is evaluated either way, so the short form is built even when the
    // exponent form is used.
    return InChosenNotation(value).value_or(Format(value, Suffixes));
}

std::string Helpers::GetFormattedValue2(Engine::Decimal value) {
    // Ignores the player's notation and has its own suffixes, where case matters: q and Q, like s
    // and S, are different rows.
    return Format(value, {"K", "M", "B", "t", "q", "Q", "s", "S"});
}

std::string Helpers::FormatAmount(Engine::Decimal value) {
    return InChosenNotation(value).value_or(Significant(value, true));
}

std::string Helpers::FormatRate(Engine::Decimal perSecond) {
    const std::string digits = InChosenNotation(perSecond).value_or(Significant(perSecond, false));
    // The plus sign depends on the shown digits as well: a rate of 0.004 is cut to 0 and reads
    // 0/s, not +0/s. A negative rate already carries its minus.
    return (perSecond > Engine::Decimal() && digits != "0" ? "+" : "") + digits + "/s";
}

std::string Helpers::GetFormattedTime(Engine::TimeSpan time) {
    if (time.Days() <= 0) {
        // Parts that are zero are still written, and none is padded.
        return fmt::format("{0}h {1}m {2}s", time.Hours(), time.Minutes(), time.Seconds());
    }
    return fmt::format("{0}d {1}h {2}m {3}s", time.Days(), time.Hours(), time.Minutes(), time.Seconds());
}

std::vector<Engine::UIRaycastResult> Helpers::GetEventSystemRaycastResults(Engine::Vector2 screenPosition) {
    return Engine::UIRaycast::RaycastAll(screenPosition);
}

bool Helpers::IsPointerOverUIElement(Engine::Vector2 screenPosition) {
    for (const Engine::UIRaycastResult& hit : GetEventSystemRaycastResults(screenPosition)) {
        // Any hit on the layer counts, not just the first one in the list.
        if (hit.gameObject != nullptr && hit.gameObject->Layer() == UILayerId()) {
            return true;
        }
    }
    return false;
}

Engine::UI::Sprite Helpers::CreateSprite(std::shared_ptr<const Engine::Image> texture, float width,
                                         float height) {
    if (!texture) {
        Engine::Log::Error("Unable to create sprite: there is no texture");
        return {};
    }
    if (texture->Empty()) {
        Engine::Log::Error("Unable to create sprite: the texture is empty");
        return {};
    }
    // The texture is moved into the sprite here, so the error below has to read its size through
    // sprite.texture.
    Engine::UI::Sprite sprite{std::move(texture), Engine::Rect(0, 0, width, height), {0.5f, 0.5f}};
    if (!sprite.Valid()) {
        Engine::Log::ErrorFormat("Unable to create sprite of {0}x{1}: the texture is {2}x{3}", width, height,
                                 sprite.texture->Width(), sprite.texture->Height());
        return {};
    }
    return sprite;
}

Engine::UI::Sprite Helpers::CreateSprite(std::shared_ptr<const Engine::Image> texture) {
    if (!texture) {
        // Passes the null on so that the other overload reports it, before the size is read from
        // the texture.
        return CreateSprite(nullptr, 0, 0);
    }
    // The size has to be read before the move below, which empties the pointer.
    const auto width = static_cast<float>(texture->Width()), height = static_cast<float>(texture->Height());
    return CreateSprite(std::move(texture), width, height);
}

}  // namespace Brisko::Utils
