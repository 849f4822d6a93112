#pragma once
// How the game's feedback looks (data/config/effects.json, the texts' colours from the theme): the two coin
// effects, the coins and "+N" of each paying tap and the balance's pop (ui/screens/TapFeedback.h), the reward
// pop-ups' texts and the level-up burst. Missing members keep their built-in values; wrong ones are logged
// with the file and path and keep theirs too.

#include "content/Theme.h"
#include "engine/base/Math.h"
#include "engine/json/FieldTable.h"
#include "engine/world/ParticleSystem.h"
#include "ui/screens/TapFeedback.h"

#include <array>
#include <string>
#include <string_view>

namespace Brisko::Content {

// A coin effect: flat gold coins from a cone, spinning and falling, shrinking at the end of their life.
struct CoinEffectLook {
    std::array<float, 2> lifetime{1, 1.4f};
    std::array<float, 2> speed{2, 3};
    std::array<float, 2> size{0.2f, 0.25f};
    float gravity = 0.6f;
    std::array<float, 2> spin{-360, 360};
    float coneAngle = 30;
    float radius = 0.15f;
    float endSize = 0.6f;
    Engine::Color color = Engine::Color::FromRGBA8(0xFF, 0xC9, 0x3C);
    // Sides of the coin mesh: a coin is a few pixels across, and every side costs the software
    // rasteriser four triangles per coin.
    int sides = 8;

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("lifetime", &CoinEffectLook::lifetime),
                                 Engine::JsonField("speed", &CoinEffectLook::speed),
                                 Engine::JsonField("size", &CoinEffectLook::size),
                                 Engine::JsonField("gravity", &CoinEffectLook::gravity).Range(-10, 10),
                                 Engine::JsonField("spin", &CoinEffectLook::spin),
                                 Engine::JsonField("coneAngle", &CoinEffectLook::coneAngle).Range(0, 90),
                                 Engine::JsonField("radius", &CoinEffectLook::radius).Range(0, 10),
                                 Engine::JsonField("endSize", &CoinEffectLook::endSize).Range(0, 10),
                                 Engine::JsonField("color", &CoinEffectLook::color),
                                 Engine::JsonField("sides", &CoinEffectLook::sides).Range(3, 64));
    }

    // Sets the system's start values, shape and drawing (coins as thin discs) to this look.
    void ApplyTo(Engine::ParticleSystem& system) const;
};

// The reward pop-ups' 3D texts (character sizes in world units).
struct BonusTextLook {
    float size = 0.32f;
    float gemsSize = 0.42f;
    Engine::Color color = Engine::Color::FromRGBA8(0xFF, 0xE6, 0x80);
    Engine::Color gemsColor = Engine::Color::FromRGBA8(0x8F, 0xE3, 0xFF);
    // A dark edge keeps the light texts readable on the cream walls and over the furniture.
    Engine::Color outline = Engine::Color::FromRGBA8(0x3A, 0x1E, 0x06);
    float outlineWidth = 0.1f;  // of the character size

    static constexpr auto JsonFields() {
        return Engine::JsonTable(
            Engine::JsonField("size", &BonusTextLook::size).Range(0.01, 10),
            Engine::JsonField("gemsSize", &BonusTextLook::gemsSize).Range(0.01, 10),
            Engine::JsonField("color", &BonusTextLook::color),
            Engine::JsonField("gemsColor", &BonusTextLook::gemsColor),
            Engine::JsonField("outline", &BonusTextLook::outline),
            Engine::JsonField("outlineWidth", &BonusTextLook::outlineWidth).Range(0, 0.5));
    }
};

// A finished room level: a burst of this many coins at the effects point and a rising text.
struct LevelUpLook {
    int coins = 60;
    std::string text = "Level up!";

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("coins", &LevelUpLook::coins).Range(0, 500),
                                 Engine::JsonField("text", &LevelUpLook::text));
    }
};

struct EffectsConfig {
    static constexpr std::string_view File = "config/effects.json";

    CoinEffectLook tapCoins;
    CoinEffectLook droppedCoins;
    UI::Screens::TapBurstLook tapBurst;
    UI::Screens::TapTextLook tapText;
    UI::Screens::CounterPopLook counterPop;
    BonusTextLook bonusText;
    LevelUpLook levelUp;

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("tapCoins", &EffectsConfig::tapCoins),
                                 Engine::JsonField("droppedCoins", &EffectsConfig::droppedCoins),
                                 Engine::JsonField("tapBurst", &EffectsConfig::tapBurst),
                                 Engine::JsonField("tapText", &EffectsConfig::tapText),
                                 Engine::JsonField("counterPop", &EffectsConfig::counterPop),
                                 Engine::JsonField("bonusText", &EffectsConfig::bonusText),
                                 Engine::JsonField("levelUp", &EffectsConfig::levelUp));
    }

    // The texts' colours come from the theme's palette (reward, rewardGems, rewardEdge) unless the file
    // gives its own.
    static EffectsConfig Load(const ThemePalette& palette, std::string_view file = File);
};

}  // namespace Brisko::Content
