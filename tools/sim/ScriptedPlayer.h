#pragma once
// A simple player for the balance simulator: taps the house at a steady rate, taps every drone it sees,
// buys whatever upgrade (furnishing of the current room, investment level, or a pet once the paid pet counts
// them) is cheapest once it can pay for it, places what it bought, claims the welcome-back bonus, and
// reinvests as soon as it is offered.

#include "content/HeadlessGame.h"
#include "engine/base/Decimal.h"
#include "engine/base/Event.h"

#include <cstdint>

namespace Brisko::Sim {

struct PlayerOptions {
    double tapsPerSecond = 4;
    bool tapsDrones = true;
    bool reinvests = true;
};

// What the player has done so far.
struct PlayerTotals {
    Engine::Decimal earned;  // every deposit into the wallet's tap coins
    Engine::Decimal spent;
    int64_t taps = 0;
    int furnishingsPlaced = 0;
    int investmentLevelsBought = 0;
    int petsBought = 0;
    int dronesTapped = 0;
    int reinvestments = 0;
};

class ScriptedPlayer {
public:
    ScriptedPlayer(Content::HeadlessGame& game, PlayerOptions options);
    ~ScriptedPlayer();
    ScriptedPlayer(const ScriptedPlayer&) = delete;
    ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

    // Plays until the game clock has advanced by `seconds`.
    void PlayFor(double seconds);
    const PlayerTotals& Totals() const { return _totals; }

private:
    void Think();

    Content::HeadlessGame& _game;
    PlayerOptions _options;
    PlayerTotals _totals;
    double _tapCredit = 0;
    double _nextThink = 0;
    Engine::ListenerId _walletListener = 0;
    Engine::Decimal _lastBalance;
};

}  // namespace Brisko::Sim
