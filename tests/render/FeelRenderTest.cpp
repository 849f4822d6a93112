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

TEST(FeelRenderTest, TapBurstOnTheRoom) {
    Engine::LogCapture log;
    FeelWindow game;
    ASSERT_TRUE(game.Open());
    game.Boot();
    auto* view = game.ShowGameScreen();
    ASSERT_NE(view, nullptr);
    for (int i = 0; i < 12; ++i) {
        game.TapOnce(TapPoints[i % 4]);
        game.Steps(4);
    }
    view->TapCoinsEarningSpeedLabel()->SetText("+12");
    const auto image = game.Capture("tap-burst.png");
    ASSERT_TRUE(image);
    const auto result = Golden(*image, "tap-burst");
    EXPECT_TRUE(result.passed) << result.message;
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

TEST(FeelRenderTest, RewardPopUpOverTheRoom) {
    Engine::LogCapture log;
    FeelWindow game;
    ASSERT_TRUE(game.Open());
    game.Boot();
    auto* view = game.ShowGameScreen();
    ASSERT_NE(view, nullptr);
    // A coin reward at the effects point and a gems reward a little above it.
    Engine::Transform* pivot = LevelPivots::Instance()->EffectsPivot();
    Engine::GameObject* above = Engine::GameObject::Create("Above", pivot);
    above->GetTransform()->SetLocalPosition({0, 1, 0});
    BonusVisualizer::Instance().LotOfCoinsReceived(pivot, "+1.2K coins");
    BonusVisualizer::Instance().GemsReceived(above->GetTransform(), 3, "Gems!");
    game.Steps(30);
    view->TapCoinsEarningSpeedLabel()->SetText("0");
    const auto image = game.Capture("bonus-popup.png");
    ASSERT_TRUE(image);
    const auto result = Golden(*image, "bonus-popup");
    EXPECT_TRUE(result.passed) << result.message;
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

// The shop with each item's own icon, against its golden; the skins and room popups with theirs are kept
// for a person to look at.
TEST(FeelRenderTest, ShopShowsEachItemsIcon) {
    Engine::LogCapture log;
    FeelWindow game;
    ASSERT_TRUE(game.Open());
    game.runtime->Prefs()->SetInt("zorvekZVQ", 350);
    game.runtime->Prefs()->SetInt("zorvekRUXO", 40);
    game.Boot();
    auto* view = game.ShowGameScreen();
    ASSERT_NE(view, nullptr);
    view->TapCoinsEarningSpeedLabel()->SetText("0");
    view->ShopButton()->Press();
    game.Steps(90);
    const auto shop = game.Capture("shop-icons.png");
    ASSERT_TRUE(shop);
    const auto result = Golden(*shop, "shop-icons");
    EXPECT_TRUE(result.passed) << result.message;
    view->SkinButton()->Press();
    game.Steps(60);
    ASSERT_TRUE(game.Capture("skins-icons.png"));
    view->InvestButton()->Press();
    game.Steps(60);
    ASSERT_TRUE(game.Capture("invest-icons.png"));
    view->RoomButton()->Press();
    game.Steps(60);
    ASSERT_TRUE(game.Capture("room-icons.png"));
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

// Three seconds of play at 60 frames a second, every sixth frame kept: taps speeding up, a coin reward, the
// fountain dying down.
TEST(FeelRenderTest, AnimatedCaptureOfPlay) {
    FeelWindow game;
    ASSERT_TRUE(game.Open());
    game.Boot();
    ASSERT_NE(game.ShowGameScreen(), nullptr);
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
