/*
 * Drives a headless game in a loop that interleaves shopping, drone taps, house taps and idle
 * frames until the game clock reaches the requested time. A credit that grows with game time sets
 * the tapping rate, and Think spends coins at intervals of at least a second. Earnings and
 * spending are not counted where they happen but derived from the wallet's balance changes, so the
 * listener must live exactly as long as the player.
 */
#include "ScriptedPlayer.h"

#include "core/Wallet.h"
#include "economy/BoostsController.h"
#include "economy/CreatureController.h"
#include "economy/LevelItem.h"
#include "economy/LevelProgressController.h"
#include "economy/ReinvestmentController.h"
#include "economy/WelcomeBackBonusController.h"

#include <algorithm>
#include <optional>

namespace Brisko::Sim {

using namespace Brisko::Game::Logic;

namespace {

// The player looks at the shop this often (game seconds), as a person glances at the popups now and then.
constexpr double ThinkInterval = 1.0;

}  // namespace

// Starting from the current balance keeps coins already in the wallet out of the earned total.
ScriptedPlayer::ScriptedPlayer(Content::HeadlessGame& game, PlayerOptions options)
    : _game(game), _options(options), _lastBalance(Currencies::Wallet::TapCoins()) {
    _walletListener = Currencies::Wallet::OnTapCoinsAmountUpdated().Add([this](Engine::Decimal balance) {
        if (balance > _lastBalance) {
            _totals.earned = _totals.earned + (balance - _lastBalance);
        } else {
            _totals.spent = _totals.spent + (_lastBalance - balance);
        }
        _lastBalance = balance;
    });
}

// The listener captures `this`, so it must be removed before the object goes.
ScriptedPlayer::~ScriptedPlayer() {
    Currencies::Wallet::OnTapCoinsAmountUpdated().Remove(_walletListener);
}

void ScriptedPlayer::PlayFor(double seconds) {
    // The small tolerance stops rounding in the summed frame times from adding one more frame at
    // the end.
    const double end = _game.Time() + seconds - 1e-9;
    while (_game.Time() < end) {
        if (_game.Time() >= _nextThink) {
            Think();
            _nextThink = _game.Time() + ThinkInterval;
        }
        if (_options.tapsDrones && _game.TapDrone()) {
            ++_totals.dronesTapped;
            // Starts the loop again without adding tap credit for this round.
            continue;
        }
        const double before = _game.Time();
        if (_options.tapsPerSecond > 0 && _tapCredit >= 1) {
            _game.Tap();
            _tapCredit -= 1;
            ++_totals.taps;
        } else {
            _game.Frame();
        }
        // At 4 taps a second a frame of 1/30 s adds about 0.133, so from zero the first tap comes
        // after eight frames. Time spent in a tap earns credit too, which keeps the average rate
        // right; the cap of 2 prevents a long burst after a slow step.
        _tapCredit = std::min(_tapCredit + (_game.Time() - before) * _options.tapsPerSecond, 2.0);
    }
}

void ScriptedPlayer::Think() {
    WelcomeBack::WelcomeBackBonusController& welcome = WelcomeBack::WelcomeBackBonusController::Instance();
    // Claimed before the shopping below, so the bonus can be spent in the same round.
    if (welcome.IsAvailable()) {
        welcome.ReceiveEarnings();
    }
    Levels::LevelProgressController* levels = Levels::LevelProgressController::Instance();
    if (levels == nullptr) {
        return;
    }
    // The room popup offers reinvestment exactly when its list is empty.
    if (_options.reinvests && levels->ShowList().empty()) {
        Reinvestment::ReinvestmentController::Instance().Reinvest();
        ++_totals.reinvestments;
    }
    // Cheapest first: furnishings move the room on, investments raise the income, pets add their bonus
    // (only while the paid pet boost counts them).
    const bool petsPay = Boosts::BoostsController::Instance().IsBoostActive(Boosts::BoostType::Pet);
    // Each purchase can change prices and what is on offer, so every round compares afresh. The
    // player saves up for the cheapest item: when that cannot be bought the loop ends, without
    // trying a dearer one.
    while (true) {
        enum class Buy { None, Furnishing, Investment, Pet } buy = Buy::None;
        std::optional<Engine::Decimal> cheapest;
        auto consider = [&](std::optional<Engine::Decimal> price, Buy what) {
            // A missing price is skipped. On equal prices the first one considered stays, so
            // furnishings win over investments and investments over pets.
            if (price && (!cheapest || *price < *cheapest)) {
                cheapest = price;
                buy = what;
            }
        };
        if (const Levels::LevelItem* furnishing = _game.NextFurnishing()) {
            consider(furnishing->Price().Amount(), Buy::Furnishing);
        }
        consider(_game.CheapestInvestmentPrice(), Buy::Investment);
        if (const Creatures::CreatureController* pet = petsPay ? _game.CheapestPet() : nullptr) {
            consider(pet->Price().Amount(), Buy::Pet);
        }
        if (buy == Buy::Furnishing) {
            const int placed = _game.FurnishAffordable();
            // Nothing was placed, so another round would find the same furnishing and never end.
            if (placed == 0) {
                return;
            }
            _totals.furnishingsPlaced += placed;
        } else if (buy == Buy::Investment && _game.BuyCheapestInvestment()) {
            ++_totals.investmentLevelsBought;
        } else if (buy == Buy::Pet && _game.BuyCheapestPet()) {
            ++_totals.petsBought;
        } else {
            // Reached when nothing is on offer or the chosen purchase did not go through.
            return;
        }
    }
}

}  // namespace Brisko::Sim
