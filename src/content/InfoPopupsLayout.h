#pragma once
// The texts and placements of the welcome-back, statistic and high-score popups (data/ui/info-popups.json),
// in canvas units of the reference layout. Missing or bad entries keep the defaults below (logged).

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
};

struct WelcomeBackPopupLayout {
    InfoPopupFrame frame{"Welcome back!", 1120};
    std::string text = "While you were away, your room earned";
    std::string claimLabel = "Claim";
    std::string doubleLabel = "Claim x2";
};

struct StatisticPopupLayout {
    InfoPopupFrame frame{"Statistics", 1180};
    float rowHeight = 110;
    // The captions beside the six values, in the popup's order: total taps, taps this game, total play
    // time, play time this game, packages opened, reinvestments.
    std::array<std::string, 6> captions{"Taps in all games",   "Taps this game",  "Play time in all games",
                                        "Play time this game", "Packages opened", "Reinvestments"};
    std::string saveLabel = "Save and quit";
    std::string note = "Uploads your score to the leaderboard and ends the game";
};

struct HighScorePopupLayout {
    InfoPopupFrame frame{"High score", 1500, 150, 36, false};
    // Ten ranking rows, then the prize pool.
    float rowHeight = 100;
};

struct InfoPopupsLayout {
    static constexpr std::string_view File = "ui/info-popups.json";

    WelcomeBackPopupLayout welcomeBack;
    StatisticPopupLayout statistic;
    HighScorePopupLayout highScore;

    static InfoPopupsLayout Load(std::string_view file = File);
};

}  // namespace Brisko::Content
