// Real child processes play the game on the shipped data and are killed with SIGKILL right inside each
// player action that changes several records: at every write and sync the store makes while the action runs
// and lock (counted by a file layer under SQLite), and right after the action returns. After every kill the
// store opens cleanly and holds the whole action or none of it, and no kill gives coins back.

#include "content/ConfigReader.h"
#include "content/GameStore.h"
#include "content/HeadlessGame.h"
#include "content/Look.h"
#include "content/ProgressTransfer.h"
#include "core/DataStorage.h"
#include "core/StatisticData.h"
#include "core/Wallet.h"
#include "core/WalletData.h"
#include "economy/DropLootController.h"
#include "economy/GameRandom.h"
#include "economy/GoalsController.h"
#include "economy/LevelItem.h"
#include "economy/LevelProgressController.h"
#include "economy/PassiveEarningController.h"
#include "economy/ReinvestmentController.h"
#include "economy/WelcomeBackBonusController.h"
#include "engine/assets/Assets.h"
#include "engine/base/DateTime.h"
#include "engine/base/Log.h"
#include "engine/device/TempDir.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "online/PendingPurchase.h"
#include "online/RoundReset.h"
#include "online/ShopController.h"
#include "ui/popups/RoomCell.h"
#include "ui/popups/RoomPopupView.h"
#include "ui/popups/SkinCell.h"
#include "ui/popups/SkinsPopupView.h"
#include "ui/screens/GameScreenView.h"
#include "ui/views/PopupManager.h"
#include "ui/views/ScreenNavigator.h"
#include "ui/views/UIMediator.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <thread>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Engine::Decimal;
using Storage::DataStorage;

namespace {

// ---- Kill points: a file layer over SQLite's own that counts the steps the main thread takes on the store's
// files once armed (writes, syncs, truncations, file and shared-memory locks and unlocks), and kills the
// process with SIGKILL at the chosen one, before it happens.

struct KillSwitch {
    sqlite3_vfs* base = nullptr;
    std::thread::id mainThread;
    bool armed = false;
    int count = 0;
    int target = 0;  // 0: count only
};
KillSwitch g_kill;

void Tick() {
    if (g_kill.armed && std::this_thread::get_id() == g_kill.mainThread && ++g_kill.count == g_kill.target) {
        ::raise(SIGKILL);
    }
}

struct CountedFile {
    sqlite3_file base;
    sqlite3_file* real;
};

sqlite3_file* Real(sqlite3_file* file) {
    return reinterpret_cast<CountedFile*>(file)->real;
}

int Close(sqlite3_file* f) {
    return Real(f)->pMethods->xClose(Real(f));
}
int Read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), buffer, amount, offset);
}
int Write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
    Tick();
    return Real(f)->pMethods->xWrite(Real(f), buffer, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    Tick();
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    Tick();
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    Tick();
    return Real(f)->pMethods->xLock(Real(f), level);
}
int Unlock(sqlite3_file* f, int level) {
    Tick();
    return Real(f)->pMethods->xUnlock(Real(f), level);
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}
int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return Real(f)->pMethods->xShmMap(Real(f), region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
    Tick();
    return Real(f)->pMethods->xShmLock(Real(f), offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
    Real(f)->pMethods->xShmBarrier(Real(f));
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
    return Real(f)->pMethods->xShmUnmap(Real(f), deleteFlag);
}
// No memory-mapped reads: every page then goes through xRead, and the counts stay the same run to run.
int Fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
    *out = nullptr;
    return SQLITE_OK;
}
int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
    return Real(f)->pMethods->xUnfetch(Real(f), offset, page);
}

const sqlite3_io_methods CountedMethods = {
    3,
    Close,
    Read,
    Write,
    Truncate,
    Sync,
    FileSize,
    Lock,
    Unlock,
    CheckReservedLock,
    FileControl,
    SectorSize,
    DeviceCharacteristics,
    ShmMap,
    ShmLock,
    ShmBarrier,
    ShmUnmap,
    Fetch,
    Unfetch,
};

int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    auto* counted = reinterpret_cast<CountedFile*>(file);
    counted->real = reinterpret_cast<sqlite3_file*>(counted + 1);
    const int rc = g_kill.base->xOpen(g_kill.base, name, counted->real, flags, outFlags);
    // SQLite calls xClose only on a file whose methods are set.
    counted->base.pMethods = counted->real->pMethods != nullptr ? &CountedMethods : nullptr;
    (void)vfs;
    return rc;
}

// Installed as the default file layer of this (child) process, before any store opens.
void InstallKillSwitch() {
    static sqlite3_vfs vfs;
    g_kill.base = sqlite3_vfs_find(nullptr);
    g_kill.mainThread = std::this_thread::get_id();
    vfs = *g_kill.base;
    vfs.zName = "killswitch";
    vfs.szOsFile = static_cast<int>(sizeof(CountedFile)) + g_kill.base->szOsFile;
    vfs.xOpen = Open;
    sqlite3_vfs_register(&vfs, 1);
}

// ---- The actions, each as the player's interface or the game's own flow starts it.

// The shipped configuration, read once by the test; the children inherit it.
Content::ConfigLoadResult g_loaded;

const Content::GlobalConfig& Config() {
    return *g_loaded.config;
}

using Popups = UI::Views::PopupManager<UI::Views::Screen, UI::Views::Popup>;

UI::Screens::GameScreenView* GameScreen() {
    return dynamic_cast<UI::Screens::GameScreenView*>(
        UI::Views::ScreenNavigator<UI::Views::Screen>::Instance().RegisteredScreen(UI::Views::Screen::Game));
}

struct ActionCase {
    const char* name;
    // Runs before the action, and is committed before it (opening a popup, a purchase awaiting its item);
    // false when the action cannot be made in this state.
    std::function<bool()> prepare;
    std::function<void()> run;
    // The action pays with tap coins.
    bool spends = false;
};

// What `prepare` chose and `run` uses.
Engine::UI::Button* g_chosen = nullptr;
const PassiveEarning::InvestmentItem* g_investment = nullptr;
std::string g_goal;
std::string g_code;

template <class View>
bool ChooseCell(Engine::UI::Button* opener, UI::Views::Popup popup, UI::Cells::BuySwitchCellState state) {
    opener->Press();
    Engine::Runtime::Current().RunFor(1, 0.1);
    auto* view = dynamic_cast<View*>(Popups::Instance().RegisteredPopup(popup));
    if (view == nullptr) {
        return false;
    }
    for (auto* cell : view->Cells()) {
        if (cell->State() == state && cell->GetParts().button->Interactable()) {
            g_chosen = cell->GetParts().button.Get();
            return true;
        }
    }
    return false;
}

const std::vector<ActionCase>& Actions() {
    using State = UI::Cells::BuySwitchCellState;
    using UI::Views::Popup;
    static const std::vector<ActionCase> actions = {
        {"buy an investment level",
         [] {
             auto& passive = PassiveEarning::PassiveEarningController::Instance();
             for (const auto& item : Config().PassiveEarningSettings().InvestmentsConfig().ItemsData()) {
                 if (item && passive.CanBuyNextLevel(*item)) {
                     g_investment = item.get();
                     return true;
                 }
             }
             return false;
         },
         [] { PassiveEarning::PassiveEarningController::Instance().Buy(*g_investment); }, true},
        {"buy a furnishing",
         [] {
             return ChooseCell<UI::Popups::RoomPopupView>(GameScreen()->RoomButton(), Popup::Room,
                                                          State::Buy);
         },
         [] { g_chosen->Press(); }, true},
        {"place a furnishing",
         [] {
             return ChooseCell<UI::Popups::RoomPopupView>(GameScreen()->RoomButton(), Popup::Room,
                                                          State::Switch);
         },
         [] { g_chosen->Press(); }},
        {"buy a character",
         [] {
             return ChooseCell<UI::Popups::SkinsPopupView>(GameScreen()->SkinButton(), Popup::Skins,
                                                           State::Buy);
         },
         [] { g_chosen->Press(); }, true},
        {"apply a paid shop item",
         [] {
             const auto& items = Config().ShopConfig().ItemsData();
             if (items.empty() || !items.front()) {
                 return false;
             }
             Shop::PendingPurchase{std::string(64, 'a'), items.front()->Key(),
                                   Shop::PendingPurchase::Stage::Confirmed}
                 .Save();
             return true;
         },
         // As the next start resumes a purchase that was paid and confirmed.
         [] { Shop::ShopController::Instance().Initialize(Config().ShopConfig()); }},
        {"claim the welcome-back bonus",
         [] { return WelcomeBack::WelcomeBackBonusController::Instance().IsAvailable(); },
         [] { WelcomeBack::WelcomeBackBonusController::Instance().ReceiveEarnings(); }},
        {"open a drone's package",
         [] {
             Utils::GameRandom::Seed(7);
             return true;
         },
         [] {
             Engine::GameObject* pivot = Engine::GameObject::Create("Pivot");
             DropLoot::DropLootController::Instance().ReceiveLoot(pivot->GetTransform());
         }},
        {"claim a goal",
         [] {
             Storage::DataStorage::Get<Statistics::StatisticData>()->SetTotalTaps(100000);
             for (const auto& goal : Goals::GoalsController::Instance().Config().goals) {
                 if (Goals::GoalsController::Instance().IsReady(goal)) {
                     g_goal = goal.id;
                     return true;
                 }
             }
             return false;
         },
         [] { Goals::GoalsController::Instance().Claim(g_goal); }},
        {"import a progress code",
         [] {
             // The code holds the progress of now; what the store holds when it is imported has more.
             g_code = Content::ProgressTransfer::Export();
             Storage::DataStorage::Get<Statistics::StatisticData>()->SetTotalTaps(123456);
             Currencies::Wallet::AddTapCoins(Decimal(1000));
             return true;
         },
         [] { Content::ProgressTransfer::Import(g_code); }},
        {"reinvest", [] { return true; },
         [] { Reinvestment::ReinvestmentController::Instance().Reinvest(); }},
        {"start a new round", [] { return true; }, [] { Online::RoundReset::Run(); }},
    };
    return actions;
}

// ---- Children and what they leave behind.

constexpr int NotReady = -1;

void Report(int fd, int value) {
    ssize_t written = ::write(fd, &value, sizeof value);
    (void)written;
}

// Boots the game on the store in `dir` at wall time `start`, prepares the action and commits, then makes it
// with the kill switch armed. killAt 0: killed right before the action; n > 0: killed at the n-th step the
// store takes, or right after the action when it takes fewer; -1: the reference, which counts the steps,
// lets a saving round run after the action, reports the count and is killed then.
[[noreturn]] void RunChild(const std::filesystem::path& dir, const ActionCase& action, int killAt,
                           Engine::DateTime start, int reportFd) {
    ::alarm(60);  // never outlive a test that died
    InstallKillSwitch();
    Engine::Log::SetConsoleEnabled(false);
    Engine::DateTime::SetNowProvider([start] {
        return start.AddTicks(static_cast<int64_t>(Engine::Runtime::Current().Time().time * 1e7));
    });
    Engine::RuntimeOptions options;
    options.dataDir = dir;
    Engine::Runtime runtime(options);
    runtime.SetPrefs(std::shared_ptr<Engine::PreferenceStore>(Content::OpenGameStore(dir)));
    for (const auto& [name, look] : g_loaded.looks) {
        Content::LookLibrary::Set(name, look);
    }
    Content::HeadlessGame::Boot(runtime, g_loaded.config, Content::HeadlessGame::Interface::Shown);
    UI::Views::UIMediator::Instance()->ShowGameScreen();
    runtime.RunFor(1, 0.1);
    if (!action.prepare()) {
        Report(reportFd, NotReady);
        ::_exit(0);
    }
    DataStorage::SaveData();
    if (killAt == 0) {
        Report(reportFd, 0);
        ::raise(SIGKILL);
    }
    g_kill.target = std::max(killAt, 0);
    g_kill.armed = true;
    action.run();
    g_kill.armed = false;
    if (killAt < 0) {
        DataStorage::SaveData();
        Report(reportFd, g_kill.count);
    }
    ::raise(SIGKILL);
    ::_exit(1);
}

struct ChildRun {
    int report = NotReady;  // what the child reported; NotReady when it reported nothing
    bool killed = false;
};

ChildRun RunAction(const std::filesystem::path& dir, const ActionCase& action, int killAt,
                   Engine::DateTime start) {
    int fds[2];
    if (::pipe2(fds, O_CLOEXEC) != 0) {
        ADD_FAILURE() << "pipe failed";
        return {};
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        RunChild(dir, action, killAt, start, fds[1]);
    }
    ::close(fds[1]);
    ChildRun run;
    int value = 0;
    if (::read(fds[0], &value, sizeof value) == static_cast<ssize_t>(sizeof value)) {
        run.report = value;
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    run.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    return run;
}

using StoredState = std::map<std::string, std::string>;

// Every key of the store as the next start reads it; a problem while opening fails the test.
StoredState Read(const std::filesystem::path& dir) {
    Engine::LogCapture log;
    StoredState state;
    {
        auto store = Content::OpenGameStore(dir);
        EXPECT_TRUE(store->IsPersistent());
        for (const std::string& key : store->Keys()) {
            if (auto text = store->GetString(key)) {
                state[key] = "text " + *text;
            } else if (auto number = store->GetInt(key)) {
                state[key] = "int " + std::to_string(*number);
            } else if (auto ratio = store->GetFloat(key)) {
                state[key] = "float " + std::to_string(*ratio);
            }
        }
    }
    EXPECT_EQ(log.CountLevel(Engine::LogLevel::Warning) + log.CountLevel(Engine::LogLevel::Error), 0u)
        << (log.Entries().empty() ? std::string() : log.Entries().front().message);
    return state;
}

Decimal Coins(const StoredState& state) {
    auto it = state.find("WalletData");
    if (it == state.end()) {
        return Decimal();
    }
    const auto json = nlohmann::json::parse(it->second.substr(5), nullptr, false);
    return json.is_object() && json.contains("_tapCoinsAmountStr")
               ? Decimal::Parse(json["_tapCoinsAmountStr"].get<std::string>())
               : Decimal();
}

std::string Describe(const StoredState& state, const StoredState& reference) {
    std::string text;
    for (const auto& [key, value] : state) {
        auto it = reference.find(key);
        if (it == reference.end() || it->second != value) {
            text += "  " + key + " = " + value + "\n";
        }
    }
    return text;
}

void CopyDir(const std::filesystem::path& from, const std::filesystem::path& to) {
    std::filesystem::remove_all(to);
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive);
}

// Each round starts from a room at level 2 with its furnishings to buy, new characters to buy and coins for
// all of it (the resets of the round before take them away).
void StartRound(const std::filesystem::path& dir) {
    auto store = Content::OpenGameStore(dir);
    store->SetString("WalletData", R"({"_tapCoinsAmountStr":"1000000000000","_gemsAmountStr":""})");
    store->SetString("ProgressionData",
                     R"({"_roomsLevelRaised":2,"_roomsLevelSelected":2,"_workspacesLevelRaised":1,)"
                     R"("_workspacesLevelSelected":1,"_bedsLevelRaised":1,"_bedsLevelSelected":1,)"
                     R"("_lampsLevelRaised":1,"_lampsLevelSelected":1,"_shelfsLevelRaised":1,)"
                     R"("_shelfsLevelSelected":1,"_postersLevelRaised":1,"_postersLevelSelected":1})");
    store->DeleteKey("CreaturesData");
    store->Flush();
}

}  // namespace

// Rounds of every action, each action killed at every write it makes and right after it returns. The
// children run the real game (boot, screens, controllers) on the shipped data with a fixed wall clock, so a
// run from the same store is the same run: the state right before the action and the state right after it
// are read from two reference runs, and every kill must leave exactly one of them.
TEST(ActionKillSlowTest, EveryActionIsWhollyThereOrWhollyAbsentAfterAKill) {
    Engine::Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
    {
        Engine::Runtime loader;
        g_loaded = Content::ConfigReader::Load();
        ASSERT_TRUE(g_loaded.config);
    }
    // In memory where the machine has it: the kills write and sync the store a few thousand times.
    std::error_code ec;
    Engine::Testing::TempDir temp(std::filesystem::is_directory("/dev/shm", ec)
                                      ? std::filesystem::path("/dev/shm")
                                      : std::filesystem::temp_directory_path());
    const std::filesystem::path dir = temp.Path() / "store";
    const std::filesystem::path snapshot = temp.Path() / "before";
    const std::filesystem::path finished = temp.Path() / "after";
    std::filesystem::create_directories(dir);
    const Engine::DateTime epoch(2024, 5, 17, 9, 0, 0);
    constexpr int Rounds = 13;
    int kills = 0;
    int moment = 0;
    std::map<std::string, int> killsByAction;
    for (int round = 0; round < Rounds; ++round) {
        StartRound(dir);
        for (const ActionCase& action : Actions()) {
            SCOPED_TRACE(std::string(action.name) + ", round " + std::to_string(round));
            // Hours apart, so the welcome-back bonus is offered at every start.
            const Engine::DateTime start = epoch.AddHours(3.0 * ++moment);
            CopyDir(dir, snapshot);
            const ChildRun before = RunAction(dir, action, 0, start);
            if (before.report == NotReady) {
                continue;
            }
            ASSERT_TRUE(before.killed);
            const StoredState absent = Read(dir);
            CopyDir(snapshot, dir);
            const ChildRun after = RunAction(dir, action, -1, start);
            ASSERT_TRUE(after.killed);
            ASSERT_GT(after.report, 0) << "the action wrote nothing";
            const StoredState whole = Read(dir);
            ASSERT_NE(absent, whole) << "the action changed nothing";
            if (action.spends) {
                ASSERT_LT(Coins(whole), Coins(absent));
            }
            CopyDir(dir, finished);
            // The last kill lands right after the action returned, before any saving round.
            for (int killAt = 1; killAt <= after.report + 1; ++killAt) {
                CopyDir(snapshot, dir);
                const ChildRun cut = RunAction(dir, action, killAt, start);
                ASSERT_TRUE(cut.killed && cut.report == NotReady) << "kill at step " << killAt;
                const StoredState state = Read(dir);
                ASSERT_TRUE(state == absent || state == whole)
                    << "kill at step " << killAt << " of " << after.report << " left a part of the action:\n"
                    << Describe(state, absent);
                ASSERT_LE(Coins(state), std::max(Coins(absent), Coins(whole))) << "kill at step " << killAt;
                ++kills;
                ++killsByAction[action.name];
            }
            // The next action starts from this one's whole result.
            CopyDir(finished, dir);
        }
    }
    for (const auto& [name, count] : killsByAction) {
        RecordProperty(name, count);
    }
    RecordProperty("kills", kills);
    EXPECT_GE(kills, 1000);
}
