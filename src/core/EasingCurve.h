#pragma once
// An authored easing curve: keys (time, value) joined by straight lines; outside the keys the end values
// hold. With no keys the curve is the identity on 0..1.

#include "engine/json/FieldTable.h"

#include <string>
#include <vector>

namespace Brisko::Utils {

class EasingCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
    };

    EasingCurve() = default;
    explicit EasingCurve(std::vector<Key> keys);

    const std::vector<Key>& Keys() const { return _keys; }
    float Evaluate(float time) const;

private:
    std::vector<Key> _keys;  // sorted by time
};

// How a configuration writes a curve: a list of [time, value] pairs, taken only whole.
struct EasingCurveKind {
    static constexpr bool Compound = true;
    static std::string Expected(const Engine::Json&) { return "a list of [time, value] pairs"; }
    static bool Read(const Engine::Json& value, EasingCurve& out, const Engine::JsonScope& at);
};

}  // namespace Brisko::Utils
