// The windowed game in-process on SDL's offscreen driver: it boots the real scenes into the window, and a
// closed window or a trip to the background leaves every change in the store.

#include "app/WindowedSession.h"

#include "content/GameStore.h"
#include "core/DataStorage.h"
#include "core/Scene.h"
#include "core/Wallet.h"
#include "core/WalletData.h"
#include "engine/base/Log.h"
#include "engine/device/TempDir.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/Scene.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <optional>
#include <sstream>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Engine::Testing::TempDir;

namespace {

App::WindowedOptions Offscreen(const std::filesystem::path& dir) {
    App::WindowedOptions options;
    options.dataDir = dir;
    options.backend.offscreen = true;
    options.backend.audio = false;
    options.backend.dataRoot = std::string(BRISKO_SOURCE_DIR) + "/data";
    return options;
}

// The wallet record as the next run would read it from the file.
std::optional<std::string> StoredWallet(const std::filesystem::path& dir) {
    std::unique_ptr<Engine::PreferenceStore> store = Brisko::Content::OpenGameStore(dir);
    return store->GetString("WalletData");
}

void Push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

bool MainSceneActive() {
    Engine::Scene* active = Engine::Runtime::Current().Scenes().ActiveScene();
    return active != nullptr && active->BuildIndex() == static_cast<int>(Core::Scene::Main);
}

class WindowedSessionTest : public ::testing::Test {
protected:
    TempDir dir;
    std::ostringstream out;
    Engine::LogCapture log;
};

TEST_F(WindowedSessionTest, BootsTheGameScenesIntoTheWindowAndSavesOnQuit) {
    App::WindowedOptions options = Offscreen(dir.Path());
    options.backend.maxFrames = 20;
    App::WindowedSession session(options, out);
    ASSERT_TRUE(session.Open());
    EXPECT_EQ(session.Backend().DrawableWidth(), 540);
    EXPECT_EQ(session.Backend().DrawableHeight(), 960);

    EXPECT_EQ(session.Run(), 0);
    EXPECT_TRUE(session.MainSceneSeen());
    EXPECT_EQ(session.GetRuntime().Time().frameCount, 20);
    const std::string text = out.str();
    EXPECT_NE(text.find("startup: main menu presented"), std::string::npos) << text;
    EXPECT_NE(text.find("main scene: loaded"), std::string::npos) << text;
    EXPECT_NE(text.find("data folder: " + dir.Path().string()), std::string::npos) << text;
    // The session clock ticked and the quit wrote it, with the log beside the store.
    std::unique_ptr<Engine::PreferenceStore> store = Brisko::Content::OpenGameStore(dir.Path());
    EXPECT_TRUE(store->HasKey("SessionData"));
    EXPECT_TRUE(store->HasKey("StatisticData"));
    EXPECT_TRUE(std::filesystem::exists(dir.Path() / "brisko.log"));
}

// Changes made right after a saving round would wait 2 s for the next one; the background and the closed
// window must not wait.
Engine::Routine<> ChangeThenCo(Uint32 event, std::optional<std::string>& before,
                               std::optional<std::string>& after, const std::filesystem::path& dir) {
    co_await Engine::WaitUntil{[] { return MainSceneActive(); }};
    co_await Engine::NextFrame{};
    Currencies::Wallet::AddTapCoins(Engine::Decimal(42));
    before = StoredWallet(dir);
    Push(event);
    co_await Engine::NextFrame{};
    after = StoredWallet(dir);
    if (event != SDL_QUIT) {
        Push(SDL_QUIT);
    }
}

TEST_F(WindowedSessionTest, GoingToTheBackgroundSavesAtOnce) {
    App::WindowedSession session(Offscreen(dir.Path()), out);
    ASSERT_TRUE(session.Open());
    std::optional<std::string> before, after;
    session.GetRuntime()
        .Routines()
        .Start(ChangeThenCo(SDL_APP_WILLENTERBACKGROUND, before, after, dir.Path()))
        .Detach();
    EXPECT_EQ(session.Run(), 0);

    EXPECT_EQ(before.value_or("").find("\"42\""), std::string::npos) << before.value_or("(absent)");
    ASSERT_TRUE(after.has_value());
    EXPECT_NE(after->find("\"42\""), std::string::npos) << *after;
}

TEST_F(WindowedSessionTest, ClosingTheWindowSavesEverything) {
    App::WindowedSession session(Offscreen(dir.Path()), out);
    ASSERT_TRUE(session.Open());
    std::optional<std::string> before, after;
    session.GetRuntime().Routines().Start(ChangeThenCo(SDL_QUIT, before, after, dir.Path())).Detach();
    EXPECT_EQ(session.Run(), 0);

    EXPECT_EQ(before.value_or("").find("\"42\""), std::string::npos) << before.value_or("(absent)");
    const std::optional<std::string> stored = StoredWallet(dir.Path());
    ASSERT_TRUE(stored.has_value());
    EXPECT_NE(stored->find("\"42\""), std::string::npos) << *stored;
}

}  // namespace
