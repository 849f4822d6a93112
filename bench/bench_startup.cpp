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

#include "ChildProcess.h"
#include "RatioReporter.h"

#include <GLES3/gl3.h>
#include <SDL.h>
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

// The peer: what any SDL + GLES program pays to show its first frame.
int RunEmptyWindow() {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) {
        return 1;
    }
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_Window* window =
        SDL_CreateWindow("peer", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 540, 960,
                         SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    SDL_GLContext context = window != nullptr ? SDL_GL_CreateContext(window) : nullptr;
    if (context == nullptr) {
        return 1;
    }
    for (int frame = 0; frame < Frames; ++frame) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
        }
        glClearColor(0.16f, 0.12f, 0.24f, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        SDL_GL_SwapWindow(window);
        if (frame == 0) {
            glFinish();
            std::printf("startup: first frame presented\n");
            std::fflush(stdout);
        }
        SDL_Delay(16);
    }
    SDL_GL_DeleteContext(context);
    SDL_DestroyWindow(window);
    SDL_Quit();
    std::printf("%s%ld KiB\n", BenchSupport::PeakMemoryPrefix,
                Brisko::App::SessionSummary::PeakResidentKiB());
    return 0;
}

struct Startup {
    double seconds = 0;  // spawn to the marker line
    double windowMs = 0;
    double shadersMs = 0;
};

// Runs the child until it ends; the iteration's time is spawn -> the line starting with `marker`.
void MeasureStartup(benchmark::State& state, const std::vector<std::string>& argv,
                    const std::vector<std::string>& environment, const std::string& marker) {
    static const std::regex detail(R"(window and GL context ([0-9.]+) ms, of which shaders ([0-9.]+) ms)");
    // One untimed run first: the timed ones are a returning player's starts (store and device key exist; the
    // first run also creates them, with their syncs to disk).
    BenchSupport::RunChild(argv, environment);
    long peak = 0;
    double windowMs = 0, shadersMs = 0;
    int runs = 0;
    for (auto _ : state) {
        Startup startup;
        bool seen = false;
        const BenchSupport::ChildResult result =
            BenchSupport::RunChild(argv, environment, [&](const std::string& line, double at) {
                if (!seen && line.rfind(marker, 0) == 0) {
                    seen = true;
                    startup.seconds = at;
                    std::smatch m;
                    if (std::regex_search(line, m, detail)) {
                        startup.windowMs = std::stod(m[1].str());
                        startup.shadersMs = std::stod(m[2].str());
                    }
                }
            });
        if (!result.started || result.exitCode != 0 || !seen || result.peakRssKiB <= 0) {
            state.SkipWithError(("the child did not start or report: " + argv[0]).c_str());
            return;
        }
        state.SetIterationTime(startup.seconds);
        peak = std::max(peak, result.peakRssKiB);
        windowMs += startup.windowMs;
        shadersMs += startup.shadersMs;
        ++runs;
    }
    state.counters["peak_rss_MiB"] = static_cast<double>(peak) / 1024.0;
    if (runs > 0 && windowMs > 0) {
        state.counters["window_ms"] = windowMs / runs;
        state.counters["shaders_ms"] = shadersMs / runs;
    }
}

std::vector<std::string> GameWindow(const BenchSupport::ScratchDir& dir) {
    return {BRISKO_GAME_PROGRAM, "--frames", std::to_string(Frames), "--data-dir", dir.Path().string()};
}

void BM_GameWindowStartup(benchmark::State& state) {
    BenchSupport::ScratchDir dir;
    MeasureStartup(state, GameWindow(dir), {}, "startup: main menu presented");
}

void BM_GameWindowStartupColdShaders(benchmark::State& state) {
    BenchSupport::ScratchDir dir;
    MeasureStartup(state, GameWindow(dir), {"MESA_SHADER_CACHE_DISABLE=true"},
                   "startup: main menu presented");
}

void BM_EmptyWindowStartup(benchmark::State& state) {
    MeasureStartup(state, {BenchSupport::SelfPath(), EmptyWindowFlag}, {}, "startup: first frame presented");
}

void BM_HeadlessBootStartup(benchmark::State& state) {
    BenchSupport::ScratchDir dir;
    MeasureStartup(
        state, {BRISKO_HEADLESS_PROGRAM, "--fixed-step", "--seconds", "1", "--data-dir", dir.Path().string()},
        {}, "scene 1 \"Main\" active");
}

BENCHMARK(BM_EmptyWindowStartup)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HeadlessBootStartup)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameWindowStartup)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameWindowStartupColdShaders)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == EmptyWindowFlag) {
        return RunEmptyWindow();
    }
    return BenchSupport::RunBenchmarks(argc, argv, [](const BenchSupport::RatioReporter& r) {
        for (const char* ours : {"BM_GameWindowStartup", "BM_GameWindowStartupColdShaders"}) {
            r.TimeRatio(ours, ours, "BM_EmptyWindowStartup", "empty SDL window");
            r.TimeRatio(ours, ours, "BM_HeadlessBootStartup", "headless boot");
        }
        r.CounterRatio("windowed main menu peak memory", "peak_rss_MiB", "MiB", "BM_GameWindowStartup",
                       "BM_EmptyWindowStartup", "empty SDL window");
        r.CounterRatio("windowed main menu peak memory", "peak_rss_MiB", "MiB", "BM_GameWindowStartup",
                       "BM_HeadlessBootStartup", "headless boot");
        const auto startup = r.Nanoseconds("BM_GameWindowStartup");
        r.Goal("start to first main-menu frame",
               startup ? std::optional<double>(*startup / 1e6) : std::nullopt, 150, "ms");
        r.Goal("windowed main menu peak memory", r.Counter("BM_GameWindowStartup", "peak_rss_MiB"),
               50e6 / (1024 * 1024), "MiB");
    });
}
