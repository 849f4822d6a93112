// The coin fountain follows the tapping rate of the headless game: its emission between the configured
// minimum and maximum, the hold rate while holding, and it stops when nobody taps. The two coin effects are
// built once and reused.
#include "economy/EconomyTestSupport.h"

#include "core/LevelPivots.h"
#include "touch/GameTouchSpace.h"
#include "touch/TapVisualizer.h"
#include "touch/TouchEarningController.h"
#include "touch/VFXController.h"

#include <functional>

using namespace Brisko;
using namespace Brisko::Game::Logic;
using TapVisualization::TapVisualizationSettings;
using TapVisualization::TapVisualizer;
using TapVisualization::VFXController;

namespace {

struct TapVisualizerTest : Testing::EconomyTest {
    Engine::ParticleSystem* Fountain() {
        VFXController* vfx = VFXController::Instance();
        return vfx != nullptr && vfx->TapCoins() != nullptr ? vfx->TapCoins()->System() : nullptr;
    }
    float Emission() {
        Engine::ParticleSystem* ps = Fountain();
        return ps != nullptr ? ps->EmissionRateOverTime() : -1;
    }

    // Taps at `perSecond` for `seconds` (a press and its release on consecutive 60 Hz frames), calling
    // `each` after every frame.
    void TapAt(
        int perSecond, double seconds, const std::function<void()>& each = [] {}) {
        const int framesPerTap = 60 / perSecond;
        const int frames = static_cast<int>(seconds * 60);
        const Engine::Vector2 at{200, 300};
        for (int f = 0; f < frames; ++f) {
            if (f % framesPerTap == 0) {
                runtime->GetInput().PressTouch(0, at);
            } else if (f % framesPerTap == 1) {
                runtime->GetInput().ReleaseTouch(0, at);
            }
            Frame();
            each();
        }
    }
};

}  // namespace

TEST(TapVisualizerEmissionTest, RateMapsLinearlyAndStopsAtTheMaximum) {
    const TapVisualizationSettings settings;  // 0.5 .. 2 per second, full at 20 taps a second
    const struct {
        float taps;
        float emission;
    } cases[] = {{1, 0.575f}, {10, 1.25f}, {20, 2}, {30, 2}};
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(TapVisualizer::Emission(settings, c.taps), c.emission) << c.taps << " taps a second";
    }
    // A zero maximum would divide by zero: any tapping gives the maximum.
    EXPECT_FLOAT_EQ(TapVisualizer::Emission(TapVisualizationSettings(0.5f, 2, 0, 50), 3), 2);
}

TEST_F(TapVisualizerTest, FountainFollowsTheTappingAndStopsWithoutTaps) {
    Boot(Testing::PatchedConfig(
        {{"config/global.json",
          R"({"tapVisualizationSettings": {"minCoinsEmission": 0.5, "maxCoinsEmission": 2,
                                      "maxTapsCount": 20, "tapsCheckIntervalMM": 50}})"}}));
    EXPECT_EQ(Fountain(), nullptr) << "built on first use";

    // One tap a second: half-way between taps the last second holds exactly one.
    TapAt(1, 2.5);
    ASSERT_NE(Fountain(), nullptr);
    Engine::ParticleSystem* fountain = Fountain();
    EXPECT_FLOAT_EQ(Emission(), 0.575f);
    EXPECT_TRUE(fountain->IsPlaying());

    // Ten a second: the count is refreshed five times a second, so it reads 10 at the refresh and up to 12
    // between; the emission follows within that and is exactly 1.25 at times.
    bool sawTen = false;
    TapAt(10, 2, [&] {
        sawTen = sawTen || Emission() == 1.25f;
        EXPECT_GE(Emission(), 0.575f);
        EXPECT_LE(Emission(), TapVisualizer::Emission(TapVisualizationSettings(), 12) + 1e-6f);
    });
    EXPECT_TRUE(sawTen);

    // Thirty a second is past the maximum of 20: the emission stays at 2.
    TapAt(30, 2);
    EXPECT_FLOAT_EQ(Emission(), 2);
    EXPECT_GT(fountain->ParticleCount(), 0);
    EXPECT_EQ(Fountain(), fountain) << "reused, never rebuilt";
    EXPECT_EQ(fountain->GetTransform()->Parent(), Levels::LevelPivots::Instance()->TapCoinsPivot());

    // Over a second without taps: the emission stops, the coins already out finish their flight.
    Run(1.2);
    EXPECT_FALSE(fountain->IsPlaying());
    Run(2);
    EXPECT_EQ(fountain->ParticleCount(), 0);
}

TEST_F(TapVisualizerTest, HoldingInHoldStateUsesTheHoldRate) {
    Boot(Testing::PatchedConfig({{"config/global.json", R"({"tapsPerHoldPerSecond": 8})"}}));
    Touch::TouchEarningController::Instance().SetState(Touch::TouchEarningState::Hold);
    runtime->GetInput().PressTouch(0, {200, 300});
    Run(0.5);
    // No taps were counted (the finger never lifted), and yet the fountain runs at the hold's rate.
    EXPECT_EQ(Touch::GameTouchSpace::Instance()->TapsPerSecond(), 0);
    EXPECT_FLOAT_EQ(Emission(), TapVisualizer::Emission(Config().TapVisualizationSettings(), 8));
    runtime->GetInput().ReleaseTouch(0, {200, 300});
    Run(1.3);
    // Released and no taps in the last second: stopped.
    EXPECT_FALSE(Fountain()->IsPlaying());
}

TEST_F(TapVisualizerTest, StoppingTheDropBurstBeforeItRanIsReported) {
    Boot();
    VFXController::Instance()->StopCoinsTapPS();  // without an instance: nothing happens
    VFXController::Instance()->StopDropCoinsPS();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning,
                             "Unable to stop drop-coin particle system, cuz it hasn't run yet"));
    EXPECT_EQ(VFXController::Instance()->DroppedCoins(), nullptr);
}
