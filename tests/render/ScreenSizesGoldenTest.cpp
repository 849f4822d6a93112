// Every screen and popup as the game shows it, room and all, on a small and a tall phone, the reference
// phone, a phone with a notch and a gesture bar, and a landscape desktop window, each compared with its
// golden. One process boots the game once per size and walks the views on the fixed clock, so the pictures
// are the same on a loaded machine. The frames are kept under <build>/artifacts/render/<size>-<view>.png.
#include "GameWindow.h"
#include "core/Wallet.h"
#include "economy/GameRandom.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "render/GoldenImage.h"
#include "ui/screens/MainMenuScreenView.h"
#include "ui/views/PopupManager.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Brisko::UI::Views::Popup;
using Brisko::UI::Views::Screen;
using Popups = Brisko::UI::Views::PopupManager<Screen, Popup>;

struct ScreenShape {
    int width;
    int height;
    int notch = 0;
    int gestureBar = 0;
    // The tall phone's frames are large on the software driver: it checks the screens and the two list
    // popups whose rows are widest, the other sizes every popup, and its goldens are kept at half size.
    bool everyPopup = true;
    int goldenScale = 1;
};

// Each block of scale x scale pixels averaged into one.
Engine::Image Shrunk(const Engine::Image& image, int scale) {
    Engine::Image out(image.Width() / scale, image.Height() / scale);
    for (int y = 0; y < out.Height(); ++y) {
        for (int x = 0; x < out.Width(); ++x) {
            int sum[4] = {0, 0, 0, 0};
            for (int dy = 0; dy < scale; ++dy) {
                const std::uint8_t* p =
                    image.Data() + (static_cast<size_t>(y * scale + dy) * image.Width() + x * scale) * 4;
                for (int i = 0; i < scale * 4; ++i) {
                    sum[i % 4] += p[i];
                }
            }
            std::uint8_t* o = out.Data() + (static_cast<size_t>(y) * out.Width() + x) * 4;
            for (int c = 0; c < 4; ++c) {
                o[c] = static_cast<std::uint8_t>((sum[c] + scale * scale / 2) / (scale * scale));
            }
        }
    }
    return out;
}

std::string SizeName(const ScreenShape& shape) {
    return fmt::format("{0}x{1}{2}", shape.width, shape.height, shape.notch > 0 ? "-notch" : "");
}

class ScreenSizesGoldenTest : public ::testing::TestWithParam<ScreenShape> {
protected:
    ScreenSizesGoldenTest() {
        Engine::DateTime::SetNowProvider([] { return Engine::DateTime(2024, 5, 17, 10, 0, 0); });
    }
    ~ScreenSizesGoldenTest() override { Engine::DateTime::SetNowProvider(nullptr); }

    // The next frame against the golden <size>-<view>.
    void Check(const std::string& view) {
        const ScreenShape shape = GetParam();
        const std::string name = SizeName(shape) + "-" + view;
        // The earning speed counts the last second of frames: fixed for the picture.
        if (gameScreen != nullptr) {
            gameScreen->TapCoinsEarningSpeedLabel()->SetText("+12.4K");
        }
        const auto image = game.Capture(name + ".png");
        ASSERT_TRUE(image) << name;
        ASSERT_EQ(image->Width(), shape.width) << name;
        ASSERT_EQ(image->Height(), shape.height) << name;
        // Edges of shapes and glyphs may land a step apart on another processor's rasteriser.
        const auto result = Engine::Testing::CompareWithGolden(
            shape.goldenScale > 1 ? Shrunk(*image, shape.goldenScale) : *image, name, 12, 0.003);
        EXPECT_TRUE(result.passed) << result.message;
    }

    Engine::LogCapture log;
    Engine::Testing::GameWindow game;
    Brisko::UI::Screens::GameScreenView* gameScreen = nullptr;
};

TEST_P(ScreenSizesGoldenTest, EveryViewMatchesItsGolden) {
    const ScreenShape shape = GetParam();
    ASSERT_TRUE(game.Open(shape.width, shape.height, shape.notch, shape.gestureBar));
    // Drones and their loot come from the game's generator.
    Brisko::Utils::GameRandom::Seed(7);
    game.runtime->Prefs()->SetInt("zorvekZVQ", 350);
    game.runtime->Prefs()->SetInt("zorvekRUXO", 40);
    game.Boot();
    Brisko::Game::Logic::Currencies::Wallet::AddTapCoins(Engine::Decimal(1240000));
    game.Steps(30);
    Check("main-menu");

    auto* menu = dynamic_cast<Brisko::UI::Screens::MainMenuScreenView*>(
        Brisko::UI::Views::ScreenNavigator<Screen>::Instance().CurrentScreenView());
    ASSERT_NE(menu, nullptr);
    menu->StartGameButton()->Press();
    game.Steps(30);
    Check("login");

    gameScreen = game.ShowGameScreen();
    ASSERT_NE(gameScreen, nullptr);
    Check("game-screen");

    std::vector<Popup> popups = {Popup::Shop, Popup::Invest};
    if (shape.everyPopup) {
        popups = {Popup::Shop,      Popup::Room,     Popup::Skins,       Popup::Level,
                  Popup::Statistic, Popup::Reinvest, Popup::WelcomeBack, Popup::Invest,
                  Popup::HScore,    Popup::Settings, Popup::Goals};
    }
    for (const Popup popup : popups) {
        Popups::Instance().CloseAllPopups();
        Popups::Instance().OpenPopup(popup, true);
        game.Steps(60);
        std::string view = Brisko::UI::Views::EnumName(popup);
        for (char& c : view) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        Check(view + "-popup");
    }
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Error), 0u);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenSizesGoldenTest,
                         ::testing::Values(ScreenShape{360, 640}, ScreenShape{540, 960},
                                           ScreenShape{540, 960, 80, 64}, ScreenShape{960, 540},
                                           ScreenShape{1440, 3200, 0, 0, false, 2}),
                         [](const auto& shape) {
                             std::string name = SizeName(shape.param);
                             std::erase(name, '-');
                             return name;
                         });

}  // namespace
