#pragma once
// The tap-coin balance (persisted as invariant text) and the last gem figures the wallet recorded. The gem
// balances themselves are the token balances the game server reports, read from the preference store.

#include "core/Data.h"
#include "engine/base/Decimal.h"

#include <string>

namespace Brisko::Game::Logic::Currencies {

class WalletData : public Storage::Record<WalletData> {
public:
    static constexpr const char* StoreKey = "WalletData";

    // Parsed from the stored text on first access (text that does not parse reads as 0).
    Engine::Decimal TapCoinsAmount();
    // Stores the value with its scale ("1.50" stays "1.50") and marks the record dirty when it changes.
    void SetTapCoinsAmount(Engine::Decimal value);

    // The integer under "zorvekZVQ" (0 when absent).
    Engine::Decimal GemsAmount() const;
    // Records the figure (it does not change the store's balance).
    void SetGemsAmount(Engine::Decimal value);
    // The integer under "zorvekRUXO" (0 when absent).
    Engine::Decimal GemsAmountRuxo() const;
    void SetGemsAmountRuxo(Engine::Decimal value);

    static constexpr auto JsonFields() {
        return Engine::JsonTable(Engine::JsonField("_tapCoinsAmountStr", &WalletData::_tapCoinsAmountStr),
                                 Engine::JsonField("_gemsAmountStr", &WalletData::_gemsAmountStr))
            // The amount is parsed again from the text read.
            .Check([](WalletData& wallet, const Engine::JsonScope&) { wallet._coinsInitialized = false; });
    }

private:
    void EnsureCoinsParsed();

    std::string _tapCoinsAmountStr;
    std::string _gemsAmountStr;
    Engine::Decimal _tapCoinsAmount;
    Engine::Decimal _gemsAmount;
    Engine::Decimal _gemsAmountRuxo;
    bool _coinsInitialized = false;
    bool _gemsInitialized = false;
};

}  // namespace Brisko::Game::Logic::Currencies
