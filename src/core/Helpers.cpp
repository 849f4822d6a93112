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

}  // namespace

int Helpers::UILayerId() {
    static const int id = Engine::Layers::NameToLayer(UILayerName);
    return id;
}

std::string Helpers::GetFormattedValue(Engine::Decimal value) {
    return Format(value, {"K", "M", "G", "T", "P", "E", "Z", "Y"});
}

std::string Helpers::GetFormattedValue2(Engine::Decimal value) {
    return Format(value, {"K", "M", "B", "t", "q", "Q", "s", "S"});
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
