// The shop and skins popups drawn through the real window backend (SDL's offscreen driver) after a boot on
// the shipped data, opened from the game screen's buttons. The frames are kept under
// <build>/artifacts/render/ (shop-popup.png, skins-popup.png) for a person to look at.
#include "GameWindow.h"
#include "core/Wallet.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

namespace {

using Engine::Testing::Near;

TEST(ShopPopupsRenderTest, ShopAndSkinsPopupsOverTheGameScreen) {
    Engine::LogCapture log;
    Engine::Testing::GameWindow game;
    ASSERT_TRUE(game.Open());
    // Enough ZVQ for some boosts, not for all.
    game.runtime->Prefs()->SetInt("zorvekZVQ", 350);
    game.runtime->Prefs()->SetInt("zorvekRUXO", 40);
    game.Boot();
    Brisko::Game::Logic::Currencies::Wallet::AddTapCoins(Engine::Decimal(500));
    auto* view = game.ShowGameScreen();
    ASSERT_NE(view, nullptr);
    // The cream sheet covers the lower part of the screen.
    const Engine::Color sheet = Engine::Color::FromRGBA8(0xFF, 0xF3, 0xE0);

    view->ShopButton()->Press();
    game.Steps(90);
    const auto shop = game.Capture("shop-popup.png");
    ASSERT_TRUE(shop);
    EXPECT_TRUE(Near(shop->GetPixel(20, 900), sheet, 0.03f));

    view->SkinButton()->Press();
    game.Steps(60);
    const auto skins = game.Capture("skins-popup.png");
    ASSERT_TRUE(skins);
    EXPECT_TRUE(Near(skins->GetPixel(20, 900), sheet, 0.03f));
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

}  // namespace
