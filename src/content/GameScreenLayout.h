#pragma once
// The game screen's texts, placements and icons (data/ui/game-screen.json), in canvas units of the
// reference layout. The header (balances and rates) and the footer (the eight buttons) grow by the safe
// area's insets; the room shows through everything between them. Missing or bad entries keep the
// defaults below (logged).

#include "content/CanvasBox.h"
#include "engine/base/EnumNames.h"

#include <string>
#include <string_view>
#include <vector>

namespace Brisko::Content {

// A balance in the header: an icon in a dark pill, the amount and a unit after it.
struct GameScreenBalance {
    CanvasBox box;
    std::string icon;
    std::string unit;

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonEmbed(&GameScreenBalance::box),
                                 Engine::JsonField("icon", &GameScreenBalance::icon),
                                 Engine::JsonField("unit", &GameScreenBalance::unit));
    }
};

// The buttons of the footer, by what they open.
enum class GameScreenButtonKind { Room, Skins, Shop, Level, Invest, Statistic, HScore, Close };

// The names the file uses for what a button opens.
constexpr auto EnumNamesOf(GameScreenButtonKind) {
    using K = GameScreenButtonKind;
    return Engine::MakeEnumNames<K>("", {{K::Room, "Room"},
                                         {K::Skins, "Skins"},
                                         {K::Shop, "Shop"},
                                         {K::Level, "Level"},
                                         {K::Invest, "Invest"},
                                         {K::Statistic, "Statistic"},
                                         {K::HScore, "HScore"},
                                         {K::Close, "Close"}});
}

struct GameScreenButton {
    GameScreenButtonKind kind = GameScreenButtonKind::Room;
    std::string label;
    std::string icon;
    // The red face of the closing button instead of the cream one.
    bool danger = false;

    // Besides "opens", which the list reads itself.
    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("label", &GameScreenButton::label),
                                 Engine::JsonField("icon", &GameScreenButton::icon),
                                 Engine::JsonField("danger", &GameScreenButton::danger));
    }
};

// The screen's own shades; everything else comes from the theme's palette.
struct GameScreenColors {
    Engine::Color pill = Engine::Color::FromRGBA8(0x22, 0x18, 0x2F);
    Engine::Color pillBorder = Engine::Color::FromRGBA8(0x4C, 0x3A, 0x6E);
    Engine::Color iconDisc = Engine::Color::FromRGBA8(0x33, 0x26, 0x4A);
    Engine::Color buttonFace = Engine::Color::FromRGBA8(0xFF, 0xF3, 0xE0);
    Engine::Color buttonEdge = Engine::Color::FromRGBA8(0xD9, 0xBA, 0x92);
    Engine::Color hintBack = Engine::Color(0x1A / 255.0f, 0x0F / 255.0f, 0x2A / 255.0f, 0.55f);

    static constexpr auto JsonFields() {
        using C = GameScreenColors;
        return Engine::JsonTable(
            Engine::JsonField("pill", &C::pill), Engine::JsonField("pillBorder", &C::pillBorder),
            Engine::JsonField("iconDisc", &C::iconDisc), Engine::JsonField("buttonFace", &C::buttonFace),
            Engine::JsonField("buttonEdge", &C::buttonEdge), Engine::JsonField("hintBack", &C::hintBack));
    }
};

// Reads the footer's list of buttons (GameScreenLayout.cpp): what each opens, once each, and every kind
// opened.

struct GameScreenButtonsJson;

struct GameScreenLayout {
    static constexpr std::string_view File = "ui/game-screen.json";

    GameScreenColors colors;
    // Heights without the insets.
    float headerHeight = 372;
    float footerHeight = 264;
    GameScreenBalance coins{{{0, 1}, {0, 1}, {36, -136}, {320, 96}}, "coin", ""};
    GameScreenBalance gems{{{0.5f, 1}, {0.5f, 1}, {0, -136}, {320, 96}}, "zvq", "ZVQ"};
    GameScreenBalance gemsRuxo{{{1, 1}, {1, 1}, {-36, -136}, {320, 96}}, "ruxo", "RUXO"};
    // The taps per second, its caption, and the earning speed below them.
    CanvasBox tapsPerSecond{{0.5f, 1}, {0.5f, 1}, {0, -244}, {700, 40}};
    std::string tapsPerSecondCaption = "taps per second";
    CanvasBox earningSpeed{{0.5f, 1}, {0.5f, 1}, {0, -288}, {700, 70}};
    std::string earningSpeedIcon = "coin";
    // The notice that saving fails, above the hint.
    CanvasBox saveNotice{{0.5f, 0}, {0.5f, 0}, {0, 136}, {960, 110}};
    // The hint over the lower part of the room.
    CanvasBox hint{{0.5f, 0}, {0.5f, 0}, {0, 60}, {560, 56}};
    std::string hintText = "Tap the house to earn coins";
    // The button over the top of the room while a welcome-back bonus waits; {0} is the amount.
    CanvasBox welcomeBack{{0.5f, 1}, {0.5f, 1}, {0, -28}, {640, 104}};
    std::string welcomeBackText = "Welcome-back bonus +{0}";
    // Round buttons, spread evenly over the footer's width.
    float buttonSize = 108;
    float buttonTop = 36;
    std::vector<GameScreenButton> buttons{
        {GameScreenButtonKind::Room, "Room", "room", false},
        {GameScreenButtonKind::Skins, "Skins", "skins", false},
        {GameScreenButtonKind::Shop, "Shop", "shop", false},
        {GameScreenButtonKind::Level, "Level", "level", false},
        {GameScreenButtonKind::Invest, "Invest", "invest", false},
        {GameScreenButtonKind::Statistic, "Statistic", "statistic", false},
        {GameScreenButtonKind::HScore, "High score", "hscore", false},
        {GameScreenButtonKind::Close, "Close", "close", true},
    };

    static constexpr auto JsonFields() {
        using L = GameScreenLayout;
        using Engine::JsonField;
        using Engine::JsonGroup;
        return Engine::JsonTable(
            JsonField("colors", &L::colors),
            JsonGroup("header", JsonField("height", &L::headerHeight).Range(0, 1920)),
            JsonGroup("footer", JsonField("height", &L::footerHeight).Range(0, 1920)),
            JsonField("coins", &L::coins), JsonField("gems", &L::gems), JsonField("gemsRuxo", &L::gemsRuxo),
            JsonGroup("tapsPerSecond", Engine::JsonEmbed(&L::tapsPerSecond),
                      JsonField("caption", &L::tapsPerSecondCaption)),
            JsonGroup("earningSpeed", Engine::JsonEmbed(&L::earningSpeed),
                      JsonField("icon", &L::earningSpeedIcon)),
            JsonField("saveNotice", &L::saveNotice),
            JsonGroup("hint", Engine::JsonEmbed(&L::hint), JsonField("text", &L::hintText)),
            JsonGroup("welcomeBack", Engine::JsonEmbed(&L::welcomeBack),
                      JsonField("text", &L::welcomeBackText)),
            JsonGroup("buttons", JsonField("size", &L::buttonSize).Range(40, 400),
                      JsonField("top", &L::buttonTop).Range(0, 400),
                      JsonField<GameScreenButtonsJson>("items", &L::buttons)
                          .Problem("expected a list of buttons; using the built-in ones")));
    }

    static GameScreenLayout Load(std::string_view file = File);
};

}  // namespace Brisko::Content
