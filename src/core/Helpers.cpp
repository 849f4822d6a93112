#include "core/Helpers.h"

#include "engine/base/Culture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Layers.h"

#include <fmt/format.h>
#include <array>

namespace Brisko::Utils {

namespace {

// 10^(3 * (index + 1)): the bounds of the suffix table.
const std::array<Engine::Decimal, 8>& Bounds() {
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
    int decimals = scaled < 10 ? 2 : (scaled < 100 ? 1 : 0);
    if (row == 0 && wholeBelowThousand) {
        decimals = 0;
    }
    const Engine::Decimal cut = Engine::Decimal::Round(scaled, decimals, Engine::RoundingMode::ToZero);
    std::string text = cut.ToString();
    if (const auto point = text.find('.'); point != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.') {
            text.pop_back();
        } else {
            text.replace(point, 1, Engine::Culture::Current().decimalSeparator);
        }
    }
    if (value.IsNegative() && cut > Engine::Decimal()) {
        text = "-" + text;
    }
    return row == 0 ? text : text + Suffixes[row - 1];
}

}  // namespace

int Helpers::UILayerId() {
    static const int id = Engine::Layers::NameToLayer(UILayerName);
    return id;
}

std::string Helpers::GetFormattedValue(Engine::Decimal value) {
    return Format(value, Suffixes);
}

std::string Helpers::GetFormattedValue2(Engine::Decimal value) {
    return Format(value, {"K", "M", "B", "t", "q", "Q", "s", "S"});
}

std::string Helpers::FormatAmount(Engine::Decimal value) {
    return Significant(value, true);
}

std::string Helpers::FormatRate(Engine::Decimal perSecond) {
    const std::string digits = Significant(perSecond, false);
    return (perSecond > Engine::Decimal() && digits != "0" ? "+" : "") + digits + "/s";
}

std::string Helpers::GetFormattedTime(Engine::TimeSpan time) {
    if (time.Days() <= 0) {
        return fmt::format("{0}h {1}m {2}s", time.Hours(), time.Minutes(), time.Seconds());
    }
    return fmt::format("{0}d {1}h {2}m {3}s", time.Days(), time.Hours(), time.Minutes(), time.Seconds());
}

std::vector<Engine::UIRaycastResult> Helpers::GetEventSystemRaycastResults(Engine::Vector2 screenPosition) {
    return Engine::UIRaycast::RaycastAll(screenPosition);
}

bool Helpers::IsPointerOverUIElement(Engine::Vector2 screenPosition) {
    for (const Engine::UIRaycastResult& hit : GetEventSystemRaycastResults(screenPosition)) {
        if (hit.gameObject != nullptr && hit.gameObject->Layer() == UILayerId()) {
            return true;
        }
    }
    return false;
}

}  // namespace Brisko::Utils
