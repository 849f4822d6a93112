#include "core/EasingCurve.h"

#include <algorithm>

namespace Brisko::Utils {

EasingCurve::EasingCurve(std::vector<Key> keys) : _keys(std::move(keys)) {
    std::stable_sort(_keys.begin(), _keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

float EasingCurve::Evaluate(float time) const {
    if (_keys.empty()) {
        return std::clamp(time, 0.0f, 1.0f);
    }
    if (time <= _keys.front().time) {
        return _keys.front().value;
    }
    if (time >= _keys.back().time) {
        return _keys.back().value;
    }
    auto next =
        std::upper_bound(_keys.begin(), _keys.end(), time, [](float t, const Key& k) { return t < k.time; });
    const Key& b = *next;
    const Key& a = *(next - 1);
    float span = b.time - a.time;
    if (span <= 0) {
        return b.value;
    }
    return a.value + (b.value - a.value) * (time - a.time) / span;
}

}  // namespace Brisko::Utils
