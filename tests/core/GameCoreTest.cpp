#include "GameTestSupport.h"

#include "content/ConfigReader.h"
#include "content/GameScenes.h"
#include "core/DataStorage.h"
#include "core/GameCore.h"
#include "core/GameSceneContext.h"
#include "core/Scene.h"
#include "core/SessionData.h"
#include "core/StatisticData.h"
#include "core/WalletData.h"
#include "economy/DropLootData.h"
#include "engine/assets/Assets.h"
#include "engine/scene/Scene.h"

#include <map>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Brisko::Game::Logic::Core::GameCore;
using Brisko::Game::Logic::Storage::DataStorage;
using Engine::DateTime;
using Engine::LogLevel;

namespace {

std::shared_ptr<const Content::GlobalConfig> ConfigFrom(const std::string& globalJson) {
    std::map<std::string, std::string, std::less<>> files{{"config/global.json", globalJson}};
    Engine::Assets::SetReader([files](std::string_view path) -> std::optional<std::vector<std::uint8_t>> {
        auto it = files.find(path);
        if (it == files.end()) {
            return std::nullopt;
        }
        return std::vector<std::uint8_t>(it->second.begin(), it->second.end());
    });
    auto config = Content::ConfigReader::Load().config;
    Engine::Assets::SetReader(nullptr);
    return config;
}

struct GameCoreTest : Brisko::Testing::GameTest {
    GameCoreTest() { UseGameClock(); }

    // The wall clock moves with game time from `start`.
    void UseGameClock() {
        Engine::DateTime::SetNowProvider(
            [this] { return start.AddTicks(static_cast<int64_t>(runtime->Time().time * 1e7)); });
    }
    // Boots the game as the app does: boot scene, GameCore, then the main scene at the end of the frame.
    void Boot(std::shared_ptr<const Content::GlobalConfig> config = nullptr) {
        if (!config) {
            config = std::make_shared<Content::GlobalConfig>();
        }
        Content::RegisterGameScenes(*runtime, config);
        runtime->Scenes().LoadScene(static_cast<int>(Core::Scene::Boot));
        runtime->Step(0.0);  // the boot scene is built and loaded
        runtime->Step(0.0);  // GameCore starts; the main scene loads at the end of this frame
    }
    // A run that ends without any save (a killed process); the next run starts `awaySeconds` later.
    void KillAndReopen(double awaySeconds) {
        const DateTime lastWall = DateTime::Now();
        Restart();
        start = lastWall.AddSeconds(awaySeconds);
        UseGameClock();
    }

    DateTime start{2024, 5, 17, 10, 0, 0};
};

}  // namespace

TEST_F(GameCoreTest, BootBringsUpTheServicesAndLoadsTheMainScene) {
    Boot(ConfigFrom(R"({"targetFrameRate": 30})"));
    GameCore* core = GameCore::Instance();
    ASSERT_NE(core, nullptr);
    EXPECT_EQ(runtime->GetDisplay().TargetFrameRate(), 30);
    EXPECT_EQ(core->GetGameObject()->GetComponent<Utils::RoutineRunner>(), Utils::RoutineRunner::Instance());
    EXPECT_NE(Utils::RoutineRunner::Instance(), nullptr);
    ASSERT_NE(runtime->Scenes().ActiveScene(), nullptr);
    EXPECT_EQ(runtime->Scenes().ActiveScene()->BuildIndex(), 1);
    Engine::GameObject* context = runtime->Scenes().ActiveScene()->Find("GameSceneContext");
    ASSERT_NE(context, nullptr);
    EXPECT_NE(context->GetComponent<Core::GameSceneContext>(), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Debug, "GameCore: main scene loaded"));
    // GameCore's object outlived the boot scene.
    runtime->RunFor(1.0, 0.1);
    EXPECT_EQ(GameCore::Instance(), core);
    EXPECT_EQ(&core->ShopConfig(), &core->GlobalConfig().ShopConfig());
}

// First run: nothing stored, so the previous session is the minimum date-time; the first tick stores now.
TEST_F(GameCoreTest, FirstRunHasNoPreviousSession) {
    Boot();
    EXPECT_EQ(GameCore::Instance()->LastSessionDateTime(), DateTime::MinValue);
    EXPECT_EQ(DataStorage::Get<Core::SessionData>()->SessionDateTime(), start);
    EXPECT_EQ(log.CountLevel(LogLevel::Error), 0u);
}

// Closed at 10:00, reopened at 11:30: the previous session is the last clock value saved before closing,
// for the whole run, although the clock record moves on at once.
TEST_F(GameCoreTest, LastSessionIsWhatThePreviousRunSaved) {
    Boot();
    runtime->RunFor(59.55, 0.05);  // the clock last ticked at 10:00:59, the store last saved at 10:00:58
    KillAndReopen(90 * 60);
    Boot();
    const DateTime last = GameCore::Instance()->LastSessionDateTime();
    EXPECT_GE(last, DateTime(2024, 5, 17, 10, 0, 57));
    EXPECT_LE(last, DateTime(2024, 5, 17, 10, 0, 59));
    EXPECT_EQ(DataStorage::Get<Core::SessionData>()->SessionDateTime().Hour(), 11);
    runtime->RunFor(10, 0.1);
    EXPECT_EQ(GameCore::Instance()->LastSessionDateTime(), last);
}

// The clock is stored to the second: 23:59:59.7 reads back as 23:59:59 of the same day.
TEST_F(GameCoreTest, ClockDropsFractionsOfASecond) {
    start = DateTime(2024, 12, 31, 23, 59, 59, 700);
    Boot();
    EXPECT_EQ(DataStorage::Get<Core::SessionData>()->SessionDateTime(), DateTime(2024, 12, 31, 23, 59, 59));
}

TEST_F(GameCoreTest, UnreadableSessionDateIsLoggedAndTreatedAsNone) {
    Store().SetString("SessionData", R"({"_sessionDateTime":"2024-05-17 10:00"})");
    Boot();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Unable to parse date time from string: 2024-05-17 10:00"));
    EXPECT_EQ(GameCore::Instance()->LastSessionDateTime(), DateTime::MinValue);
    EXPECT_EQ(DataStorage::Get<Core::SessionData>()->SessionDateTime(), start);
}

// The daily gem window: a reset time in the past (or unset) clears the counter and moves to now + 24 h.
TEST_F(GameCoreTest, DailyGemCounterResets) {
    struct Case {
        const char* resetText;
        int count;
        int countAfter;
        DateTime resetAfter;
    };
    const DateTime tomorrow(2024, 5, 18, 10, 0, 0);
    const Case cases[] = {
        {"", 3, 0, tomorrow},                                       // never set
        {"20240517095959", 4, 0, tomorrow},                         // just passed
        {"20240517100000", 2, 0, tomorrow},                         // due exactly now
        {"20240517100001", 5, 5, DateTime(2024, 5, 17, 10, 0, 1)},  // still running
        {"bad", 1, 0, tomorrow},
    };
    for (const Case& c : cases) {
        Restart();
        UseGameClock();
        Store().SetString("DropLootData", std::string(R"({"_gemsReceivedCount":)") + std::to_string(c.count) +
                                              R"(,"_lastGemUpdateDateTime":")" + c.resetText + R"("})");
        Boot();
        auto drops = DataStorage::Get<DropLoot::DropLootData>();
        EXPECT_EQ(drops->GemsReceivedCount(), c.countAfter) << c.resetText;
        EXPECT_EQ(drops->LastGemUpdateDateTime(), c.resetAfter) << c.resetText;
    }
}

// The window rolls: once the reset time passes during play, the next tick clears the counter again.
TEST_F(GameCoreTest, GemWindowRollsDuringPlay) {
    Boot();
    auto drops = DataStorage::Get<DropLoot::DropLootData>();
    drops->SetGemsReceivedCount(5);
    drops->SetLastGemUpdateDateTime(DateTime::Now().AddSeconds(3));
    runtime->RunFor(2.5, 0.1);
    EXPECT_EQ(drops->GemsReceivedCount(), 5);
    runtime->RunFor(1.0, 0.1);
    EXPECT_EQ(drops->GemsReceivedCount(), 0);
}

// A second GameCore removes itself (only the component); the first stays in charge and nothing starts twice.
TEST_F(GameCoreTest, SecondGameCoreRemovesItself) {
    Boot();
    runtime->Step(0.0);  // the main scene starts and its controllers start their routines
    GameCore* first = GameCore::Instance();
    const size_t routines = runtime->Routines().RunningCount();
    Engine::GameObject* other = Engine::GameObject::Create("AnotherCore");
    other->AddComponent<GameCore>(std::make_shared<Content::GlobalConfig>());
    runtime->RunFor(0.5, 0.1);
    EXPECT_EQ(GameCore::Instance(), first);
    EXPECT_EQ(other->GetComponent<GameCore>(), nullptr);
    EXPECT_TRUE(other->ActiveSelf());
    EXPECT_EQ(runtime->Routines().RunningCount(), routines);
    EXPECT_EQ(runtime->Scenes().ActiveScene()->BuildIndex(), 1);
}

// Destroying GameCore stops the saving, statistics and clock routines; it writes nothing itself.
TEST_F(GameCoreTest, TeardownStopsTheRoutines) {
    Boot();
    runtime->RunFor(2.5, 0.1);
    auto statistics = DataStorage::Get<Statistics::StatisticData>();
    const auto playTime = statistics->TotalPlayTime();
    DataStorage::Get<Currencies::WalletData>()->SetTapCoinsAmount(Engine::Decimal(5));
    Engine::GameObject::DestroyImmediate(GameCore::Instance()->GetGameObject());
    runtime->RunFor(5, 0.1);
    EXPECT_EQ(statistics->TotalPlayTime(), playTime);
    EXPECT_FALSE(Reopen()->HasKey("WalletData"));
}

// A normal quit saves what changed in the last round.
TEST_F(GameCoreTest, QuitSavesTheLastChanges) {
    Boot();
    runtime->RunFor(2.1, 0.1);
    DataStorage::Get<Currencies::WalletData>()->SetTapCoinsAmount(Engine::Decimal(5));
    GameCore::Instance()->Quit();
    EXPECT_TRUE(runtime->GetDisplay().QuitRequested());
    runtime->Run();
    EXPECT_EQ(Reopen()->GetString("WalletData"), R"({"_tapCoinsAmountStr":"5","_gemsAmountStr":""})");
}

// Without a configuration GameCore logs and runs on an empty one.
TEST_F(GameCoreTest, MissingConfigurationIsLogged) {
    Engine::GameObject* object = Engine::GameObject::Create("Core");
    auto* core = object->AddComponent<GameCore>(nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error,
                             "GameCore: no GlobalConfig assigned; running on an empty configuration"));
    EXPECT_EQ(core->GlobalConfig().TargetFrameRate(), 60);
}
