// Rendering costs on this machine (SDL's offscreen driver, Mesa llvmpipe):
// - BM_BuildFrame: CPU time to fill a RenderList with a 200-element canvas and 100 meshes.
// - BM_BuildAndSubmit: the same plus turning it into GL commands (batched), with draw calls as a counter;
//   BM_BuildAndSubmitUnbatched is the peer that issues one draw call per 2D item.
// - BM_StartToFirstFrame: a fresh process from spawn to its first presented frame, with the shader build
//   reported apart (the software rasteriser compiles on first use).
// - BM_ToolkitCanvasBuildAndSubmit: the same 200 elements as a real UI tree (rectangles, images, labels, a
//   clipping mask) walked by the UI system into the frame, plus the 100 meshes, then submitted; its peer
//   BM_ToolkitCanvasBuildAndSubmitUnbatched issues one draw call per 2D item.
// - BM_MainMenuFrame: the game's main menu canvas, built from its data files, drawn and submitted.
// - BM_KerningCached: the kerning of every pair of a screenful of the game's labels through Font (looked up
//   once per pair, then remembered); peer BM_KerningStb asks stb_truetype for each pair, as every text
//   layout did before.
// - BM_WindowedFramePeakMemory: peak resident memory of a process running 120 windowed frames at 60 fps; its
//   peer is the same frame loop on the headless backend.
// - BM_IdleMainMenuCpu, BM_IdleGameScreenCpu, BM_AnimatingGameScreenCpu: the whole game in its window (a
//   child process paced like the real one), the CPU time of all its threads (the software rasteriser's
//   included) per second of wall time, on the main menu and the game screen left alone until they rest, and
//   on the game screen with a tap on the house every 10 frames (coins, fountain, pop-ups); the last also per
//   presented frame. Peer: BM_EmptyWindowCpu, an SDL window cleared and presented at 60 frames per second;
//   BM_AnimatingGameScreenSmoothEdgesCpu is the animating screen with 4-sample smooth edges forced on
//   (llvmpipe's default is off), for what they cost against the plain one. The five run in interleaved
//   rounds.
// Submissions count the CPU time of every thread of this process and wait for the driver to finish the frame
// inside the timer: on the software rasteriser most of a frame's cost is on its threads.
#include "ChildProcess.h"
#include "EmptyWindow.h"
#include "GameInWindow.h"
#include "Interleaved.h"
#include "RatioReporter.h"
#include "content/CanvasBuilder.h"
#include "content/LoginPrefab.h"
#include "core/RoutineRunner.h"
#include "core/Scene.h"
#include "engine/assets/Assets.h"
#include "engine/backend/headless/HeadlessBackend.h"
#include "engine/backend/sdl/SdlBackend.h"
#include "engine/base/Log.h"
#include "engine/display/Display.h"
#include "engine/input/Input.h"
#include "engine/render/RenderList.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Sprites.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIObject.h"
#include "engine/ui/UISystem.h"
#include "ui/views/UIMediator.h"

#include <benchmark/benchmark.h>
#include <stb/stb_truetype.h>

#include <GLES3/gl3.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>

extern char** environ;

namespace {

using namespace Engine;

const auto ProcessStart = std::chrono::steady_clock::now();

std::shared_ptr<Image> Icon() {
    static auto icon = [] {
        auto image = std::make_shared<Image>(32, 32);
        image->Fill(Color::FromRGBA8(0xFF, 0xC2, 0x33));
        return image;
    }();
    return icon;
}

// 200 UI elements: a header, and 39 list rows of a shadowed cell, an icon, two labels and a price button,
// inside a scroll clip; plus 100 meshes of four kinds.
void BuildFrame(RenderList& list, Font& regular, Font& bold) {
    list.Clear();
    list.SetClearColor(Color::FromRGBA8(0x2A, 0x1F, 0x3D));
    Camera3D camera;
    camera.view = Matrix4x4::LookAt({6, 8, -10}, {0, 0, 0}, Vector3::Up());
    camera.projection = Matrix4x4::Perspective(45, 540.0f / 960.0f, 0.1f, 100);
    list.SetCamera(camera);
    const PrimitiveType kinds[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                   PrimitiveType::Quad};
    for (int i = 0; i < 100; ++i) {
        const float x = static_cast<float>(i % 10) - 4.5f, z = static_cast<float>(i / 10) - 4.5f;
        list.DrawMesh(Mesh::Shared(kinds[i % 4]),
                      Matrix4x4::TRS({x, 0.5f, z}, Quaternion::Euler(0, static_cast<float>(i) * 7.0f, 0),
                                     {0.6f, 0.6f, 0.6f}),
                      Color(0.4f + 0.006f * static_cast<float>(i), 0.5f, 0.7f));
    }
    RoundedRect header;
    header.rect = Rect(0, 880, 540, 80);
    header.fill = Color::FromRGBA8(0x3B, 0x2C, 0x57);
    list.DrawRoundedRect(header);
    list.DrawText(bold, 32, {20, 905}, Color::White(), "Shop");
    list.DrawText(regular, 18, {400, 908}, Color::FromRGBA8(0xBB, 0xA9, 0xDA), "12 items");
    list.PushClip({0, 0, 540, 880});
    for (int row = 0; row < 39; ++row) {
        const float y = 860 - 64 - static_cast<float>(row) * 70;
        RoundedRect cell;
        cell.rect = Rect(16, y, 508, 62);
        cell.radii = CornerRadii::All(16);
        cell.fill = Color::FromRGBA8(0xFF, 0xF3, 0xE0);
        cell.borderWidth = 2;
        cell.borderColor = Color::FromRGBA8(0xEB, 0xD3, 0xB2);
        cell.shadow = {{0, -4}, 8, Color(0.1f, 0.06f, 0.16f, 0.35f)};
        list.DrawRoundedRect(cell);
        list.DrawImage(
            {Rect(28, y + 15, 32, 32), Icon(), Rect(0, 0, 1, 1), Color::White(), CornerRadii::All(16)});
        list.DrawText(bold, 22, {72, y + 30}, Color::FromRGBA8(0x3A, 0x27, 0x18), "Double coins");
        list.DrawText(regular, 16, {72, y + 10}, Color::FromRGBA8(0x8F, 0x7A, 0x68), "x2 for 10 minutes");
        list.DrawRect(Rect(400, y + 11, 108, 40), Color::FromRGBA8(0xFF, 0xC2, 0x33), 20);
    }
    list.PopClip();
}

struct Fonts {
    std::shared_ptr<Font> regular, bold;
    Fonts() {
        Assets::SetRoot(std::string(BRISKO_SOURCE_DIR) + "/data");
        regular = Font::Shared(Font::RegularPath);
        bold = Font::Shared(Font::BoldPath);
    }
};

// The labels of a busy game screen, as code points.
std::vector<char32_t> KerningSample() {
    const std::string_view labels[] = {"Tap coins",
                                       "1,240,000",
                                       "+12.4K / s",
                                       "Invest",
                                       "Room",
                                       "Level 7",
                                       "Welcome back! You earned",
                                       "Leaderboard",
                                       "Shop",
                                       "x2 for 10 minutes",
                                       "AVATAR Toys",
                                       "Gems 350",
                                       "Boosts",
                                       "Statistics",
                                       "Log in"};
    std::vector<char32_t> text;
    for (int screen = 0; screen < 8; ++screen) {
        for (std::string_view label : labels) {
            text.insert(text.end(), label.begin(), label.end());
            text.push_back(' ');
        }
    }
    return text;
}

void BM_KerningCached(benchmark::State& state) {
    Fonts fonts;
    const std::vector<char32_t> text = KerningSample();
    for (auto _ : state) {
        float total = 0;
        for (size_t i = 1; i < text.size(); ++i) {
            total += fonts.regular->Kerning(text[i - 1], text[i], 24);
        }
        benchmark::DoNotOptimize(total);
    }
    state.counters["pairs"] = static_cast<double>(text.size() - 1);
}
BENCHMARK(BM_KerningCached)->Unit(benchmark::kMicrosecond);

void BM_KerningStb(benchmark::State& state) {
    Fonts fonts;  // the data folder
    auto bytes = Assets::ReadBytes(std::string(Font::RegularPath));
    stbtt_fontinfo info{};
    if (!bytes || stbtt_InitFont(&info, bytes->data(), 0) == 0) {
        state.SkipWithError("the font does not load");
        return;
    }
    const std::vector<char32_t> text = KerningSample();
    for (auto _ : state) {
        float total = 0;
        for (size_t i = 1; i < text.size(); ++i) {
            total += static_cast<float>(stbtt_GetGlyphKernAdvance(
                         &info, stbtt_FindGlyphIndex(&info, static_cast<int>(text[i - 1])),
                         stbtt_FindGlyphIndex(&info, static_cast<int>(text[i])))) *
                     stbtt_ScaleForMappingEmToPixels(&info, 24);
        }
        benchmark::DoNotOptimize(total);
    }
}
BENCHMARK(BM_KerningStb)->Unit(benchmark::kMicrosecond);

void BM_BuildFrame(benchmark::State& state) {
    Fonts fonts;
    RenderList list;
    for (auto _ : state) {
        BuildFrame(list, *fonts.regular, *fonts.bold);
        benchmark::DoNotOptimize(list.UiItems().data());
    }
    state.counters["ui_items"] = static_cast<double>(list.UiItems().size());
    state.counters["meshes"] = static_cast<double>(list.MeshDraws().size());
}
BENCHMARK(BM_BuildFrame)->Unit(benchmark::kMicrosecond);

SdlBackendOptions OffscreenOptions() {
    SdlBackendOptions options;
    options.offscreen = true;
    options.audio = false;
    options.dataRoot = std::string(BRISKO_SOURCE_DIR) + "/data";
    return options;
}

void BuildAndSubmit(benchmark::State& state, bool batching) {
    Log::SetMinimumConsoleLevel(LogLevel::Warning);
    Fonts fonts;
    auto backend = SdlBackend::Create(OffscreenOptions());
    if (!backend) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    backend->Renderer().SetBatching(batching);
    RenderList list;
    // Warm up: uploads of meshes, the atlas and the icon belong to the first frame, not to every frame.
    BuildFrame(list, *fonts.regular, *fonts.bold);
    backend->Present(list);
    glFinish();
    for (auto _ : state) {
        BuildFrame(list, *fonts.regular, *fonts.bold);
        backend->Renderer().Render(list, backend->DrawableWidth(), backend->DrawableHeight());
        // The driver's work counts too: the software rasteriser's threads finish the frame in the timer.
        glFinish();
    }
    state.counters["draw_calls"] = backend->Stats().drawCalls;
    state.counters["draw_calls_2d"] = backend->Stats().batches2D;
    state.counters["quads_2d"] = backend->Stats().quads2D;
}

// Our CPU share alone: the list and its quads, without the driver (on llvmpipe the driver's "GPU" work runs
// on the calling thread at flush time, so the full submit above includes software vertex processing).
void BM_BuildAndEncode(benchmark::State& state) {
    Log::SetMinimumConsoleLevel(LogLevel::Warning);
    Fonts fonts;
    auto backend = SdlBackend::Create(OffscreenOptions());
    if (!backend) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    RenderList list;
    BuildFrame(list, *fonts.regular, *fonts.bold);
    backend->Present(list);
    size_t batches = 0;
    for (auto _ : state) {
        BuildFrame(list, *fonts.regular, *fonts.bold);
        batches = backend->Renderer().EncodeUi(list);
        benchmark::DoNotOptimize(batches);
    }
    state.counters["batches_2d"] = static_cast<double>(batches);
}
BENCHMARK(BM_BuildAndEncode)->Unit(benchmark::kMicrosecond);

void BM_BuildAndSubmit(benchmark::State& state) {
    BuildAndSubmit(state, true);
}
void BM_BuildAndSubmitUnbatched(benchmark::State& state) {
    BuildAndSubmit(state, false);
}
BENCHMARK(BM_BuildAndSubmit)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildAndSubmitUnbatched)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// The meshes of BuildFrame alone (the world pass that the toolkit canvases draw over).
void AddMeshes(RenderList& list) {
    Camera3D camera;
    camera.view = Matrix4x4::LookAt({6, 8, -10}, {0, 0, 0}, Vector3::Up());
    camera.projection = Matrix4x4::Perspective(45, 540.0f / 960.0f, 0.1f, 100);
    list.SetCamera(camera);
    const PrimitiveType kinds[] = {PrimitiveType::Box, PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                   PrimitiveType::Quad};
    for (int i = 0; i < 100; ++i) {
        const float x = static_cast<float>(i % 10) - 4.5f, z = static_cast<float>(i / 10) - 4.5f;
        list.DrawMesh(Mesh::Shared(kinds[i % 4]),
                      Matrix4x4::TRS({x, 0.5f, z}, Quaternion::Euler(0, static_cast<float>(i) * 7.0f, 0),
                                     {0.6f, 0.6f, 0.6f}),
                      Color(0.4f + 0.006f * static_cast<float>(i), 0.5f, 0.7f));
    }
}

RectTransform* Place(const char* name, RectTransform* parent, Rect r) {
    RectTransform* rt = UI::CreateRect(name, parent);
    rt->SetAnchors({0, 0}, {0, 0});
    rt->SetPivot({0, 0});
    rt->SetSizeDelta(r.Size());
    rt->SetAnchoredPosition(r.Min());
    return rt;
}

// The list of BuildFrame as a UI tree: 2 header elements + header, and 39 rows of a shadowed cell, an icon,
// two labels and a price button inside a clipping mask (200 elements).
void BuildToolkitCanvas() {
    if (!UI::Sprites::Has("bench/icon")) {
        UI::Sprites::Register("bench/icon", Icon());
    }
    RectTransform* root = UI::CreateRect("Canvas", nullptr);
    root->GetGameObject()->AddComponent<Canvas>();
    RectTransform* header = Place("Header", root, {0, 880, 540, 80});
    header->GetGameObject()->AddComponent<UI::Image>()->SetColor(Color::FromRGBA8(0x3B, 0x2C, 0x57));
    auto label = [](RectTransform* parent, Rect r, const char* text, float size, bool bold, Color color) {
        auto* t = Place("Label", parent, r)->GetGameObject()->AddComponent<UI::Text>();
        t->SetText(text);
        t->SetFontSize(size);
        t->SetFontStyle(bold ? UI::FontStyle::Bold : UI::FontStyle::Regular);
        t->SetColor(color);
    };
    label(header, {20, 20, 200, 40}, "Shop", 32, true, Color::White());
    label(header, {400, 24, 120, 30}, "12 items", 18, false, Color::FromRGBA8(0xBB, 0xA9, 0xDA));
    RectTransform* list = Place("List", root, {0, 0, 540, 880});
    list->GetGameObject()->AddComponent<UI::RectMask2D>();
    for (int row = 0; row < 39; ++row) {
        const float y = 860 - 64 - static_cast<float>(row) * 70;
        RectTransform* cell = Place("Cell", list, {16, y, 508, 62});
        auto* cellImage = cell->GetGameObject()->AddComponent<UI::Image>();
        cellImage->SetColor(Color::FromRGBA8(0xFF, 0xF3, 0xE0));
        cellImage->SetCornerRadius(16);
        cellImage->SetBorder(2, Color::FromRGBA8(0xEB, 0xD3, 0xB2));
        cellImage->SetShadow({{0, -4}, 8, Color(0.1f, 0.06f, 0.16f, 0.35f)});
        Place("Icon", cell, {12, 15, 32, 32})
            ->GetGameObject()
            ->AddComponent<UI::Image>()
            ->SetSprite("bench/icon");
        label(cell, {56, 26, 300, 28}, "Double coins", 22, true, Color::FromRGBA8(0x3A, 0x27, 0x18));
        label(cell, {56, 6, 300, 20}, "x2 for 10 minutes", 16, false, Color::FromRGBA8(0x8F, 0x7A, 0x68));
        auto* price = Place("Price", cell, {384, 11, 108, 40})->GetGameObject()->AddComponent<UI::Image>();
        price->SetColor(Color::FromRGBA8(0xFF, 0xC2, 0x33));
        price->SetCornerRadius(20);
    }
}

// Draws the runtime's canvases (over the 100 meshes when asked) and submits the frame, once per iteration.
void SubmitCanvasFrames(benchmark::State& state, SdlBackend& backend, bool withMeshes) {
    RenderList list;
    const auto build = [&list, withMeshes] {
        list.Clear();
        list.SetClearColor(Color::FromRGBA8(0x2A, 0x1F, 0x3D));
        if (withMeshes) {
            AddMeshes(list);
        }
        UI::UISystem::Instance().Draw(list);
    };
    build();
    backend.Present(list);
    glFinish();
    for (auto _ : state) {
        build();
        backend.Renderer().Render(list, backend.DrawableWidth(), backend.DrawableHeight());
        glFinish();
    }
    state.counters["ui_items"] = static_cast<double>(list.UiItems().size());
    state.counters["draw_calls"] = backend.Stats().drawCalls;
    state.counters["draw_calls_2d"] = backend.Stats().batches2D;
}

void ToolkitCanvasBuildAndSubmit(benchmark::State& state, bool batching) {
    Log::SetMinimumConsoleLevel(LogLevel::Warning);
    Fonts fonts;
    auto backend = SdlBackend::Create(OffscreenOptions());
    if (!backend) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    backend->Renderer().SetBatching(batching);
    Runtime runtime;
    BuildToolkitCanvas();
    runtime.Step();
    SubmitCanvasFrames(state, *backend, true);
}
// Our CPU share for the toolkit canvas: walking the UI tree into the list and encoding its quads, no driver.
void BM_ToolkitCanvasBuildAndEncode(benchmark::State& state) {
    Log::SetMinimumConsoleLevel(LogLevel::Warning);
    Fonts fonts;
    auto backend = SdlBackend::Create(OffscreenOptions());
    if (!backend) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    Runtime runtime;
    BuildToolkitCanvas();
    runtime.Step();
    RenderList list;
    size_t batches = 0;
    for (auto _ : state) {
        list.Clear();
        AddMeshes(list);
        UI::UISystem::Instance().Draw(list);
        batches = backend->Renderer().EncodeUi(list);
        benchmark::DoNotOptimize(batches);
    }
    state.counters["ui_items"] = static_cast<double>(list.UiItems().size());
    state.counters["batches_2d"] = static_cast<double>(batches);
}
BENCHMARK(BM_ToolkitCanvasBuildAndEncode)->Unit(benchmark::kMicrosecond);

void BM_ToolkitCanvasBuildAndSubmit(benchmark::State& state) {
    ToolkitCanvasBuildAndSubmit(state, true);
}
void BM_ToolkitCanvasBuildAndSubmitUnbatched(benchmark::State& state) {
    ToolkitCanvasBuildAndSubmit(state, false);
}
BENCHMARK(BM_ToolkitCanvasBuildAndSubmit)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ToolkitCanvasBuildAndSubmitUnbatched)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

void BM_MainMenuFrame(benchmark::State& state) {
    Log::SetMinimumConsoleLevel(LogLevel::Warning);
    Fonts fonts;
    auto backend = SdlBackend::Create(OffscreenOptions());
    if (!backend) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    Runtime runtime;
    GameObject::Create("Runner")->AddComponent<Brisko::Utils::RoutineRunner>();
    Brisko::Content::LoginPrefab::Register();
    runtime.BeginBuild();
    Brisko::Content::CanvasBuilder::Build(*runtime.Scenes().ActiveScene());
    runtime.EndBuild();
    Brisko::UI::Views::UIMediator::Instance()->ShowMainMenuScreen();
    runtime.Step();
    SubmitCanvasFrames(state, *backend, false);
}
BENCHMARK(BM_MainMenuFrame)->MeasureProcessCPUTime()->Unit(benchmark::kMicrosecond);

// Runs this program again in a child mode and reads the numbers it prints on its last line.
bool RunChild(const char* mode, double& wallMs, std::string& output) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) {
        return false;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    char self[] = "/proc/self/exe";
    std::string modeArg = mode;
    char* argv[] = {self, modeArg.data(), nullptr};
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv, environ);
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return false;
    }
    output.clear();
    char buffer[256];
    bool timed = false;
    for (ssize_t n; (n = read(pipeFds[0], buffer, sizeof(buffer))) > 0;) {
        output.append(buffer, static_cast<size_t>(n));
        if (!timed && output.find('\n') != std::string::npos) {
            // The child prints its first line right after the first frame is presented.
            wallMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            timed = true;
        }
    }
    close(pipeFds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return timed && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartToFirstFrame(benchmark::State& state) {
    double wall = 0, shaders = 0, inProcess = 0, created = 0;
    int runs = 0;
    for (auto _ : state) {
        double ms = 0;
        std::string out;
        if (!RunChild("--first-frame-child", ms, out)) {
            state.SkipWithError("child run failed");
            return;
        }
        double childShaders = 0, childInProcess = 0, childCreated = 0;
        std::sscanf(out.c_str(), "first-frame %lf %lf %lf", &childInProcess, &childShaders, &childCreated);
        created += childCreated;
        state.SetIterationTime(ms / 1000.0);
        wall += ms;
        shaders += childShaders;
        inProcess += childInProcess;
        ++runs;
    }
    state.counters["start_to_first_frame_ms"] = wall / runs;
    state.counters["shader_build_ms"] = shaders / runs;
    state.counters["without_shader_build_ms"] = (wall - shaders) / runs;
    state.counters["main_to_first_frame_ms"] = inProcess / runs;
    state.counters["main_to_gl_context_ms"] = created / runs;
}
BENCHMARK(BM_StartToFirstFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_WindowedFramePeakMemory(benchmark::State& state) {
    double windowedMb = 0, emptyMb = 0, headlessMb = 0;
    const auto peakMb = [](const std::string& out) {
        long kb = 0;
        std::sscanf(out.c_str(), "peak-rss-kb %ld", &kb);
        return static_cast<double>(kb) / 1024.0;
    };
    for (auto _ : state) {
        double ms = 0;
        std::string windowed, empty, headless;
        if (!RunChild("--frame-loop-child", ms, windowed) ||
            !RunChild("--empty-window-loop-child", ms, empty) ||
            !RunChild("--headless-loop-child", ms, headless)) {
            state.SkipWithError("child run failed");
            return;
        }
        windowedMb = peakMb(windowed);
        emptyMb = peakMb(empty);
        headlessMb = peakMb(headless);
    }
    state.counters["peak_rss_mb"] = windowedMb;
    // Peers: the same window drawing nothing (the GL driver's own share), and the same frames headless.
    state.counters["empty_window_peak_rss_mb"] = emptyMb;
    state.counters["headless_peak_rss_mb"] = headlessMb;
    state.counters["ratio_to_empty_window"] = emptyMb > 0 ? windowedMb / emptyMb : 0;
}
BENCHMARK(BM_WindowedFramePeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1);

// VmHWM, not getrusage: a spawned child's ru_maxrss starts from its parent's.
long PeakRssKb() {
    long kb = 0;
    if (FILE* status = std::fopen("/proc/self/status", "r")) {
        char line[256];
        while (std::fgets(line, sizeof(line), status)) {
            if (std::sscanf(line, "VmHWM: %ld kB", &kb) == 1) {
                break;
            }
        }
        std::fclose(status);
    }
    return kb;
}

int FirstFrameChild() {
    Log::SetMinimumConsoleLevel(LogLevel::Warning);
    Fonts fonts;
    auto backend = SdlBackend::Create(OffscreenOptions());
    if (!backend) {
        return 1;
    }
    const double createdMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ProcessStart).count();
    Input input;
    Display display;
    backend->PumpEvents(input, display);
    RenderList list;
    BuildFrame(list, *fonts.regular, *fonts.bold);
    backend->Present(list);
    glFinish();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - ProcessStart).count();
    std::printf("first-frame %.3f %.3f %.3f\n", ms, backend->Renderer().ShaderBuildSeconds() * 1000.0,
                createdMs);
    std::fflush(stdout);
    return 0;
}

int FrameLoopChild(bool windowed, bool empty = false) {
    Log::SetMinimumConsoleLevel(LogLevel::Warning);
    Fonts fonts;
    std::unique_ptr<IBackend> backend;
    if (windowed) {
        backend = SdlBackend::Create(OffscreenOptions());
    } else {
        backend = std::make_unique<HeadlessBackend>();
    }
    if (!backend) {
        return 1;
    }
    Input input;
    Display display;
    RenderList list;
    // Paced like the game at 60 frames per second, two seconds long.
    for (int frame = 0; frame < 120; ++frame) {
        const double start = backend->Seconds();
        backend->PumpEvents(input, display);
        input.BeginFrame();
        if (!empty) {
            BuildFrame(list, *fonts.regular, *fonts.bold);
        }
        backend->Present(list);
        backend->WaitUntil(start + 1.0 / 60.0);
    }
    std::printf("peak-rss-kb %ld\n", PeakRssKb());
    std::fflush(stdout);
    return 0;
}

// ---- whole-process CPU of the game's window
// ----------------------------------------------------------------

constexpr const char* CpuChildFlag = "--cpu-child";
constexpr int CpuWarmUpFrames = 90;
constexpr int CpuMeasuredFrames = 120;
constexpr int CpuRounds = 5;
// A screen left alone comes to rest after some quiet seconds (the character dozes off and lies still); the
// idle screens are measured from then on.
constexpr double CpuRestSeconds = 14;
constexpr double CpuMeasuredSeconds = 2;

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Runs `frame` for `warmUpSeconds`, then measures the frames of the next CpuMeasuredSeconds; prints
// "cpu <seconds> <wall> <presented>".
template <class Frame, class Presented>
int MeasureCpu(double warmUpSeconds, Frame frame, Presented presented) {
    for (const auto start = std::chrono::steady_clock::now(); SecondsSince(start) < warmUpSeconds;) {
        frame();
    }
    const double cpu0 = BenchSupport::ProcessCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    const int presented0 = presented();
    while (SecondsSince(wall0) < CpuMeasuredSeconds) {
        frame();
    }
    const double wall = SecondsSince(wall0);
    std::printf("cpu %.6f %.6f %d\n", BenchSupport::ProcessCpuSeconds() - cpu0, wall,
                presented() - presented0);
    std::fflush(stdout);
    return 0;
}

int EmptyWindowCpuChild() {
    // The window loop owns its frames: measure around it from its frame callback.
    double cpu0 = 0;
    std::chrono::steady_clock::time_point wall0;
    const bool ran = BenchSupport::RunEmptyWindow(CpuWarmUpFrames + CpuMeasuredFrames, [&](int frame) {
        if (frame == CpuWarmUpFrames - 1) {
            cpu0 = BenchSupport::ProcessCpuSeconds();
            wall0 = std::chrono::steady_clock::now();
        } else if (frame == CpuWarmUpFrames + CpuMeasuredFrames - 1) {
            const double wall = SecondsSince(wall0);
            std::printf("cpu %.6f %.6f %d\n", BenchSupport::ProcessCpuSeconds() - cpu0, wall,
                        CpuMeasuredFrames);
            std::fflush(stdout);
        }
    });
    return ran ? 0 : 1;
}

// The game booted on the shipped data in its window (a fresh store), on the main menu or the game screen.
int GameCpuChild(const std::string& scene) {
    Log::SetMinimumConsoleLevel(LogLevel::Warning);
    SdlBackendOptions options = OffscreenOptions();
    const bool animating = scene.starts_with("animating-game-screen");
    if (scene == "animating-game-screen-smooth-edges") {
        options.smoothEdges = true;
    }
    if (animating) {
        // A tap on the room every 10 frames, from the first frame of the game screen on.
        for (int frame = CpuWarmUpFrames; frame < 10000; frame += 10) {
            InputScript::Action down;
            down.frame = frame;
            down.kind = InputScript::Kind::Down;
            down.position = {270, 400};
            options.script.Add(down);
            InputScript::Action up = down;
            up.frame = frame + 1;
            up.kind = InputScript::Kind::Up;
            options.script.Add(up);
        }
    }
    BenchSupport::GameInWindow game;
    if (!game.Open(options)) {
        return 1;
    }
    Runtime& runtime = game.Runtime();
    int presented = 0;
    runtime.OnFramePresented.Add([&presented] { ++presented; });
    game.Boot(scene != "main-menu");
    return MeasureCpu(
        animating ? CpuWarmUpFrames / 60.0 : CpuRestSeconds, [&runtime] { runtime.Step(); },
        [&presented] { return presented; });
}

std::optional<BenchSupport::Sample> MeasureCpuChild(const std::string& scene) {
    BenchSupport::Sample sample;
    const auto result = BenchSupport::RunChild(
        {BenchSupport::SelfPath(), CpuChildFlag, scene}, {}, [&](const std::string& line, double) {
            double cpu = 0, wall = 0;
            int presented = 0;
            if (std::sscanf(line.c_str(), "cpu %lf %lf %d", &cpu, &wall, &presented) == 3 && wall > 0) {
                sample["seconds"] = cpu / wall;
                sample["cpu_ms_per_s"] = cpu / wall * 1000.0;
                sample["presented_per_s"] = presented / wall;
                sample["cpu_ms_per_presented"] = presented > 0 ? cpu * 1000.0 / presented : 0.0;
            }
        });
    if (!result.started || result.exitCode != 0 || sample.empty()) {
        return std::nullopt;
    }
    return sample;
}

void AddCpuContenders(BenchSupport::Interleaved& rounds) {
    rounds.Add("BM_EmptyWindowCpu", [] { return MeasureCpuChild("empty-window"); });
    rounds.Add("BM_IdleMainMenuCpu", [] { return MeasureCpuChild("main-menu"); });
    rounds.Add("BM_IdleGameScreenCpu", [] { return MeasureCpuChild("game-screen"); });
    rounds.Add("BM_AnimatingGameScreenCpu", [] { return MeasureCpuChild("animating-game-screen"); });
    rounds.Add("BM_AnimatingGameScreenSmoothEdgesCpu",
               [] { return MeasureCpuChild("animating-game-screen-smooth-edges"); });
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "--first-frame-child") == 0) {
        return FirstFrameChild();
    }
    if (argc == 2 && std::strcmp(argv[1], "--frame-loop-child") == 0) {
        return FrameLoopChild(true);
    }
    if (argc == 2 && std::strcmp(argv[1], "--empty-window-loop-child") == 0) {
        return FrameLoopChild(true, true);
    }
    if (argc == 2 && std::strcmp(argv[1], "--headless-loop-child") == 0) {
        return FrameLoopChild(false);
    }
    if (argc == 3 && std::strcmp(argv[1], CpuChildFlag) == 0) {
        return std::strcmp(argv[2], "empty-window") == 0 ? EmptyWindowCpuChild() : GameCpuChild(argv[2]);
    }
    static BenchSupport::Interleaved cpuRounds(CpuRounds);
    AddCpuContenders(cpuRounds);
    return BenchSupport::RunBenchmarks(
        argc, argv,
        [](const BenchSupport::RatioReporter& r) {
            r.TimeRatio("kerning of a screenful of labels", "BM_KerningCached", "BM_KerningStb",
                        "stb_truetype per pair");
            r.TimeRatio("canvas of 200 UI elements, build+encode", "BM_ToolkitCanvasBuildAndEncode",
                        "BM_BuildAndEncode", "same frame as a plain draw list");
            r.TimeRatio("canvas + 100 meshes, submitted", "BM_ToolkitCanvasBuildAndSubmit",
                        "BM_ToolkitCanvasBuildAndSubmitUnbatched", "unbatched");
            r.CounterRatio("canvas + 100 meshes, draw calls", "draw_calls", "calls",
                           "BM_ToolkitCanvasBuildAndSubmit", "BM_ToolkitCanvasBuildAndSubmitUnbatched",
                           "unbatched");
            const auto encode = r.Nanoseconds("BM_ToolkitCanvasBuildAndEncode");
            r.Goal("canvas build+encode CPU", encode ? std::optional<double>(*encode / 1e6) : std::nullopt, 1,
                   "ms");
            r.Goal("canvas draw calls", r.Counter("BM_ToolkitCanvasBuildAndSubmit", "draw_calls"), 20,
                   "calls");
            for (const char* ours :
                 {"BM_IdleMainMenuCpu", "BM_IdleGameScreenCpu", "BM_AnimatingGameScreenCpu"}) {
                r.CounterRatio(ours, "cpu_ms_per_s", "ms/s", ours, "BM_EmptyWindowCpu", "empty SDL window");
            }
            const auto empty = r.Counter("BM_EmptyWindowCpu", "cpu_ms_per_s");
            for (const char* idle : {"BM_IdleMainMenuCpu", "BM_IdleGameScreenCpu"}) {
                const auto ours = r.Counter(idle, "cpu_ms_per_s");
                r.Goal(idle, ours && empty ? std::optional<double>(*ours / *empty) : std::nullopt, 1.5,
                       "x the empty window");
            }
            r.Goal("animating game screen, CPU per presented frame",
                   r.Counter("BM_AnimatingGameScreenCpu", "cpu_ms_per_presented"), 8, "ms");
            r.CounterRatio("animating game screen, smooth edges", "cpu_ms_per_presented", "ms/frame",
                           "BM_AnimatingGameScreenSmoothEdgesCpu", "BM_AnimatingGameScreenCpu",
                           "multisampling off");
        },
        BenchSupport::RatioReporter::Clock::Cpu);
}
