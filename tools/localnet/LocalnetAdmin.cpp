/*
 * Checks operator input and passes it on to the ledger or the game store. Commands that can refuse
 * their input do so before the store or ledger is changed, and answer with an AdminResult whose
 * text can be shown as it is. Mint turns a decimal amount into smallest units and hands over to
 * MintUnits, which does the address check and the actual minting. Addresses are made canonical
 * before they reach the ledger, since it looks them up by exact text.
 */
#include "localnet/LocalnetAdmin.h"

#include "engine/base/Log.h"
#include "localnet/ChainAddress.h"
#include "localnet/TokenAmount.h"

#include <algorithm>

namespace Brisko::Localnet {

AdminResult LocalnetAdmin::Mint(const std::string& address, const std::string& token,
                                const std::string& amount) {
    auto info = _ledger.FindToken(token);
    if (!info) {
        return {false, "Unknown token " + token};
    }
    // The token's precision sets the scale: with precision 2, "2.5" becomes 250 units. This is why
    // the token is looked up before the amount is parsed.
    auto units = TokenAmount::Parse(amount, info->precision);
    if (!units || *units <= 0) {
        return {false, "Invalid amount " + amount + " for " + token + " (precision " +
                           std::to_string(info->precision) + ")"};
    }
    return MintUnits(address, token, *units);
}

AdminResult LocalnetAdmin::MintUnits(const std::string& address, const std::string& token,
                                     std::int64_t units) {
    auto canonical = ChainAddress::Canonical(address);
    if (!canonical) {
        return {false, "Invalid address " + address};
    }
    // Mint has already done this lookup, but MintUnits can be called directly and needs the
    // precision to format its reply.
    auto info = _ledger.FindToken(token);
    if (!info) {
        return {false, "Unknown token " + token};
    }
    switch (_ledger.Mint(*canonical, token, units)) {
        case MintOutcome::Minted: {
            // Read after the mint, so the reply shows the new total, while the log line shows only
            // the amount added.
            std::string balance = TokenAmount::Format(_ledger.Balance(*canonical, token), info->precision);
            Engine::Log::DebugFormat("Minted {0} {1} to {2}", TokenAmount::Format(units, info->precision),
                                     token, *canonical);
            return {true, *canonical + " " + token + " " + balance};
        }
        case MintOutcome::UnknownToken:
            return {false, "Unknown token " + token};
        case MintOutcome::BadAmount:
            return {false, "The amount must be positive"};
        case MintOutcome::Overflow:
            return {false, "The balance would overflow"};
    }
    // Reached only if the outcome is none of the cases above; each of them returns.
    return {false, "Mint failed"};
}

AdminResult LocalnetAdmin::SetRound(std::int64_t round) {
    // The argument is wider than the accepted range so that a value such as 2147483648 is refused
    // here instead of wrapping.
    if (round < 0 || round > INT32_MAX) {
        return {false, "The round must be between 0 and 2147483647"};
    }
    _store.SetRound(round);
    return {true, "round " + std::to_string(round)};
}

AdminResult LocalnetAdmin::SetRoundMarker(std::int64_t marker) {
    // Unlike the round, the marker may be negative.
    if (marker < INT32_MIN || marker > INT32_MAX) {
        return {false, "The round marker must fit a 32-bit integer"};
    }
    _store.SetRoundMarker(marker);
    return {true, "round marker " + std::to_string(marker)};
}

AdminResult LocalnetAdmin::SetMaintenance(bool on) {
    _store.SetMaintenance(on);
    return {true, on ? "maintenance on" : "maintenance off"};
}

AdminResult LocalnetAdmin::SetForcedPending(std::int64_t count) {
    if (count < 0) {
        return {false, "The count must not be negative"};
    }
    _store.SetForcedPending(count);
    return {true, "forced pending " + std::to_string(count)};
}

// Hands the store's own constant over directly, without the range check that SetForcedPending
// applies to a count.
AdminResult LocalnetAdmin::SetForcedPendingForever() {
    _store.SetForcedPending(GameStore::ForcedPendingForever);
    return {true, "forced pending always"};
}

AdminResult LocalnetAdmin::SetPrizePool(const std::string& text) {
    bool clean = !text.empty() && text.size() <= 128 && std::none_of(text.begin(), text.end(), [](char c) {
        // Plain char may be signed, and then bytes from 128 up, as in UTF-8 text, would be
        // negative and fail the test against 32. The cast lets them through. The limit of 128
        // counts bytes, so accented text reaches it with fewer characters.
        auto u = static_cast<unsigned char>(c);
        return c == ';' || u < 32 || u == 127;
    });
    if (!clean) {
        return {false, "The prize pool must be 1 to 128 printable characters without \";\""};
    }
    _store.SetPrizePool(text);
    return {true, "prize pool " + text};
}

std::vector<OutboxMessage> LocalnetAdmin::Outbox(const std::optional<std::string>& email) {
    if (!email) {
        return _store.Outbox(std::nullopt);
    }
    // Lowers only A to Z and leaves other bytes as they are, whatever the locale.
    std::string lower = *email;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    return _store.Outbox(lower);
}

std::vector<TransactionRecord> LocalnetAdmin::Transactions() {
    return _ledger.Transactions();
}

// Nothing means the address is malformed; a valid address that the ledger has no row for gives 0.
std::optional<std::int64_t> LocalnetAdmin::Balance(const std::string& address, const std::string& token) {
    auto canonical = ChainAddress::Canonical(address);
    if (!canonical) {
        return std::nullopt;
    }
    return _ledger.Balance(*canonical, token);
}

std::optional<std::int64_t> LocalnetAdmin::Nonce(const std::string& address) {
    auto canonical = ChainAddress::Canonical(address);
    if (!canonical) {
        return std::nullopt;
    }
    return _ledger.Account(*canonical).nonce;
}

}  // namespace Brisko::Localnet
