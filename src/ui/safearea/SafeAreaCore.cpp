/*
 * Polls the display and turns its safe rectangle into insets and anchors. The routine asks
 * IsUpdateRequired, and ForceSafeAreaUpdate then stores the new measurements, computes the value
 * and raises the event. The static methods share one state object, so Data gives late subscribers
 * the value that earlier ones received through the event.
 */
#include "ui/safearea/SafeAreaCore.h"

#include "core/RoutineRunner.h"
#include "engine/display/Display.h"
#include "engine/runtime/Runtime.h"

#include <optional>

namespace Brisko::UI::SafeArea {

namespace {

struct SafeAreaState {
    SafeAreaData data = SafeAreaData::empty;
    Engine::Event<SafeAreaData> onUpdated;
    Engine::Vector2 _currentScreenSize;
    Engine::Rect _currentSafeAreaRect;
    // None at first, so the first comparison differs.
    std::optional<Engine::ScreenOrientation> _currentOrientation;
};

SafeAreaState& State() {
    return Engine::RuntimeLocal<SafeAreaState>();
}

}  // namespace

const SafeAreaData& SafeAreaCore::Data() {
    return State().data;
}

Engine::Event<SafeAreaData>& SafeAreaCore::OnUpdated() {
    return State().onUpdated;
}

void SafeAreaCore::Initialize() {
    // A second routine would poll the same state, and the handle could stop only one of them.
    if (_safeAreaUpdateCo.IsRunning()) {
        return;
    }
    _safeAreaUpdateCo = Utils::RoutineRunner::StartRoutine(SafeAreaUpdateCo());
}

void SafeAreaCore::Dispose() {
    Utils::RoutineRunner::StopRoutine(_safeAreaUpdateCo);
}

Engine::Routine<> SafeAreaCore::SafeAreaUpdateCo() {
    while (true) {
        // Checked before the wait, so the first value does not lag by an interval.
        if (IsUpdateRequired()) {
            ForceSafeAreaUpdate();
        }
        co_await Engine::WaitForSeconds{SafeAreaCheckIntervalSeconds};
    }
}

bool SafeAreaCore::IsUpdateRequired() {
    SafeAreaState& state = State();
    const Engine::Display& display = Engine::Runtime::Current().GetDisplay();
    if (display.IsMobile() && state._currentOrientation != display.Orientation()) {
        // Orientation is recorded here, while size and rectangle are recorded by
        // ForceSafeAreaUpdate; a turn therefore counts once even if the other two stay equal.
        state._currentOrientation = display.Orientation();
        return true;
    }
    const Engine::Vector2 size(static_cast<float>(display.Width()), static_cast<float>(display.Height()));
    const Engine::Vector2 delta = size - state._currentScreenSize;
    // Squared distance; sizes are whole pixels, so a change of one already passes.
    if (delta.x * delta.x + delta.y * delta.y >= 1e-10f) {
        return true;
    }
    return display.SafeArea() != state._currentSafeAreaRect;
}

void SafeAreaCore::ForceSafeAreaUpdate() {
    SafeAreaState& state = State();
    const Engine::Display& display = Engine::Runtime::Current().GetDisplay();
    const float width = static_cast<float>(display.Width());
    const float height = static_cast<float>(display.Height());
    // Without a screen size the value is reset but not published, so adapters keep their last
    // layout.
    if (width <= 0 || height <= 0) {
        state.data = SafeAreaData::empty;
        return;
    }
    state._currentSafeAreaRect = display.SafeArea();
    state._currentScreenSize = {width, height};
    // Stored before the event, so a handler that reads Data sees the new value.
    state.data = GetSafeArea(width, height, state._currentSafeAreaRect);
    state.onUpdated.Invoke(state.data);
}

SafeAreaData SafeAreaCore::GetSafeArea(float screenWidth, float screenHeight, Engine::Rect safeAreaRect) {
    if (screenWidth <= 0 || screenHeight <= 0) {
        return SafeAreaData::empty;
    }
    const Engine::Rect& r = safeAreaRect;
    SafeAreaData data;
    // The rectangle's y runs up from the bottom. On a screen 2400 high, y 60 and height 2220 give
    // bottom 60, top 120, and anchors from 0.025 to 0.95.
    data.offsets.left = r.x;
    data.offsets.right = screenWidth - (r.x + r.width);
    data.offsets.top = screenHeight - (r.y + r.height);
    data.offsets.bottom = r.y;
    data.anchorMin = {r.x / screenWidth, r.y / screenHeight};
    data.anchorMax = {(r.x + r.width) / screenWidth, (r.y + r.height) / screenHeight};
    return data;
}

}  // namespace Brisko::UI::SafeArea
