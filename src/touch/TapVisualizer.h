#pragma once
// Turns the tapping rate into the coin fountain's emission: sampled every TapsCheckIntervalMM, the rate maps
// linearly from MinCoinsEmission to MaxCoinsEmission at MaxTapsCount taps a second; no taps stops it.

#include "core/IInitializable.h"
#include "core/PlainSingleton.h"
#include "engine/routine/Routine.h"
#include "touch/TapVisualizationSettings.h"

namespace Brisko::Game::Logic::TapVisualization {

class TapVisualizer : public Utils::PlainSingleton<TapVisualizer> {
public:
    TapVisualizer() = default;

    void Initialize(int tapsPerHoldPerSecond, const TapVisualizationSettings& settings);
    void Dispose();

    // Particles per second for a tapping rate.
    static float Emission(const TapVisualizationSettings& settings, float tapsPerSecond);

private:
    Engine::Routine<> TapsCheckingCo();
    void Sample();

    float _tapsPerHoldPerSecond = 0;
    TapVisualizationSettings _settings;
    Engine::RoutineHandle _tapsCheckingCo;
};

}  // namespace Brisko::Game::Logic::TapVisualization
