// The game screen over the room, drawn through the real window backend (SDL's offscreen driver) after a
// boot on the shipped data: the header with the balances, the footer with the eight buttons, and the whole
// room under its dusk sky between them. The whole frame is kept under
// <build>/artifacts/render/game-screen.png for a person to look at, and so are the invest, room and level
// popups opened from their buttons; the interface alone is compared with its golden.
#include "GameWindow.h"
#include "content/GameStore.h"
#include "core/LevelPivots.h"
#include "core/Wallet.h"
#include "economy/LevelItem.h"
#include "economy/LevelProgressController.h"
#include "engine/base/Log.h"
#include "engine/ui/UISystem.h"
#include "engine/world/Camera.h"
#include "render/GoldenImage.h"
#include "ui/views/PopupManager.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Brisko::UI::Views::Screen;
using Engine::Testing::Near;

TEST(GameScreenRenderTest, GameScreenOverTheRoom) {
    Engine::LogCapture log;
    Engine::Testing::GameWindow game;
    ASSERT_TRUE(game.Open());
    // The token balances as a log-in stores them.
    game.runtime->Prefs()->SetInt("zorvekZVQ", 350);
    game.runtime->Prefs()->SetInt("zorvekRUXO", 40);
    game.Boot();
    Brisko::Game::Logic::Currencies::Wallet::AddTapCoins(Engine::Decimal(1240000));
    auto* view = game.ShowGameScreen();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(Brisko::UI::Views::ScreenNavigator<Screen>::Instance().CurrentScreenView(), view);
    // The label of the speed depends on the frame timing: fixed for the picture.
    view->TapCoinsEarningSpeedLabel()->SetText("+12.4K");

    const auto image = game.Capture("game-screen.png");
    ASSERT_TRUE(image);
    ASSERT_EQ(image->Width(), 540);
    ASSERT_EQ(image->Height(), 960);

    // The bars in the theme's dark surface at the top and bottom edges; between them the room, whole, under
    // the dusk sky: the room fills the middle, and the sky shows at both sides of the free area.
    const Engine::Color bar = Engine::Color::FromRGBA8(0x3B, 0x2C, 0x57);
    EXPECT_TRUE(Near(image->GetPixel(270, 20), bar, 0.03f));
    EXPECT_TRUE(Near(image->GetPixel(270, 950), bar, 0.03f));
    const auto inRoom = [](Engine::Color c) { return !Engine::Testing::SkyLike(c); };
    EXPECT_GT(Engine::Testing::ShareOf(*image, 150, 420, 390, 620, 8, inRoom), 0.9f) << "the room is missing";
    EXPECT_GT(Engine::Testing::ShareOf(*image, 0, 220, 6, 760, 4, Engine::Testing::SkyLike), 0.9f)
        << "the room is cut off at the left";
    EXPECT_GT(Engine::Testing::ShareOf(*image, 534, 220, 540, 760, 4, Engine::Testing::SkyLike), 0.9f)
        << "the room is cut off at the right";

    // The interface alone against its golden.
    Engine::RenderList ui;
    ui.SetClearColor(Engine::Color::Black());
    Engine::UI::UISystem::Instance().Draw(ui);
    const auto drawn = game.sdl->RenderToImage(ui);
    const auto result = Engine::Testing::CompareWithGolden(*drawn, "game-screen-ui");
    EXPECT_TRUE(result.passed) << result.message;

    // The invest popup opened from its button, with its rows, kept for a person to look at.
    view->InvestButton()->Press();
    game.Steps(60);
    const auto invest = game.Capture("invest-popup.png");
    ASSERT_TRUE(invest);
    // The cream sheet covers the lower part of the screen.
    const Engine::Color sheet = Engine::Color::FromRGBA8(0xFF, 0xF3, 0xE0);
    EXPECT_TRUE(Near(invest->GetPixel(20, 900), sheet, 0.03f));

    // The room popup in its place, with the furnishings on offer.
    view->RoomButton()->Press();
    game.Steps(60);
    const auto room = game.Capture("room-popup.png");
    ASSERT_TRUE(room);
    EXPECT_TRUE(Near(room->GetPixel(20, 900), sheet, 0.03f));

    view->LevelButton()->Press();
    game.Steps(60);
    const auto level = game.Capture("level-popup.png");
    ASSERT_TRUE(level);
    EXPECT_TRUE(Near(level->GetPixel(20, 900), sheet, 0.03f));

    // Every furnishing of the first room bought and placed: the room fills up and still fits.
    Brisko::UI::Views::PopupManager<Screen, Brisko::UI::Views::Popup>::Instance().CloseAllPopups();
    using Brisko::Game::Logic::Levels::LevelItem;
    const std::vector<LevelItem*> items =
        Brisko::Game::Logic::Levels::LevelProgressController::Instance()->ProgressList();
    for (LevelItem* item : items) {
        if (!item->IsBought()) {
            item->Buy();
            item->Switch();
        }
    }
    game.Steps(60);
    const auto furnished = game.Capture("game-screen-furnished.png");
    ASSERT_TRUE(furnished);
    EXPECT_GT(Engine::Testing::ShareOf(*furnished, 0, 220, 6, 760, 4, Engine::Testing::SkyLike), 0.9f);
    EXPECT_GT(Engine::Testing::ShareOf(*furnished, 150, 420, 390, 620, 8, inRoom), 0.9f);

    // The lamp's light warms what stands around it: with the lamp taken away the same spot is cooler.
    Engine::Transform* lamps = Brisko::Game::Logic::Levels::LevelPivots::Instance()->LampsParent();
    const Engine::Transform* lampLight = lamps->Parent()->Find("Lamp Light");
    ASSERT_NE(lampLight, nullptr);
    const Engine::Vector3 at = Engine::Camera::Main()->WorldToViewportPoint(lampLight->Position());
    const int x = static_cast<int>(at.x * 540);
    const int y = static_cast<int>((1 - at.y) * 960);
    const auto warmth = [&](const Engine::Image& frame) {
        float sum = 0;
        for (int dy = -30; dy <= 30; dy += 3) {
            for (int dx = -30; dx <= 30; dx += 3) {
                const Engine::Color c =
                    frame.GetPixel(std::clamp(x + dx, 0, 539), std::clamp(y + dy, 0, 959));
                sum += c.r + c.g - c.b;
            }
        }
        return sum / (21 * 21);
    };
    for (int i = 0; i < lamps->ChildCount(); ++i) {
        lamps->GetChild(i)->GetGameObject()->SetActive(false);
    }
    game.Steps(2);
    const auto unlit = game.Capture("game-screen-lamp-away.png");
    ASSERT_TRUE(unlit);
    EXPECT_GT(warmth(*furnished), warmth(*unlit) + 0.05f);
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

// A store that cannot save: the game screen says so over the room, kept for a person to look at.
TEST(GameScreenRenderTest, GameScreenSaysWhenSavingFails) {
    Engine::LogCapture log;
    Engine::Testing::TempDir dir;
    Engine::Testing::TempDir::WriteAll(dir / "blocked", "a file where the folder should be");
    Engine::Testing::GameWindow game;
    ASSERT_TRUE(game.Open());
    game.runtime->SetPrefs(
        std::shared_ptr<Engine::PreferenceStore>(Brisko::Content::OpenGameStore(dir / "blocked" / "data")));
    game.Boot();
    auto* view = game.ShowGameScreen();
    ASSERT_NE(view, nullptr);
    Engine::UI::Text* notice = view->SaveNotice();
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->GetGameObject()->ActiveInHierarchy());
    const Engine::RectTransform* box =
        notice->GetGameObject()->Parent()->GetComponent<Engine::RectTransform>();
    EXPECT_LE(notice->BlockHeight(notice->Lines(box->GetRect().width).size()), box->GetRect().height);
    ASSERT_TRUE(game.Capture("game-screen-cannot-save.png"));
}

// A welcome-back bonus still waiting after its sheet was closed: the green button over the top of the room
// (kept as game-screen-welcome-back.png for a person to look at).
TEST(GameScreenRenderTest, WelcomeBackBonusWaitingOnTheGameScreen) {
    Engine::LogCapture log;
    Engine::Testing::GameWindow game;
    ASSERT_TRUE(game.Open());
    game.runtime->Prefs()->SetString("WelcomeBackBonusData", R"({"_tapCoinsEarning": "4900"})");
    game.Boot();
    auto* view = game.ShowGameScreen();
    ASSERT_NE(view, nullptr);
    using Popups = Brisko::UI::Views::PopupManager<Screen, Brisko::UI::Views::Popup>;
    ASSERT_TRUE(Popups::Instance().IsOpened(Brisko::UI::Views::Popup::WelcomeBack));
    Popups::Instance().CloseAllPopups();
    game.Steps(60);
    view->TapCoinsEarningSpeedLabel()->SetText("0");
    const auto image = game.Capture("game-screen-welcome-back.png");
    ASSERT_TRUE(image);
    // The button's green face under the header.
    const Engine::Color success = Engine::Color::FromRGBA8(0x34, 0xC2, 0x6A);
    EXPECT_TRUE(Near(image->GetPixel(150, 236), success, 0.12f));
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

}  // namespace
