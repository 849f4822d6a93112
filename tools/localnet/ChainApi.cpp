/*
 * Answers the two read-only queries of the chain API from the shared ledger. An account query
 * first brings the address to canonical form, since the ledger is asked by that text, then joins
 * the balances with the token list to add each precision. An asset query looks up one token and
 * derives its minted total. Exceptions end in the handler itself as a 500 reply.
 */
#include "localnet/ChainApi.h"

#include "engine/base/Log.h"
#include "localnet/ChainAddress.h"

namespace Brisko::Localnet {

namespace {

constexpr std::int64_t FungibleAssetType = 0;

}  // namespace

JsonReply ChainApi::GetAccount(const std::string& address) {
    try {
        auto canonical = ChainAddress::Canonical(address);
        if (!canonical) {
            return ChainReply::Failure(400, "invalid_request", "not a zrv address");
        }
        ChainAccountState state = _ledger.Account(*canonical);
        std::map<std::string, TokenInfo> tokens;
        for (TokenInfo& token : _ledger.Tokens()) {
            // The map entry's key is built before its value, so the id is copied before the move
            // empties the token.
            tokens.emplace(token.id, std::move(token));
        }
        Json account;
        account["address"] = *canonical;
        account["nonce"] = state.nonce;
        account["username"] = "";
        account["rootHash"] = "";
        auto native = state.balances.find(std::string(NativeToken));
        account["balance"] = native != state.balances.end() ? native->second : 0;
        account["frozenBalance"] = 0;
        account["allowance"] = 0;
        // Starts as an object so that an account without other tokens gives {} instead of null.
        Json assets = Json::object();
        for (const auto& [token, amount] : state.balances) {
            // The native token is already reported as the account's own balance, so listing it
            // here would show it twice.
            if (token == NativeToken) {
                continue;
            }
            auto info = tokens.find(token);
            Json asset;
            asset["address"] = *canonical;
            asset["assetId"] = token;
            asset["assetType"] = FungibleAssetType;
            asset["balance"] = amount;
            // A balance whose token is missing from the token list is still shown, with precision
            // 0.
            asset["precision"] = info != tokens.end() ? info->second.precision : 0;
            asset["frozenBalance"] = 0;
            asset["unfrozenBalance"] = 0;
            asset["buckets"] = Json::array();
            assets[token] = std::move(asset);
        }
        account["assets"] = std::move(assets);
        Json data;
        data["account"] = std::move(account);
        return ChainReply::Success(data);
    } catch (const std::exception& e) {
        Engine::Log::ErrorFormat("address/ failed: {0}", e.what());
        return ChainReply::Failure(500, "internal_error", "internal error");
    }
}

JsonReply ChainApi::GetAsset(const std::string& assetId) {
    try {
        auto token = _ledger.FindToken(assetId);
        if (!token) {
            return ChainReply::Failure(404, "not_found", "asset not found");
        }
        std::int64_t supply = _ledger.CirculatingSupply(token->id);
        std::int64_t burned = _ledger.BurnedFees(token->id);
        // Minted is what circulates plus what was burned as fees: a supply of 900 with 100 burned
        // gives 1000. A sum beyond 64 bits is capped at the largest value.
        std::int64_t minted = 0;
        if (__builtin_add_overflow(supply, burned, &minted)) {
            minted = INT64_MAX;
        }
        Json asset;
        asset["assetType"] = "Fungible";
        asset["assetID"] = token->id;
        asset["name"] = token->name;
        asset["ticker"] = token->ticker;
        asset["ownerAddress"] = ChainAddress::FromPublicKey(PublicKey{});
        asset["logo"] = "";
        asset["precision"] = token->precision;
        asset["initialSupply"] = 0;
        asset["circulatingSupply"] = supply;
        asset["maxSupply"] = 0;
        asset["mintedValue"] = minted;
        asset["burnedValue"] = burned;
        asset["hidden"] = false;
        asset["verified"] = true;
        asset["metadata"] = "";
        asset["mime"] = "";
        Json data;
        data["asset"] = std::move(asset);
        return ChainReply::Success(data);
    } catch (const std::exception& e) {
        // The exception text goes to the log only; the client gets a fixed message.
        Engine::Log::ErrorFormat("assets/ failed: {0}", e.what());
        return ChainReply::Failure(500, "internal_error", "internal error");
    }
}

}  // namespace Brisko::Localnet
