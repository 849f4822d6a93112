// Real child processes run the game and are killed with SIGKILL. A change younger than one saving round
// is lost, an older one survives, and the store is never corrupted: every record reads as a value it held
// at some saving round.

#include "content/GameScenes.h"
#include "content/GameStore.h"
#include "core/DataStorage.h"
#include "core/RoutineRunner.h"
#include "core/Scene.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "core/WalletData.h"
#include "economy/CreaturesData.h"
#include "economy/DropLootData.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/base/Log.h"
#include "engine/device/TempDir.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Brisko::Game::Logic::Storage::DataStorage;
using Engine::Testing::TempDir;

namespace {

void Report(int fd, int what) {
    ssize_t written = ::write(fd, &what, sizeof what);
    (void)written;
}

// Waits up to `timeoutMs` for the next report; -1 when none came.
int NextReport(int fd, int timeoutMs) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, timeoutMs) <= 0) {
        return -1;
    }
    int what = -1;
    return ::read(fd, &what, sizeof what) == sizeof what ? what : -1;
}

// Boots the game in this (child) process as the app does, on the store in `dir`.
std::unique_ptr<Engine::Runtime> BootGame(const std::filesystem::path& dir,
                                          Engine::HeadlessBackendOptions options) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::RuntimeOptions runtimeOptions;
    runtimeOptions.dataDir = dir;
    auto runtime =
        std::make_unique<Engine::Runtime>(runtimeOptions, std::make_unique<Engine::HeadlessBackend>(options));
    runtime->SetPrefs(std::shared_ptr<Engine::PreferenceStore>(Brisko::Content::OpenGameStore(dir)));
    Content::RegisterGameScenes(*runtime, std::make_shared<Content::GlobalConfig>());
    runtime->Scenes().LoadScene(static_cast<int>(Core::Scene::Boot));
    runtime->Step();  // the boot scene loads
    runtime->Step();  // GameCore starts: the first saving round runs now
    return runtime;
}

Engine::Routine<> TimedChangesCo(int reportFd) {
    // Just after a saving round: this change is written by the next one, 2 s later.
    co_await Engine::WaitForSeconds{0.1};
    Currencies::Wallet::AddTapCoins(Engine::Decimal(7));
    Report(reportFd, 1);
    // Just after that round: this change would be written 2 s later, but the process is killed first.
    co_await Engine::WaitForSeconds{2.0};
    DataStorage::Get<Creatures::CreaturesData>()->SetCharacterSelected(Creatures::Character::RedRaccoon);
    Report(reportFd, 2);
}

[[noreturn]] void RunTimedChild(const std::filesystem::path& dir, int reportFd) {
    ::alarm(30);  // never outlive a parent that died
    Engine::HeadlessBackendOptions options;
    options.clock = Engine::HeadlessClock::RealTime;
    auto runtime = BootGame(dir, options);
    Utils::RoutineRunner::StartRoutine(TimedChangesCo(reportFd)).Detach();
    for (;;) {
        runtime->Step();
    }
}

// Every frame: one more coin, and the other records follow the coin count, so records written in the same
// saving round agree with each other.
Engine::Routine<> ChurnCo(int reportFd) {
    auto wallet = DataStorage::Get<Currencies::WalletData>();
    auto statistics = DataStorage::Get<Statistics::StatisticData>();
    auto creatures = DataStorage::Get<Creatures::CreaturesData>();
    auto drops = DataStorage::Get<DropLoot::DropLootData>();
    Report(reportFd, 1);
    for (int frame = 1;; ++frame) {
        // Three saving rounds of eight frames have run: what they wrote is on disk.
        if (frame == 25) {
            Report(reportFd, 2);
        }
        Currencies::Wallet::AddTapCoins(Engine::Decimal(1));
        const long long coins = wallet->TapCoinsAmount().ToInt64();
        statistics->SetTotalTaps(static_cast<uint64_t>(coins));
        creatures->SetPetSelected(static_cast<Creatures::Pet>(coins % 10));
        drops->SetGemsReceivedCount(static_cast<int32_t>(coins % 1000));
        co_await Engine::NextFrame{};
    }
}

[[noreturn]] void RunChurningChild(const std::filesystem::path& dir, int reportFd) {
    ::alarm(30);
    Engine::HeadlessBackendOptions options;
    options.clock = Engine::HeadlessClock::FixedStep;
    // Eight frames per saving round, as fast as the machine goes.
    options.fixedStepSeconds = 0.25;
    auto runtime = BootGame(dir, options);
    Utils::RoutineRunner::StartRoutine(ChurnCo(reportFd)).Detach();
    for (;;) {
        runtime->Step();
        // Still a saving round every few milliseconds, without taking a whole core from the tests beside it.
        ::usleep(300);
    }
}

struct StoredState {
    long long coins = 0;
    uint64_t taps = 0;
    Creatures::Pet pet = Creatures::Pet::None;
    int32_t gems = 0;
    Creatures::Character character = Creatures::Character::DefaultRaccoon;
    size_t problems = 0;  // warnings and errors while opening and reading
};

StoredState ReadStore(const std::filesystem::path& dir) {
    Engine::LogCapture log;
    StoredState state;
    {
        Engine::Runtime runtime;
        runtime.SetPrefs(std::shared_ptr<Engine::PreferenceStore>(Brisko::Content::OpenGameStore(dir)));
        EXPECT_TRUE(runtime.Prefs()->IsPersistent());
        state.coins = DataStorage::Get<Currencies::WalletData>()->TapCoinsAmount().ToInt64();
        state.taps = DataStorage::Get<Statistics::StatisticData>()->TotalTaps();
        state.pet = DataStorage::Get<Creatures::CreaturesData>()->PetSelected();
        state.character = DataStorage::Get<Creatures::CreaturesData>()->CharacterSelected();
        state.gems = DataStorage::Get<DropLoot::DropLootData>()->GemsReceivedCount();
    }
    state.problems = log.CountLevel(Engine::LogLevel::Warning) + log.CountLevel(Engine::LogLevel::Error);
    return state;
}

struct Child {
    pid_t pid = -1;
    int readFd = -1;

    template <class F>
    static Child Start(F&& body) {
        int fds[2];
        if (::pipe(fds) != 0) {
            ADD_FAILURE() << "pipe failed";
            return {};
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(fds[0]);
            body(fds[1]);
        }
        ::close(fds[1]);
        return {pid, fds[0]};
    }
    void Kill() {
        ::kill(pid, SIGKILL);
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
        ::close(readFd);
    }
};

}  // namespace

// Changed 2.5 s before the kill: saved. Changed 0.5 s before: lost (it would have been written at the next
// round). The store opens cleanly either way.
TEST(KillTest, ChangesOlderThanARoundSurviveYoungerOnesAreLost) {
    TempDir dir;
    Child child = Child::Start([&](int fd) { RunTimedChild(dir.Path(), fd); });
    ASSERT_GT(child.pid, 0);
    EXPECT_EQ(NextReport(child.readFd, 10000), 1);
    EXPECT_EQ(NextReport(child.readFd, 10000), 2);
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    child.Kill();

    StoredState state = ReadStore(dir.Path());
    EXPECT_EQ(state.problems, 0u);
    EXPECT_EQ(state.coins, 7);
    EXPECT_EQ(state.character, Creatures::Character::DefaultRaccoon);
}

// A child that changes records every frame is killed at random moments, during start-up as well as while it
// plays. After every kill the store opens, every record reads back, and the records agree with one saving
// round; progress never goes backwards.
TEST(KillTest, RandomKillsNeverCorruptTheStore) {
    TempDir dir;
    std::mt19937 random(20240517);
    long long previousCoins = 0;
    int killsWhilePlaying = 0;
    constexpr int Kills = 200;
    for (int i = 0; i < Kills; ++i) {
        Child child = Child::Start([&](int fd) { RunChurningChild(dir.Path(), fd); });
        ASSERT_GT(child.pid, 0);
        if (i % 4 == 0) {
            // Anywhere in start-up: opening the store, loading the records, the first rounds.
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 15000));
        } else {
            if (NextReport(child.readFd, 10000) == 1) {
                ++killsWhilePlaying;
            }
            // The last child plays past a few saving rounds, so the check of progress below does not
            // depend on how fast a loaded machine runs the earlier ones.
            if (i == Kills - 1) {
                ASSERT_EQ(NextReport(child.readFd, 20000), 2);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        }
        child.Kill();

        StoredState state = ReadStore(dir.Path());
        ASSERT_EQ(state.problems, 0u) << "kill " << i;
        ASSERT_EQ(static_cast<long long>(state.taps), state.coins) << "kill " << i;
        ASSERT_EQ(static_cast<long long>(state.pet), state.coins % 10) << "kill " << i;
        ASSERT_EQ(state.gems, state.coins % 1000) << "kill " << i;
        ASSERT_GE(state.coins, previousCoins) << "kill " << i;
        previousCoins = state.coins;
    }
    EXPECT_GE(killsWhilePlaying, Kills / 2);
    // The children did make progress between kills.
    EXPECT_GT(previousCoins, 0);
}
