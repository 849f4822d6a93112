#pragma once
// The chain node: transaction/send builds the unsigned transfer from a SendRequest,
// transaction/decode returns its hash and readable form, transaction/broadcast checks the sender's
// signature, nonce, funds and fee and applies it.

#include "localnet/ChainReply.h"
#include "localnet/Ledger.h"
#include "localnet/NodeTransaction.h"

#include <string>
#include <string_view>

namespace Brisko::Localnet {

class ChainNode {
public:
    static constexpr std::int64_t TransferType = 0;

    explicit ChainNode(Ledger& ledger);

    JsonReply Send(std::string_view body);
    JsonReply Decode(std::string_view body);
    JsonReply Broadcast(std::string_view body);

    struct Submission {
        // Set when a rule or the signature refuses the transaction; nothing is recorded then.
        std::string refusal;
        bool badSignature = false;
        std::string hash;
        ApplyOutcome outcome = ApplyOutcome::Applied;
    };
    // What a broadcast does with a signed transaction: the rules, the signature, then the ledger (a refusal
    // of the ledger is kept for the listing).
    Submission Submit(const NodeTransaction& tx);

private:
    // Checks everything that does not depend on the sender's account: version, chain, contract
    // kinds, receivers, amounts, tokens and the fee the node charges. Empty on success.
    std::string CheckRules(const NodeTransaction& tx);
    Json Readable(const NodeTransaction& tx, const std::string& hash);

    Ledger& _ledger;
};

}  // namespace Brisko::Localnet
