#pragma once
// The welcome-back bonus's settings: the minutes away and the amounts at both ends.

#include "core/ConfigAccess.h"

#include <cstdint>

namespace Brisko::Game::Logic::WelcomeBack {

class WelcomeBackBonusSettings {
public:
    WelcomeBackBonusSettings() = default;
    WelcomeBackBonusSettings(int32_t minTimeMinutes, int32_t maxTimeMinutes, int32_t minEarning,
                             int32_t maxEarning)
        : _minTimeMinutes(minTimeMinutes),
          _maxTimeMinutes(maxTimeMinutes),
          _minEarning(minEarning),
          _maxEarning(maxEarning) {}

    // Minutes away below which there is no bonus.
    int32_t MinTimeMinutes() const { return _minTimeMinutes; }
    // Minutes away from which the bonus is the maximum.
    int32_t MaxTimeMinutes() const { return _maxTimeMinutes; }
    // Tap coins paid at exactly MinTimeMinutes.
    int32_t MinTapCoinsEarning() const { return _minEarning; }
    // Tap coins paid at MaxTimeMinutes or more.
    int32_t MaxTapCoinsEarning() const { return _maxEarning; }
    // While away, investments earn this share (percent) of their rate; 0: they earn nothing away.
    int32_t InvestmentsPercent() const { return _investmentsPercent; }
    // ... for at most this many hours of an absence.
    int32_t InvestmentsMaxHours() const { return _investmentsMaxHours; }
    void SetInvestmentsEarning(int32_t percent, int32_t maxHours) {
        _investmentsPercent = percent;
        _investmentsMaxHours = maxHours;
    }

private:
    friend class Brisko::Content::ConfigReader;
    int32_t _minTimeMinutes = 0;
    int32_t _maxTimeMinutes = 0;
    int32_t _minEarning = 0;
    int32_t _maxEarning = 0;
    int32_t _investmentsPercent = 0;
    int32_t _investmentsMaxHours = 0;
};

}  // namespace Brisko::Game::Logic::WelcomeBack
