#pragma once
// The player's own choices (sound, number notation, reduced motion, text size, smooth edges): kept in the
// preference store under "settings.*", apart from the progress records, so a new round or an import never
// touches them. Each change is written at once and applied at once.

#include "engine/base/Event.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace Brisko::Game::Logic::Settings {

enum class NumberNotation : std::int32_t { Short = 0, Scientific = 1, Engineering = 2 };

struct PlayerSettingsValues {
    bool soundOn = true;
    int volumePercent = 80;  // 0..100 in steps of VolumeStep
    NumberNotation notation = NumberNotation::Short;
    bool reducedMotion = false;
    int textSizePercent = 100;  // one of TextSizes
    bool smoothEdges = true;    // anti-aliased 3D edges (some GPU time per frame)

    bool operator==(const PlayerSettingsValues&) const = default;
};

class PlayerSettings {
public:
    static constexpr int VolumeStep = 10;
    static constexpr std::array<int, 3> TextSizes{100, 125, 150};
    // Popup slides and fades take this share of their time with reduced motion.
    static constexpr float ReducedMotionTimeScale = 0.4f;

    static constexpr std::string_view SoundKey = "settings.sound";
    static constexpr std::string_view VolumeKey = "settings.volume";
    static constexpr std::string_view NotationKey = "settings.notation";
    static constexpr std::string_view ReducedMotionKey = "settings.reducedMotion";
    static constexpr std::string_view TextSizeKey = "settings.textSize";
    static constexpr std::string_view SmoothEdgesKey = "settings.smoothEdges";

    // This runtime's settings, read from the store on first use; a stored value out of range is logged
    // and its default used.
    static const PlayerSettingsValues& Current();
    // Stores every changed value, applies them, and raises OnChanged when anything changed.
    static void Set(const PlayerSettingsValues& values);
    // Pushes the settings to the engine: the master volume, the text scale and the smooth edges.
    static void Apply();
    static Engine::Event<>& OnChanged();

    // The master volume the settings give: 0 while the sound is off.
    static float MasterVolume(const PlayerSettingsValues& values);
    // The duration an interface animation of `seconds` takes under the current settings.
    static float AnimationSeconds(float seconds);
};

}  // namespace Brisko::Game::Logic::Settings
