// The cost of the game's feedback on a frame: the game screen over the room with 150 live coin particles
// and three reward pop-ups rising, against the same game screen without them. Each contender runs in a
// child process on SDL's offscreen driver with unpaced frames on the game's clock, each frame drawn whole
// (the window would otherwise skip the peer's unchanged frames); the measure is the whole process's CPU time
// per frame (every thread, the software rasteriser's included), and the two contenders alternate round by
// round so a loaded machine weighs on both alike.
//   goal: the frame with the effects under 1.5x the frame without them
#include "ChildProcess.h"
#include "GameInWindow.h"
#include "Interleaved.h"
#include "RatioReporter.h"
#include "content/EffectsConfig.h"
#include "core/LevelPivots.h"
#include "engine/base/Log.h"
#include "engine/runtime/Runtime.h"
#include "engine/scene/GameObject.h"
#include "engine/world/ParticleSystem.h"
#include "ui/BonusView.h"
#include "ui/BonusViewSpawner.h"

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstring>

using namespace Engine;

namespace {

constexpr const char* ChildFlag = "--feel-child";
constexpr int Rounds = 5;
constexpr int WarmUpFrames = 120;
constexpr int MeasuredFrames = 240;
constexpr int Particles = 150;
constexpr int PopUps = 3;

// Keeps three pop-ups rising (a new one when one goes) and 150 coins alive in the room.
struct Effects {
    ParticleSystem* coins = nullptr;

    void Start() {
        Transform* pivot = Brisko::Game::Logic::Levels::LevelPivots::Instance()->EffectsPivot();
        GameObject* object = GameObject::Create("BenchCoins", pivot);
        coins = object->AddComponent<ParticleSystem>();
        Brisko::Content::EffectsConfig::Load(Brisko::Content::ThemePalette{}).droppedCoins.ApplyTo(*coins);
        // Long-lived coins at a high rate: the count stays at the maximum.
        coins->SetStartLifetime(ParticleRange(30, 30));
        coins->SetGravityModifier(0);
        coins->SetStartSpeed(ParticleRange(0.05f, 0.2f));
        coins->SetMaxParticles(Particles);
        coins->SetEmissionRateOverTime(1000);
        coins->Play();
    }
    void Keep() {
        auto* spawner = Brisko::UI::Bonuses::BonusViewSpawner::Instance();
        Transform* pivot = Brisko::Game::Logic::Levels::LevelPivots::Instance()->EffectsPivot();
        const auto live = spawner->GetGameObject()->GetComponentsInChildren<Brisko::UI::Bonuses::BonusView>();
        for (size_t i = live.size(); i < PopUps; ++i) {
            spawner->SpawnTextBonus(pivot, "+1.2K coins");
        }
    }
    int LivePopUps() const {
        return static_cast<int>(Brisko::UI::Bonuses::BonusViewSpawner::Instance()
                                    ->GetGameObject()
                                    ->GetComponentsInChildren<Brisko::UI::Bonuses::BonusView>()
                                    .size());
    }
};

int Child(bool withEffects) {
    Log::SetMinimumConsoleLevel(LogLevel::Warning);
    SdlBackendOptions options;
    options.fixedStepSeconds = 1.0 / 60.0;
    BenchSupport::GameInWindow game;
    if (!game.Open(options)) {
        return 1;
    }
    game.Boot(true);
    Runtime& runtime = game.Runtime();
    Effects effects;
    if (withEffects) {
        effects.Start();
    }
    // In both the house turns a little every frame (as under the player's swipe), so every frame is drawn
    // whole: the peer is the same picture drawn again, not a frame the window skips because nothing changed.
    Transform* house = Brisko::Game::Logic::Levels::LevelPivots::Instance()->HouseRoot();
    auto frame = [&] {
        if (withEffects) {
            effects.Keep();
        }
        house->SetLocalRotation(house->LocalRotation() * Quaternion::AngleAxis(0.25f, Vector3::Up()));
        runtime.Step();
    };
    for (int i = 0; i < WarmUpFrames; ++i) {
        frame();
    }
    const double cpu0 = BenchSupport::ProcessCpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    long long particles = 0, popUps = 0;
    for (int i = 0; i < MeasuredFrames; ++i) {
        frame();
        if (withEffects) {
            particles += effects.coins->ParticleCount();
            popUps += effects.LivePopUps();
        }
    }
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    std::printf("cpu %.6f %.6f %d %.1f %.2f\n", BenchSupport::ProcessCpuSeconds() - cpu0, wall,
                MeasuredFrames, static_cast<double>(particles) / MeasuredFrames,
                static_cast<double>(popUps) / MeasuredFrames);
    std::fflush(stdout);
    return 0;
}

std::optional<BenchSupport::Sample> Measure(bool withEffects) {
    BenchSupport::Sample sample;
    const auto result =
        BenchSupport::RunChild({BenchSupport::SelfPath(), ChildFlag, withEffects ? "effects" : "plain"}, {},
                               [&](const std::string& line, double) {
                                   double cpu = 0, wall = 0, particles = 0, popUps = 0;
                                   int frames = 0;
                                   if (std::sscanf(line.c_str(), "cpu %lf %lf %d %lf %lf", &cpu, &wall,
                                                   &frames, &particles, &popUps) == 5 &&
                                       frames > 0) {
                                       sample["seconds"] = cpu / frames;
                                       sample["cpu_ms_per_frame"] = cpu * 1000.0 / frames;
                                       sample["live_particles"] = particles;
                                       sample["live_popups"] = popUps;
                                   }
                               });
    if (!result.started || result.exitCode != 0 || sample.empty()) {
        return std::nullopt;
    }
    return sample;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], ChildFlag) == 0) {
        return Child(std::strcmp(argv[2], "effects") == 0);
    }
    static BenchSupport::Interleaved rounds(Rounds);
    rounds.Add(
        "BM_GameScreenFrameWithEffects", [] { return Measure(true); }, benchmark::kMicrosecond);
    rounds.Add(
        "BM_GameScreenFrame", [] { return Measure(false); }, benchmark::kMicrosecond);
    return BenchSupport::RunBenchmarks(argc, argv, [](const BenchSupport::RatioReporter& r) {
        r.CounterRatio("150 coins + 3 pop-ups, process CPU per frame", "cpu_ms_per_frame", "ms",
                       "BM_GameScreenFrameWithEffects", "BM_GameScreenFrame", "the same frame without them");
        const auto ours = r.Counter("BM_GameScreenFrameWithEffects", "cpu_ms_per_frame");
        const auto peer = r.Counter("BM_GameScreenFrame", "cpu_ms_per_frame");
        r.Goal("frame with the effects", ours && peer ? std::optional<double>(*ours / *peer) : std::nullopt,
               1.5, "x the frame without them");
    });
}
