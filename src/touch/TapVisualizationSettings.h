#pragma once
// The coin fountain's settings: emission range, the tapping rate of full emission, sampling period.

#include "core/ConfigAccess.h"

namespace Brisko::Game::Logic::TapVisualization {

class TapVisualizationSettings {
public:
    TapVisualizationSettings() = default;
    TapVisualizationSettings(float minCoinsEmission, float maxCoinsEmission, int maxTapsCount,
                             int tapsCheckIntervalMM)
        : _minCoinsEmission(minCoinsEmission),
          _maxCoinsEmission(maxCoinsEmission),
          _maxTapsCount(maxTapsCount),
          _tapsCheckIntervalMM(tapsCheckIntervalMM) {}

    // Particles per second at the lowest tapping rate.
    float MinCoinsEmission() const { return _minCoinsEmission; }
    // Particles per second at or above MaxTapsCount.
    float MaxCoinsEmission() const { return _maxCoinsEmission; }
    // Taps per second that give the maximum emission.
    int MaxTapsCount() const { return _maxTapsCount; }
    // Sampling period in milliseconds.
    int TapsCheckIntervalMM() const { return _tapsCheckIntervalMM; }

private:
    friend class Brisko::Content::ConfigReader;
    float _minCoinsEmission = 0.5f;
    float _maxCoinsEmission = 2;
    int _maxTapsCount = 20;
    int _tapsCheckIntervalMM = 50;
};

}  // namespace Brisko::Game::Logic::TapVisualization
