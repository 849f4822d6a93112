// Start-up of the windowed game on SDL's offscreen driver, from spawning `brisko --frames 60` to the
// moment it reports its first main-menu frame presented, and its peak resident memory over those 60 frames,
// for a returning player (the store exists).
// Peers in the same run:
// - an empty SDL window process (this program started again: SDL video, a 540x960 GLES 3 window, a cleared
//   frame presented; then 60 such frames), for what SDL, EGL and the driver cost before the game does
//   anything;
// - the headless boot (`brisko-headless --fixed-step --seconds 1`), to the moment its main scene is active
//   (`brisko --headless` adds the loading of the window libraries before it hands over, about 25 ms).
// The game also runs with Mesa's shader cache off, so the first (cold) shader compile shows separately; the
// child reports how long its window and context took and how much of it went to building the shaders.
// The four are measured in interleaved rounds (see Interleaved.h); ratios are of medians.

#include "ChildProcess.h"
#include "EmptyWindow.h"
#include "Interleaved.h"
#include "RatioReporter.h"

#include <benchmark/benchmark.h>
#include "app/SessionSummary.h"

#include <cstdio>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

constexpr const char* EmptyWindowFlag = "--empty-window";
constexpr int Frames = 60;
constexpr int Rounds = 7;

int RunEmptyWindow() {
    const bool ran = BenchSupport::RunEmptyWindow(Frames, [](int frame) {
        if (frame == 0) {
            std::printf("startup: first frame presented\n");
            std::fflush(stdout);
        }
    });
    if (!ran) {
        return 1;
    }
    std::printf("%s%ld KiB\n", BenchSupport::PeakMemoryPrefix,
                Brisko::App::SessionSummary::PeakResidentKiB());
    return 0;
}

// One start of the child; its time is spawn -> the line starting with `marker`.
std::optional<BenchSupport::Sample> MeasureStartup(const std::vector<std::string>& argv,
                                                   const std::vector<std::string>& environment,
                                                   const std::string& marker) {
    static const std::regex detail(R"(window and GL context ([0-9.]+) ms, of which shaders ([0-9.]+) ms)");
    BenchSupport::Sample sample;
    bool seen = false;
    const BenchSupport::ChildResult result =
        BenchSupport::RunChild(argv, environment, [&](const std::string& line, double at) {
            if (!seen && line.rfind(marker, 0) == 0) {
                seen = true;
                sample["seconds"] = at;
                std::smatch m;
                if (std::regex_search(line, m, detail)) {
                    sample["window_ms"] = std::stod(m[1].str());
                    sample["shaders_ms"] = std::stod(m[2].str());
                }
            }
        });
    if (!result.started || result.exitCode != 0 || !seen || result.peakRssKiB <= 0) {
        return std::nullopt;
    }
    sample["peak_rss_MiB"] = static_cast<double>(result.peakRssKiB) / 1024.0;
    return sample;
}

// A returning player's starts: the warm-up round creates the store and the device key with their syncs.
void AddStarts(BenchSupport::Interleaved& starts) {
    static BenchSupport::ScratchDir warmDir, coldDir, headlessDir;
    const auto game = [](const BenchSupport::ScratchDir& dir) {
        return std::vector<std::string>{BRISKO_GAME_PROGRAM, "--frames", std::to_string(Frames), "--data-dir",
                                        dir.Path().string()};
    };
    starts.Add("BM_EmptyWindowStartup", [] {
        return MeasureStartup({BenchSupport::SelfPath(), EmptyWindowFlag}, {},
                              "startup: first frame presented");
    });
    starts.Add("BM_HeadlessBootStartup", [] {
        return MeasureStartup({BRISKO_HEADLESS_PROGRAM, "--fixed-step", "--seconds", "1", "--data-dir",
                               headlessDir.Path().string()},
                              {}, "scene 1 \"Main\" active");
    });
    starts.Add("BM_GameWindowStartup",
               [game] { return MeasureStartup(game(warmDir), {}, "startup: main menu presented"); });
    starts.Add("BM_GameWindowStartupColdShaders", [game] {
        return MeasureStartup(game(coldDir), {"MESA_SHADER_CACHE_DISABLE=true"},
                              "startup: main menu presented");
    });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == EmptyWindowFlag) {
        return RunEmptyWindow();
    }
    static BenchSupport::Interleaved starts(Rounds);
    AddStarts(starts);
    return BenchSupport::RunBenchmarks(argc, argv, [](const BenchSupport::RatioReporter& r) {
        for (const char* ours : {"BM_GameWindowStartup", "BM_GameWindowStartupColdShaders"}) {
            r.CounterRatio(ours, "median_ms", "ms", ours, "BM_EmptyWindowStartup", "empty SDL window");
            r.CounterRatio(ours, "median_ms", "ms", ours, "BM_HeadlessBootStartup", "headless boot");
        }
        r.CounterRatio("windowed main menu peak memory", "peak_rss_MiB", "MiB", "BM_GameWindowStartup",
                       "BM_EmptyWindowStartup", "empty SDL window");
        r.CounterRatio("windowed main menu peak memory", "peak_rss_MiB", "MiB", "BM_GameWindowStartup",
                       "BM_HeadlessBootStartup", "headless boot");
        const auto game = r.Counter("BM_GameWindowStartup", "median_ms");
        const auto empty = r.Counter("BM_EmptyWindowStartup", "median_ms");
        r.Goal("start to first main-menu frame / empty SDL window",
               game && empty ? std::optional<double>(*game / *empty) : std::nullopt, 1.3, "x");
        r.Goal("windowed main menu peak memory", r.Counter("BM_GameWindowStartup", "peak_rss_MiB"),
               50e6 / (1024 * 1024), "MiB");
    });
}
