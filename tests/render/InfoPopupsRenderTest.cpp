// The welcome-back, statistic and high-score popups over the game screen, drawn through the real window
// backend (SDL's offscreen driver) after a boot on the shipped data. Each frame is kept under
// <build>/artifacts/render/ for a person to look at.
#include "GameWindow.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace {

using Engine::Testing::Near;

TEST(InfoPopupsRenderTest, WelcomeBackStatisticAndHighScorePopups) {
    Engine::LogCapture log;
    Engine::Testing::GameWindow game;
    ASSERT_TRUE(game.Open());
    game.Boot();
    auto* view = game.ShowGameScreen();
    ASSERT_NE(view, nullptr);
    const Engine::Color sheet = Engine::Color::FromRGBA8(0xFF, 0xF3, 0xE0);

    struct Shot {
        const char* file;
        std::function<void()> open;
        // A point of the sheet, clear of its widgets.
        int x;
        int y;
    };
    const std::vector<Shot> shots = {
        {"welcome-back-popup.png", [] { Brisko::UI::Views::UIMediator::Instance()->OpenWelcomeBackPopup(); },
         20, 480},
        {"statistic-popup.png", [view] { view->StatisticButton()->Press(); }, 20, 480},
        {"high-score-popup.png", [view] { view->HscoreButton()->Press(); }, 20, 900},
    };
    for (const Shot& shot : shots) {
        shot.open();
        game.Steps(60);
        const auto image = game.Capture(shot.file);
        ASSERT_TRUE(image) << shot.file;
        EXPECT_TRUE(Near(image->GetPixel(shot.x, shot.y), sheet, 0.03f)) << shot.file;
    }
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

}  // namespace
