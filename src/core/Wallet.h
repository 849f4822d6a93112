#pragma once
// The game's currency wallet: the only way game code reads or changes balances. Tap coins live in the
// WalletData record; the gem balances are the token balances stored by the login and shop flows.

#include "core/Price.h"
#include "engine/base/Decimal.h"
#include "engine/base/Event.h"
#include "engine/routine/Routine.h"

#include <functional>
#include <string>

namespace Brisko::Game::Logic::Currencies {

class Wallet {
public:
    // The balance to show (tap coins; ZVQ, after any token change); raised after the change.
    static Engine::Event<Engine::Decimal>& OnTapCoinsAmountUpdated();
    static Engine::Event<Engine::Decimal>& OnGemsAmountUpdated();
    // Coins the player earned (every AddTapCoins, bonuses too), with the amount; purchases, resets and
    // loaded balances are not earnings and raise nothing.
    static Engine::Event<Engine::Decimal>& OnTapCoinsEarned();

    static Engine::Decimal TapCoins();
    static Engine::Decimal Gems();
    static Engine::Decimal GemsRuxo();

    // A negative amount logs "Unable to add negative amount ({0}) of tap coins" and changes nothing.
    static void AddTapCoins(Engine::Decimal amount);
    // A one-off gift (the welcome-back bonus, a drone's coin package): added like any coins, and counted
    // apart so that the earning speed leaves it out.
    static void AddBonusTapCoins(Engine::Decimal amount);
    // Every bonus added since the start of the run.
    static Engine::Decimal BonusTapCoinsReceived();
    // Records the figure; the gem balance itself is the store's and does not change here.
    static void AddGems(Engine::Decimal amount);
    // Whether the balance of the price's currency covers the amount (an exact balance does).
    static bool CanWithdraw(const Price& price);
    // Pays a price; false (nothing changed) when it cannot be paid. Tap-coin payments upload the score.
    static bool TryWithdraw(const Price& price);
    static void EraseTapCoins();
    // The token balances were read anew (they live in the store): raises OnGemsAmountUpdated.
    static void GemBalancesChanged();

    // The texts of a score upload, in request order.
    struct ScoreTexts {
        std::string TapsT;
        std::string TapsCR;
        std::string TimeTotal;
        std::string TimeRound;
        std::string oppenedP;
        std::string reinvest;
        std::string coins;
    };
    // The score as it stands: the statistics record and the tap-coin balance. The wallet's upload and the
    // statistic popup's save-and-close both send these.
    static ScoreTexts GetScoreTexts();
    // Uploads the score (after every tap-coin purchase).
    static void save();

    // Sends a score upload. The online layer installs it, so this wallet knows nothing of the game server;
    // without one the score is only logged.
    using ScoreUploader = std::function<Engine::Routine<>(ScoreTexts)>;
    static void SetScoreUploader(ScoreUploader uploader);

private:
    static Engine::Routine<> saveScore(ScoreTexts texts);
};

}  // namespace Brisko::Game::Logic::Currencies
