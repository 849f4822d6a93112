/*
 * Holds tap coins twice, as saved text and as a Decimal parsed from it on first use;
 * _coinsInitialized tells whether the Decimal matches the text. Gem getters bypass the record and
 * read the preference store, while gem setters only note a figure in the record.
 */
#include "core/WalletData.h"

#include "core/AppPrefs.h"
#include "engine/prefs/PreferenceStore.h"

namespace Brisko::Game::Logic::Currencies {

namespace {

Engine::Decimal StoredInt(std::string_view key) {
    return Engine::Decimal(Storage::AppPrefs::Store().GetInt(key).value_or(0));
}

}  // namespace

void WalletData::EnsureCoinsParsed() {
    if (!_coinsInitialized) {
        _tapCoinsAmount = Engine::Decimal::Parse(_tapCoinsAmountStr);
        _coinsInitialized = true;
    }
}

Engine::Decimal WalletData::TapCoinsAmount() {
    EnsureCoinsParsed();
    return _tapCoinsAmount;
}

void WalletData::SetTapCoinsAmount(Engine::Decimal value) {
    // Parse before comparing: otherwise, with "25" stored and not yet read, setting 0 would equal
    // the default amount and be dropped as no change.
    EnsureCoinsParsed();
    // 1.5 and 1.50 are equal: the stored text keeps the scale it had.
    if (value == _tapCoinsAmount) {
        return;
    }
    _tapCoinsAmount = value;
    _tapCoinsAmountStr = value.ToString();
    _coinsInitialized = true;
    MarkDirty();
}

Engine::Decimal WalletData::GemsAmount() const {
    return StoredInt("zorvekZVQ");
}

void WalletData::SetGemsAmount(Engine::Decimal value) {
    // Compares with the last recorded figure, not with the store's balance that GemsAmount
    // returns.
    if (value != _gemsAmount) {
        _gemsAmount = value;
        _gemsAmountStr = value.ToString();
        _gemsInitialized = true;
        MarkDirty();
    }
}

Engine::Decimal WalletData::GemsAmountRuxo() const {
    return StoredInt("zorvekRUXO");
}

void WalletData::SetGemsAmountRuxo(Engine::Decimal value) {
    if (value != _gemsAmountRuxo) {
        _gemsAmountRuxo = value;
        _gemsInitialized = true;
        MarkDirty();
    }
}

}  // namespace Brisko::Game::Logic::Currencies
