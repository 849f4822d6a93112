// The cost of one frame of the game's logic, headless:
// - BM_MainSceneFrame: the full main scene on the shipped data (every controller running, ten room levels
//   furnished, all characters and pets built, a live drone circling, 20 active boosts), one frame per
//   iteration; the median frame time is reported as the counter median_us.
// - BM_EmptyFrame: the peer, one frame of a runtime whose scene holds nothing.
// The ratio of the two is the game logic's share of a frame. Goal: under 20 us of game logic per frame.
#include "RatioReporter.h"
#include "content/ConfigReader.h"
#include "content/HeadlessGame.h"
#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "economy/DropLootController.h"
#include "economy/LevelProgressController.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include <fmt/format.h>

namespace {

using namespace Brisko;
using namespace Brisko::Game::Logic;
using Clock = std::chrono::steady_clock;

std::filesystem::path FreshStore() {
    std::string pattern = (std::filesystem::temp_directory_path() / "brisko-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::abort();
    }
    return pattern;
}

// Times each iteration's frame and reports the median alongside the mean Google Benchmark prints.
template <class StepFn>
void TimeFrames(benchmark::State& state, StepFn step) {
    std::vector<double> frames;
    frames.reserve(1 << 16);
    for (auto _ : state) {
        const auto t0 = Clock::now();
        step();
        const auto t1 = Clock::now();
        frames.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
    std::nth_element(frames.begin(), frames.begin() + static_cast<long>(frames.size() / 2), frames.end());
    state.counters["median_us"] = frames[frames.size() / 2];
}

void BM_MainSceneFrame(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    const std::filesystem::path store = FreshStore();
    {
        // A drone that stays in the air for the whole run, spawned within the first second.
        Content::HeadlessGame game(
            store,
            {{"config/drops.json", R"({"droneSettings": {"spawnIntervalSeconds": 0.5, "spawnProbPercent": 100,
                "minLifeTimeSeconds": 1000000, "maxLifeTimeSeconds": 1000000}})"}});
        game.Boot();

        // Ten room levels furnished, paid for by the wallet.
        Currencies::Wallet::AddTapCoins(Engine::Decimal::Parse("1000000000"));
        Levels::LevelProgressController* levels = Levels::LevelProgressController::Instance();
        while (levels->RoomsLevelSelected() <= 10 && game.FurnishAffordable() > 0) {
        }
        // 20 boosts: time-limited ones tick every second, the others stay.
        const char* kinds[] = {"TapX2", "InvestmentsX30", "InvestmentsX600", "Pet", "Reinvestment"};
        for (int i = 0; i < 20; ++i) {
            const bool timed = i % 2 == 0;
            auto boost = Content::ConfigReader::ParseBoostItemConfig(fmt::format(
                R"({{"name": "B{0}", "boost": "{1}", "durationType": "{2}", "durationTimeHours": 100}})", i,
                kinds[i % 5], timed ? "TimeLimit" : "Forever"));
            Boosts::BoostsController::Instance().ActivateBoost(*boost);
        }
        game.BuyCheapestInvestment();
        game.RunFor(1.0);
        if (DropLoot::DropLootController::Instance().LiveDroneCount() != 1 ||
            Boosts::BoostsController::Instance().ActiveCount() != 20 || levels->RoomsLevelSelected() < 10) {
            state.SkipWithError("the scene was not set up as described");
            return;
        }
        state.counters["room_level"] = levels->RoomsLevelSelected();
        TimeFrames(state, [&] { game.Frame(); });
    }
    std::filesystem::remove_all(store);
}
BENCHMARK(BM_MainSceneFrame)->Unit(benchmark::kMicrosecond);

void BM_EmptyFrame(benchmark::State& state) {
    Engine::Runtime runtime;
    Engine::GameObject::Create("Empty");
    runtime.Step(0.0);
    TimeFrames(state, [&] { runtime.Step(1.0 / 60.0); });
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    return BenchSupport::RunBenchmarks(argc, argv, [](const BenchSupport::RatioReporter& r) {
        r.CounterRatio("main scene frame, median", "median_us", "us", "BM_MainSceneFrame", "BM_EmptyFrame",
                       "empty frame");
        r.Goal("main scene frame, median", r.Counter("BM_MainSceneFrame", "median_us"), 20, "us");
    });
}
