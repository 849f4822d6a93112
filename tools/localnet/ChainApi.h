#pragma once
// The chain's public API: GET address/<bech32> and GET assets/<id>.

#include "localnet/ChainReply.h"
#include "localnet/Ledger.h"

#include <string>

namespace Brisko::Localnet {

class ChainApi {
public:
    static constexpr std::string_view NativeToken = "ZRV";

    explicit ChainApi(Ledger& ledger) : _ledger(ledger) {}

    // AccountDataDto; an address the ledger has never seen is an empty account with nonce 0.
    JsonReply GetAccount(const std::string& address);
    // KDADataDto.
    JsonReply GetAsset(const std::string& assetId);

private:
    Ledger& _ledger;
};

}  // namespace Brisko::Localnet
