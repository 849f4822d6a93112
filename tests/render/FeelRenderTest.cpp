// How a paying touch and a reward look in the real window (SDL's offscreen driver, the game's fixed clock):
// a burst of taps on the room (coins, "+N", the balance's pop), a reward pop-up with its falling coins over
// the room, the shop with its items' icons, each against its golden; and a few seconds of play kept as a PNG
// sequence under <build>/artifacts/render/feel/ for a person to review.
#include "GameWindow.h"
#include "core/LevelPivots.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "render/GoldenImage.h"
#include "ui/BonusVisualizer.h"

#include <gtest/gtest.h>

#include <fmt/format.h>

namespace {

using Brisko::Game::Logic::Levels::LevelPivots;
using Brisko::UI::Bonuses::BonusVisualizer;

// Screen points on the room (origin bottom-left).
constexpr Engine::Vector2 TapPoints[] = {{270, 460}, {250, 430}, {300, 480}, {230, 500}};

// Particles and pop-ups are drawn with a little anti-aliasing that may differ by a level or two; a golden
// fails on a moved or missing coin, not on that.
Engine::Testing::GoldenResult Golden(const Engine::Image& image, const std::string& name) {
    return Engine::Testing::CompareWithGolden(image, name, 10, 0.004);
}

struct FeelWindow : Engine::Testing::GameWindow {
    // A press on one frame, its release on the next.
    void TapOnce(Engine::Vector2 at) {
        runtime->GetInput().PressTouch(0, at);
        Steps(1);
        runtime->GetInput().ReleaseTouch(0, at);
        Steps(1);
    }
};

// The game screen after a boot on a fresh store; each picture is compared with its golden, and no error is
// logged on the way.
class FeelRenderTest : public ::testing::Test {
protected:
    void Show(int zvq = 0, int ruxo = 0) {
        ASSERT_TRUE(game.Open());
        game.runtime->Prefs()->SetInt("zorvekZVQ", zvq);
        game.runtime->Prefs()->SetInt("zorvekRUXO", ruxo);
        game.Boot();
        view = game.ShowGameScreen();
        ASSERT_NE(view, nullptr);
    }
    void ExpectGolden(const std::string& name) {
        const auto image = game.Capture(name + ".png");
        ASSERT_TRUE(image);
        const auto result = Golden(*image, name);
        EXPECT_TRUE(result.passed) << result.message;
    }
    void TearDown() override { EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u); }

    Engine::LogCapture log;
    FeelWindow game;
    Brisko::UI::Screens::GameScreenView* view = nullptr;
};

TEST_F(FeelRenderTest, TapBurstOnTheRoom) {
    ASSERT_NO_FATAL_FAILURE(Show());
    for (int i = 0; i < 12; ++i) {
        game.TapOnce(TapPoints[i % 4]);
        game.Steps(4);
    }
    view->TapCoinsEarningSpeedLabel()->SetText("+12");
    ExpectGolden("tap-burst");
}

TEST_F(FeelRenderTest, RewardPopUpOverTheRoom) {
    ASSERT_NO_FATAL_FAILURE(Show());
    // A coin reward at the effects point and a gems reward a little above it.
    Engine::Transform* pivot = LevelPivots::Instance()->EffectsPivot();
    Engine::GameObject* above = Engine::GameObject::Create("Above", pivot);
    above->GetTransform()->SetLocalPosition({0, 1, 0});
    BonusVisualizer::Instance().LotOfCoinsReceived(pivot, "+1.2K coins");
    BonusVisualizer::Instance().GemsReceived(above->GetTransform(), 3, "Gems!");
    game.Steps(30);
    view->TapCoinsEarningSpeedLabel()->SetText("0");
    ExpectGolden("bonus-popup");
}

// The shop with each item's own icon, against its golden; the skins, invest and room popups with theirs are
// kept for a person to look at.
TEST_F(FeelRenderTest, ShopShowsEachItemsIcon) {
    ASSERT_NO_FATAL_FAILURE(Show(350, 40));
    view->TapCoinsEarningSpeedLabel()->SetText("0");
    view->ShopButton()->Press();
    game.Steps(90);
    ExpectGolden("shop-icons");
    view->SkinButton()->Press();
    game.Steps(60);
    ASSERT_TRUE(game.Capture("skins-icons.png"));
    view->InvestButton()->Press();
    game.Steps(60);
    ASSERT_TRUE(game.Capture("invest-icons.png"));
    view->RoomButton()->Press();
    game.Steps(60);
    ASSERT_TRUE(game.Capture("room-icons.png"));
}

// Three seconds of play at 60 frames a second, every sixth frame kept: taps speeding up, a coin reward, the
// fountain dying down.
TEST_F(FeelRenderTest, AnimatedCaptureOfPlay) {
    ASSERT_NO_FATAL_FAILURE(Show());
    const auto dir = Engine::Testing::ArtifactsDir() / "feel";
    std::filesystem::create_directories(dir);
    int kept = 0;
    for (int frame = 0; frame < 180; ++frame) {
        const int every = frame < 60 ? 12 : 4;
        if (frame < 120 && frame % every == 0) {
            game.runtime->GetInput().PressTouch(0, TapPoints[(frame / every) % 4]);
        } else if (frame < 120 && frame % every == 1) {
            game.runtime->GetInput().ReleaseTouch(0, TapPoints[(frame / every) % 4]);
        }
        if (frame == 90) {
            BonusVisualizer::Instance().CoinsReceived(LevelPivots::Instance()->EffectsPivot(), "+250 coins");
        }
        if (frame % 6 == 0) {
            const auto image = game.Capture(fmt::format("feel/frame-{0:03}.png", kept++));
            ASSERT_TRUE(image);
        } else {
            game.Steps(1);
        }
    }
    EXPECT_TRUE(std::filesystem::exists(dir / "frame-029.png"));
}

}  // namespace
