#pragma once
// The texts and placements of the welcome-back, statistic and high-score popups (data/ui/info-popups.json),
// in canvas units of the reference layout. Missing or bad entries keep the defaults below (logged).

#include "engine/base/Math.h"
#include "engine/json/FieldTable.h"

#include <array>
#include <string>
#include <string_view>

namespace Brisko::Content {

// A cream sheet with its title and close button, either in the middle of the screen (a dialog) or rising
// from the bottom edge.
struct InfoPopupFrame {
    std::string title;
    float sheetHeight = 900;
    float titleHeight = 150;
    float padding = 36;
    bool centered = true;

    static constexpr auto JsonFields() {
        using F = InfoPopupFrame;
        return Engine::JsonTable(Engine::JsonField("title", &F::title),
                                 Engine::JsonField("sheetHeight", &F::sheetHeight).Range(200, 1920),
                                 Engine::JsonField("titleHeight", &F::titleHeight).Range(40, 600),
                                 Engine::JsonField("padding", &F::padding).Range(0, 200),
                                 Engine::JsonField("centered", &F::centered));
    }
};

struct WelcomeBackPopupLayout {
    InfoPopupFrame frame{"Welcome back!", 1120};
    std::string text = "While you were away, your room earned";
    std::string claimLabel = "Claim";
    std::string doubleLabel = "Claim x2";

    static constexpr auto JsonFields() {
        using L = WelcomeBackPopupLayout;
        return Engine::JsonTable(Engine::JsonEmbed(&L::frame), Engine::JsonField("text", &L::text),
                                 Engine::JsonField("claimLabel", &L::claimLabel),
                                 Engine::JsonField("doubleLabel", &L::doubleLabel));
    }
};

// The chart of earnings under the statistics: its tabs and texts.
struct EarningsChartLayout {
    float height = 520;
    std::string hourTab = "Last hour";
    std::string dayTab = "Last day";
    std::string hourCaption = "Coins earned per minute";
    std::string dayCaption = "Coins earned per hour";
    // The left end of the time axis; the right end is `end`.
    std::string hourStart = "1 h ago";
    std::string dayStart = "24 h ago";
    std::string end = "now";
    // Instead of the chart while there is no sample yet.
    std::string hourEmpty = "Play a minute to see your earnings here.";
    std::string dayEmpty = "Each hour you play shows up here.";

    static constexpr auto JsonFields() {
        using L = EarningsChartLayout;
        return Engine::JsonTable(
            Engine::JsonField("height", &L::height).Range(300, 900),
            Engine::JsonField("hourTab", &L::hourTab), Engine::JsonField("dayTab", &L::dayTab),
            Engine::JsonField("hourCaption", &L::hourCaption),
            Engine::JsonField("dayCaption", &L::dayCaption), Engine::JsonField("hourStart", &L::hourStart),
            Engine::JsonField("dayStart", &L::dayStart), Engine::JsonField("end", &L::end),
            Engine::JsonField("hourEmpty", &L::hourEmpty), Engine::JsonField("dayEmpty", &L::dayEmpty));
    }
};

struct StatisticPopupLayout {
    InfoPopupFrame frame{"Statistics", 1600};
    float rowHeight = 90;
    // The captions beside the six values, in the popup's order: total taps, taps this game, total play
    // time, play time this game, packages opened, reinvestments.
    std::array<std::string, 6> captions{"Taps in all games",   "Taps this game",  "Play time in all games",
                                        "Play time this game", "Packages opened", "Reinvestments"};
    std::string saveLabel = "Save and quit";
    std::string note = "Uploads your score to the leaderboard and ends the game";
    EarningsChartLayout chart;

    static constexpr auto JsonFields() {
        using L = StatisticPopupLayout;
        return Engine::JsonTable(
            Engine::JsonEmbed(&L::frame), Engine::JsonField("rowHeight", &L::rowHeight).Range(40, 300),
            Engine::JsonField("captions", &L::captions).Problem("is not a list of six texts"),
            Engine::JsonField("saveLabel", &L::saveLabel), Engine::JsonField("note", &L::note),
            Engine::JsonField("chart", &L::chart));
    }
};

struct HighScorePopupLayout {
    InfoPopupFrame frame{"High score", 1500, 150, 36, false};
    // The header row over the table, its ten rows (in a scrolled column), the player's own row pinned under
    // them when it ranks lower, then the prize pool.
    float headerHeight = 64;
    float rowHeight = 96;
    float rowSpacing = 10;
    std::array<std::string, 5> columns{"#", "Player", "Coins", "Taps", "Time"};
    // Where each column ends, as a share of the row's width (the first starts at 0, the last ends at 1).
    std::array<float, 4> columnEnds{0.12f, 0.5f, 0.67f, 0.8f};
    Engine::Color ownRowColor = Engine::Color::FromRGBA8(0xFF, 0xE8, 0xA8);

    static constexpr auto JsonFields() {
        using L = HighScorePopupLayout;
        return Engine::JsonTable(
            Engine::JsonEmbed(&L::frame), Engine::JsonField("headerHeight", &L::headerHeight).Range(20, 300),
            Engine::JsonField("rowHeight", &L::rowHeight).Range(40, 300),
            Engine::JsonField("rowSpacing", &L::rowSpacing).Range(0, 100),
            Engine::JsonField("columns", &L::columns).Problem("is not a list of five texts"),
            Engine::JsonField("columnEnds", &L::columnEnds)
                .Rule(
                    [](const std::array<float, 4>& ends) {
                        float previous = 0;
                        for (float end : ends) {
                            if (!(end > previous && end < 1)) {
                                return false;
                            }
                            previous = end;
                        }
                        return true;
                    },
                    "is not four rising shares between 0 and 1"),
            Engine::JsonField("ownRowColor", &L::ownRowColor));
    }
};

struct InfoPopupsLayout {
    static constexpr std::string_view File = "ui/info-popups.json";

    WelcomeBackPopupLayout welcomeBack;
    StatisticPopupLayout statistic;
    HighScorePopupLayout highScore;

    static constexpr auto JsonFields() {
        using L = InfoPopupsLayout;
        return Engine::JsonTable(Engine::JsonField("welcomeBack", &L::welcomeBack),
                                 Engine::JsonField("statistic", &L::statistic),
                                 Engine::JsonField("highScore", &L::highScore));
    }

    static InfoPopupsLayout Load(std::string_view file = File);
};

}  // namespace Brisko::Content
