#pragma once
// The game screen's texts, placements and icons (data/ui/game-screen.json), in canvas units of the
// reference layout. The header (balances and rates) and the footer (the eight buttons) grow by the safe
// area's insets; the room shows through everything between them. Missing or bad entries keep the
// defaults below (logged).

#include "content/CanvasBox.h"

#include <string>
#include <string_view>
#include <vector>

namespace Brisko::Content {

// A balance in the header: an icon in a dark pill, the amount and a unit after it.
struct GameScreenBalance {
    CanvasBox box;
    std::string icon;
    std::string unit;
};

// The buttons of the footer, by what they open.
enum class GameScreenButtonKind { Room, Skins, Shop, Level, Invest, Statistic, HScore, Close };

struct GameScreenButton {
    GameScreenButtonKind kind = GameScreenButtonKind::Room;
    std::string label;
    std::string icon;
    // The red face of the closing button instead of the cream one.
    bool danger = false;
};

// The screen's own shades; everything else comes from the theme's palette.
struct GameScreenColors {
    Engine::Color pill = Engine::Color::FromRGBA8(0x22, 0x18, 0x2F);
    Engine::Color pillBorder = Engine::Color::FromRGBA8(0x4C, 0x3A, 0x6E);
    Engine::Color iconDisc = Engine::Color::FromRGBA8(0x33, 0x26, 0x4A);
    Engine::Color buttonFace = Engine::Color::FromRGBA8(0xFF, 0xF3, 0xE0);
    Engine::Color buttonEdge = Engine::Color::FromRGBA8(0xD9, 0xBA, 0x92);
    Engine::Color hintBack = Engine::Color(0x1A / 255.0f, 0x0F / 255.0f, 0x2A / 255.0f, 0.55f);
};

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

    static GameScreenLayout Load(std::string_view file = File);
};

}  // namespace Brisko::Content
