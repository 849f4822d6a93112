/*
 * Sorts the authored keys once at construction, so that evaluation can find the segment around a
 * time by binary search. Reading from JSON checks each pair before it builds a curve.
 */
#include "core/EasingCurve.h"

#include "engine/json/JsonReader.h"

#include <algorithm>

namespace Brisko::Utils {

EasingCurve::EasingCurve(std::vector<Key> keys) : _keys(std::move(keys)) {
    // Stable, so keys that share a time stay in authored order: in an inner step the first ends
    // the segment before it and the last starts the one after.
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
    // A time strictly between the first and last key has a key on both sides. Keys (0, 0) and (2,
    // 10) at 0.5 give 0 + 10 * 0.5 / 2 = 2.5.
    const Key& b = *next;
    const Key& a = *(next - 1);
    float span = b.time - a.time;
    if (span <= 0) {
        return b.value;
    }
    return a.value + (b.value - a.value) * (time - a.time) / span;
}

bool EasingCurveKind::Read(const Engine::Json& value, EasingCurve& out, const Engine::JsonScope&) {
    if (!value.is_array()) {
        return false;
    }
    std::vector<EasingCurve::Key> keys;
    for (const Engine::Json& key : value) {
        if (!key.is_array() || key.size() != 2 || !key[0].is_number() || !key[1].is_number()) {
            return false;
        }
        keys.push_back({key[0].get<float>(), key[1].get<float>()});
    }
    // Assigned only after the whole list has passed, so a failed read leaves the caller's curve as
    // it was.
    out = EasingCurve(std::move(keys));
    return true;
}

}  // namespace Brisko::Utils
