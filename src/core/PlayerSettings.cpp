/*
 * Loads, checks, stores and applies the player's settings, with one SettingsState per runtime as
 * the shared state. Current fills that state from the preference store once and then answers from
 * memory. Set brings the wanted values into range, writes them, replaces the state, pushes it to
 * the engine through Apply and then tells the listeners.
 */
#include "core/PlayerSettings.h"

#include "core/AppPrefs.h"
#include "engine/audio/IAudio.h"
#include "engine/base/Log.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Backend.h"
#include "engine/runtime/Runtime.h"
#include "engine/ui/Text.h"

#include <fmt/format.h>
#include <algorithm>

namespace Brisko::Game::Logic::Settings {

namespace {

// Until loaded is true, values holds the built-in defaults and not the player's choices.
struct SettingsState {
    bool loaded = false;
    PlayerSettingsValues values;
    Engine::Event<> onChanged;
};

SettingsState& State() {
    return Engine::RuntimeLocal<SettingsState>();
}

bool IsTextSize(int x) {
    return std::find(PlayerSettings::TextSizes.begin(), PlayerSettings::TextSizes.end(), x) !=
           PlayerSettings::TextSizes.end();
}

// The stored number under `key` when `valid` accepts it; otherwise (logged when present) `fallback`.
int Read(std::string_view key, int fallback, bool (*valid)(int)) {
    const std::optional<int32_t> stored = Storage::AppPrefs::Store().GetInt(key);
    if (!stored) {
        return fallback;
    }
    if (!valid(*stored)) {
        Engine::Log::Warning(
            fmt::format("Settings: {0} = {1} is out of range; {2} is used", key, *stored, fallback));
        return fallback;
    }
    return *stored;
}

bool IsFlag(int v) {
    return v == 0 || v == 1;
}

}  // namespace

const PlayerSettingsValues& PlayerSettings::Current() {
    // Serves callers that run without a runtime, and supplies the fallback for stored values that
    // are absent or refused.
    static const PlayerSettingsValues defaults;
    Engine::Runtime* runtime = Engine::Runtime::TryCurrent();
    if (runtime == nullptr) {
        return defaults;
    }
    SettingsState& state = runtime->Local<SettingsState>();
    // Until the game's store is open (a bare runtime) the defaults hold.
    if (!state.loaded && runtime->Prefs() != nullptr) {
        // Later calls skip the store, so a key written there by other means than Set is not
        // noticed in this runtime.
        state.loaded = true;
        PlayerSettingsValues& v = state.values;
        v.soundOn = Read(SoundKey, defaults.soundOn, IsFlag) != 0;
        // A stored 85 is in range but no multiple of 10, so it is refused and the default of 80 is
        // used.
        v.volumePercent = Read(VolumeKey, defaults.volumePercent,
                               [](int x) { return x >= 0 && x <= 100 && x % VolumeStep == 0; });
        v.notation = static_cast<NumberNotation>(
            Read(NotationKey, static_cast<int>(defaults.notation), [](int x) { return x >= 0 && x <= 2; }));
        v.reducedMotion = Read(ReducedMotionKey, defaults.reducedMotion, IsFlag) != 0;
        v.textSizePercent = Read(TextSizeKey, defaults.textSizePercent, IsTextSize);
        // Unchosen, the device's own default (off on a software rasteriser).
        v.smoothEdges = Read(SmoothEdgesKey, runtime->GetDisplay().SmoothEdges(), IsFlag) != 0;
    }
    return state.values;
}

void PlayerSettings::Set(const PlayerSettingsValues& wanted) {
    PlayerSettingsValues values = wanted;
    // The integer division cuts down to a whole step before the clamp: 87 gives 80, 130 gives 100
    // and -15 gives 0.
    values.volumePercent = std::clamp(values.volumePercent / VolumeStep * VolumeStep, 0, 100);
    if (!IsTextSize(values.textSizePercent)) {
        values.textSizePercent = TextSizes.front();
    }
    // Compared after the rounding, so asking for 84 while 80 is set changes nothing and raises no
    // event. The call also makes sure the stored values are loaded before they are overwritten.
    const PlayerSettingsValues old = Current();
    if (values == old) {
        return;
    }
    Engine::PreferenceStore& store = Storage::AppPrefs::Store();
    store.SetInt(SoundKey, values.soundOn ? 1 : 0);
    store.SetInt(VolumeKey, values.volumePercent);
    store.SetInt(NotationKey, static_cast<int32_t>(values.notation));
    store.SetInt(ReducedMotionKey, values.reducedMotion ? 1 : 0);
    store.SetInt(TextSizeKey, values.textSizePercent);
    store.SetInt(SmoothEdgesKey, values.smoothEdges ? 1 : 0);
    store.Flush();
    // The state must be replaced before Apply, which reads it through Current. Listeners come
    // last, so they find the new values stored and in effect.
    State().values = values;
    Apply();
    State().onChanged.Invoke();
}

void PlayerSettings::Apply() {
    const PlayerSettingsValues& values = Current();
    // Without a backend the volume and the edges are skipped, but the text scale below is still
    // set: 125 becomes 1.25.
    if (Engine::Runtime* runtime = Engine::Runtime::TryCurrent(); runtime && runtime->Backend()) {
        runtime->Backend()->Audio().SetMasterVolume(MasterVolume(values));
        runtime->GetDisplay().SetSmoothEdges(values.smoothEdges);
    }
    Engine::UI::Text::SetTextScale(static_cast<float>(values.textSizePercent) / 100.0f);
}

Engine::Event<>& PlayerSettings::OnChanged() {
    return State().onChanged;
}

float PlayerSettings::MasterVolume(const PlayerSettingsValues& values) {
    return values.soundOn ? static_cast<float>(values.volumePercent) / 100.0f : 0.0f;
}

// With reduced motion 0.5 seconds become 0.2. The setting is read at each call, so a change counts
// from the next animation that asks.
float PlayerSettings::AnimationSeconds(float seconds) {
    return Current().reducedMotion ? seconds * ReducedMotionTimeScale : seconds;
}

}  // namespace Brisko::Game::Logic::Settings
