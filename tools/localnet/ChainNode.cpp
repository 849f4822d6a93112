/*
 * Takes a transfer from request to ledger in three separate calls: build, decode and broadcast.
 * Nothing is kept here between them; the client carries the transaction, so it is parsed and
 * checked against the same rules in each call. Building also compares the nonce with the account,
 * while broadcasting leaves nonce and funds to the ledger's Apply, whose outcome becomes the reply
 * code. The ledger is the only shared state, and it also supplies the status shown by decode.
 */
#include "localnet/ChainNode.h"

#include "engine/base/Log.h"

#include <sodium.h>

#include <limits>

namespace Brisko::Localnet {

namespace {

constexpr std::string_view InvalidRequest = "invalid_request";
constexpr std::string_view InvalidNonce = "invalid_nonce";
constexpr std::string_view InvalidSignature = "invalid_signature";
constexpr std::string_view InsufficientFunds = "insufficient_funds";
constexpr std::string_view AlreadyApplied = "already_applied";
constexpr std::string_view InternalError = "internal_error";

// Runs a handler and turns an exception, from the JSON library or the ledger for instance, into a
// logged 500 reply. The name given is used only in the log line.
template <class Fn>
JsonReply Guarded(const char* what, Fn&& fn) {
    try {
        return fn();
    } catch (const std::exception& e) {
        Engine::Log::ErrorFormat("{0} failed: {1}", what, e.what());
        return ChainReply::Failure(500, InternalError, "internal error");
    }
}

}  // namespace

ChainNode::ChainNode(Ledger& ledger) : _ledger(ledger) {
    // sodium_init returns 1 when the library is already set up, so a second node in one process is
    // no error; only a negative result is.
    if (sodium_init() < 0) {
        Engine::Log::Error("Unable to initialise libsodium");
    }
}

// Returns the text of the first broken rule and looks no further. The order matters to clients
// only through which message they see. It needs the ledger for the token lookups, so a result can
// change when the tokens do.
std::string ChainNode::CheckRules(const NodeTransaction& tx) {
    if (tx.version != NodeTransaction::CurrentVersion) {
        return "unsupported transaction version";
    }
    // The transaction holds its chain id as bytes, so the constant is converted first; the
    // comparison then covers length and content.
    if (tx.chainId != Bytes(NodeTransaction::ChainId.begin(), NodeTransaction::ChainId.end())) {
        return "transaction for another chain";
    }
    if (tx.permissionId != 0) {
        return "only the owner permission (0) is supported";
    }
    if (tx.contracts.empty() || tx.contracts.size() > NodeTransaction::MaxContracts) {
        return "a transaction carries 1 to 20 contracts";
    }
    for (const NodeContract& contract : tx.contracts) {
        if (contract.type != TransferType) {
            return "only transfer contracts are supported";
        }
        if (contract.amount <= 0) {
            return "transfer amounts must be positive";
        }
        if (!_ledger.FindToken(contract.kda)) {
            return "unknown kda " + contract.kda;
        }
    }
    auto feeToken = _ledger.FindToken(tx.kdaFeeToken);
    if (!feeToken) {
        return "unknown kdaFee " + tx.kdaFeeToken;
    }
    // The fee must match exactly, so overpaying is refused too. With a token fee of 5, kAppFee and
    // kdaFeeAmount must both be 5 and bandwidthFee 0. A fee changed after the transaction was
    // built makes it fail here at broadcast.
    if (tx.kAppFee != feeToken->fee || tx.bandwidthFee != 0 || tx.kdaFeeAmount != feeToken->fee) {
        return "the fee does not match the node's fee for " + feeToken->id;
    }
    // Account nonces are signed 64-bit numbers while the transaction's is unsigned. Capping it at
    // the signed maximum keeps later conversions from turning a huge nonce negative.
    if (tx.nonce > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
        return "nonce out of range";
    }
    return {};
}

// Reads the request field by field, puts in the node's own fee, and returns the transaction
// unsigned. The client's fee amount is never read; it only picks the token that pays.
JsonReply ChainNode::Send(std::string_view body) {
    return Guarded("transaction/send", [&]() -> JsonReply {
        auto request = ChainReply::ParseObject(body);
        if (!request) {
            return ChainReply::Failure(400, InvalidRequest, "the body is not a JSON object");
        }
        const Json* type = ChainReply::Member(*request, "type");
        if (type == nullptr || !type->is_number_integer() || type->get<std::int64_t>() != TransferType) {
            return ChainReply::Failure(400, InvalidRequest, "only transfer requests (type 0) are supported");
        }
        const Json* sender = ChainReply::Member(*request, "sender");
        auto senderKey = sender != nullptr && sender->is_string()
                             ? ChainAddress::Decode(sender->get_ref<const std::string&>())
                             : std::nullopt;
        if (!senderKey) {
            return ChainReply::Failure(400, InvalidRequest, "sender is not a zrv address");
        }
        const Json* nonce = ChainReply::Member(*request, "nonce");
        // The JSON parser stores 7 as unsigned and -1 as signed, so the sign test is needed only
        // for the signed kind. 7.0 is a floating-point value and is refused.
        if (nonce == nullptr || !nonce->is_number_integer() ||
            (!nonce->is_number_unsigned() && nonce->get<std::int64_t>() < 0)) {
            return ChainReply::Failure(400, InvalidRequest, "nonce must be a non-negative integer");
        }
        const Json* permission = ChainReply::Member(*request, "permID");
        // permID may be left out or null; both mean the owner permission 0.
        if (permission != nullptr && !permission->is_null() &&
            (!permission->is_number_integer() || permission->get<std::int64_t>() != 0)) {
            return ChainReply::Failure(400, InvalidRequest, "permID must be 0");
        }
        const Json* contracts = ChainReply::Member(*request, "contracts");
        if (contracts == nullptr || !contracts->is_array() || contracts->empty() ||
            contracts->size() > NodeTransaction::MaxContracts) {
            return ChainReply::Failure(400, InvalidRequest, "contracts must hold 1 to 20 contracts");
        }
        const Json* kdaFee = ChainReply::Member(*request, "kdaFee");
        if (kdaFee == nullptr || !kdaFee->is_string()) {
            return ChainReply::Failure(400, InvalidRequest, "kdaFee must name a token");
        }
        auto feeToken = _ledger.FindToken(kdaFee->get<std::string>());
        if (!feeToken) {
            return ChainReply::Failure(400, InvalidRequest, "unknown kdaFee " + kdaFee->get<std::string>());
        }

        // The unsigned transaction travels through the same reader the other two calls use, so all
        // three apply one set of rules.
        NodeTransaction built;
        built.sender = *senderKey;
        built.nonce = nonce->is_number_unsigned() ? nonce->get<std::uint64_t>()
                                                  : static_cast<std::uint64_t>(nonce->get<std::int64_t>());
        built.kAppFee = feeToken->fee;
        // The id comes from the ledger's record, not from the request, so the transaction carries
        // the ledger's spelling.
        built.kdaFeeToken = feeToken->id;
        built.kdaFeeAmount = feeToken->fee;
        Json raw = built.ToJson();
        Json contractList = Json::array();
        // Contracts are wrapped without a look inside. Their contents are first judged by FromJson
        // and CheckRules below, which is why a malformed one gets its error from there.
        for (const Json& contract : *contracts) {
            Json entry;
            entry["type"] = TransferType;
            entry["parameter"] = contract;
            contractList.push_back(std::move(entry));
        }
        // Replaces the list ToJson wrote, which is empty because built has no contracts of its
        // own.
        raw["rawData"]["contract"] = std::move(contractList);
        if (const Json* data = ChainReply::Member(*request, "data"); data != nullptr) {
            raw["rawData"]["data"] = *data;
        }
        std::string error;
        auto tx = NodeTransaction::FromJson(raw, error);
        if (!tx) {
            return ChainReply::Failure(400, InvalidRequest, error);
        }
        if (std::string rule = CheckRules(*tx); !rule.empty()) {
            return ChainReply::Failure(400, InvalidRequest, rule);
        }
        // The account is looked up by the address encoded from the key, so an upper-case sender in
        // the request finds the same account.
        std::string senderAddress = ChainAddress::FromPublicKey(tx->sender);
        std::int64_t accountNonce = _ledger.Account(senderAddress).nonce;
        // Only an exact match passes: for an account at nonce 3, both 2 and 4 are refused. The
        // cast is sound for non-negative account nonces, and CheckRules has already bounded the
        // other side.
        if (tx->nonce != static_cast<std::uint64_t>(accountNonce)) {
            return ChainReply::Failure(400, InvalidNonce,
                                       "nonce " + std::to_string(tx->nonce) +
                                           " does not match the account's nonce " +
                                           std::to_string(accountNonce));
        }
        Json result;
        result["result"] = tx->ToJson();
        return ChainReply::Success(result);
    });
}

// Describes a transaction together with what the ledger knows of its hash. Without a record it is
// pending and stamped with the ledger's present time; an applied one shows its block and "Ok"; a
// rejected one shows block 0 and the recorded reason.
Json ChainNode::Readable(const NodeTransaction& tx, const std::string& hash) {
    auto record = _ledger.FindTransaction(hash);
    bool applied = record && record->status == Ledger::Applied;
    Json api;
    api["hash"] = hash;
    api["blockNum"] = applied ? record->block : 0;
    api["sender"] = ChainAddress::FromPublicKey(tx.sender);
    api["nonce"] = tx.nonce;
    api["permissionID"] = tx.permissionId;
    Json data = Json::array();
    for (const Bytes& entry : tx.data) {
        // These bytes need not be valid UTF-8; ChainReply::Dump replaces bad sequences when the
        // reply is written, where a strict dump would throw.
        data.push_back(std::string(entry.begin(), entry.end()));
    }
    api["data"] = std::move(data);
    api["timestamp"] = record ? record->createdAt : _ledger.Now();
    api["kAppFee"] = tx.kAppFee;
    api["bandwidthFee"] = tx.bandwidthFee;
    api["status"] = !record ? "pending" : applied ? "success" : "fail";
    // The reason is read only when a record exists, because the missing record is tested first.
    api["resultCode"] = !record ? "" : applied ? "Ok" : record->reason;
    api["version"] = tx.version;
    api["chainID"] = std::string(tx.chainId.begin(), tx.chainId.end());
    Json signatures = Json::array();
    for (const Bytes& signature : tx.signatures) {
        signatures.push_back(ChainReply::Hex(signature));
    }
    api["signature"] = std::move(signatures);
    api["receipts"] = Json::object();
    Json contracts = Json::array();
    for (const NodeContract& contract : tx.contracts) {
        Json entry = NodeTransaction::ContractJson(contract);
        entry["typeString"] = "TransferContractType";
        contracts.push_back(std::move(entry));
    }
    api["contracts"] = std::move(contracts);
    return api;
}

// Signatures are listed in the reply but not verified here, so an unsigned transaction can be
// decoded to obtain the hash to sign.
JsonReply ChainNode::Decode(std::string_view body) {
    return Guarded("transaction/decode", [&]() -> JsonReply {
        auto request = ChainReply::ParseObject(body);
        if (!request) {
            return ChainReply::Failure(400, InvalidRequest, "the body is not a JSON object");
        }
        std::string error;
        auto tx = NodeTransaction::FromJson(*request, error);
        if (!tx) {
            return ChainReply::Failure(400, InvalidRequest, error);
        }
        if (std::string rule = CheckRules(*tx); !rule.empty()) {
            return ChainReply::Failure(400, InvalidRequest, rule);
        }
        std::string hash = tx->Hash();
        // Noted only after the rules have passed, so hashes of refused transactions do not reach
        // the ledger this way.
        _ledger.NoteDecoded(hash);
        Json result;
        result["tx"] = Readable(*tx, hash);
        return ChainReply::Success(result);
    });
}

// Callers must test refusal before outcome: outcome starts as Applied and keeps that value when a
// rule or the signature stops the transaction. The hash is still empty after a broken rule, but
// set after a bad signature.
ChainNode::Submission ChainNode::Submit(const NodeTransaction& tx) {
    Submission submission;
    // The rules run again because the client may have changed the transaction since it was built
    // or decoded.
    if (std::string rule = CheckRules(tx); !rule.empty()) {
        submission.refusal = std::move(rule);
        return submission;
    }
    // The hash is derived again from the submitted fields, so a signature only ever covers exactly what is
    // applied.
    submission.hash = tx.Hash();
    if (tx.signatures.empty() || !tx.SignedBySender()) {
        Engine::Log::WarningFormat("Refused transaction {0}: no valid signature of the sender",
                                   submission.hash);
        submission.badSignature = true;
        submission.refusal = "the transaction is not signed by its sender";
        return submission;
    }
    // One entry serves both Apply and RecordRejected, so a refusal is recorded with the same hash
    // and fields that were tried.
    const LedgerTransaction entry = tx.ForLedger(submission.hash);
    submission.outcome = _ledger.Apply(entry);
    if (submission.outcome == ApplyOutcome::Applied) {
        Engine::Log::DebugFormat("Applied transaction {0} from {1} (nonce {2})", submission.hash,
                                 entry.sender, entry.nonce);
    } else if (submission.outcome != ApplyOutcome::AlreadyApplied) {
        _ledger.RecordRejected(entry, ApplyOutcomeText(submission.outcome));
        Engine::Log::WarningFormat("Refused transaction {0}: {1}", submission.hash,
                                   ApplyOutcomeText(submission.outcome));
    }
    return submission;
}

JsonReply ChainNode::Broadcast(std::string_view body) {
    return Guarded("transaction/broadcast", [&]() -> JsonReply {
        auto request = ChainReply::ParseObject(body);
        // The pointer leads into request, which must therefore stay alive until FromJson has read
        // the transaction.
        const Json* txJson = request ? ChainReply::Member(*request, "tx") : nullptr;
        if (txJson == nullptr || !txJson->is_object()) {
            return ChainReply::Failure(400, InvalidRequest, "the body must be {\"tx\": transaction}");
        }
        std::string error;
        auto tx = NodeTransaction::FromJson(*txJson, error);
        if (!tx) {
            return ChainReply::Failure(400, InvalidRequest, error);
        }
        const Submission submission = Submit(*tx);
        // Comes before the switch because a refused submission still carries the default outcome
        // Applied and would be reported as a success.
        if (!submission.refusal.empty()) {
            return ChainReply::Failure(400, submission.badSignature ? InvalidSignature : InvalidRequest,
                                       submission.refusal);
        }
        switch (submission.outcome) {
            case ApplyOutcome::Applied: {
                Json result;
                result["txCount"] = 1;
                result["txHash"] = submission.hash;
                return ChainReply::Success(result);
            }
            case ApplyOutcome::AlreadyApplied:
                // Status 409 sets a repeat apart from the 400 refusals, so a client that sends
                // again after a lost reply can tell that its transfer went through.
                return ChainReply::Failure(409, AlreadyApplied, ApplyOutcomeText(submission.outcome));
            case ApplyOutcome::WrongNonce:
                return ChainReply::Failure(400, InvalidNonce, ApplyOutcomeText(submission.outcome));
            case ApplyOutcome::InsufficientFunds:
                return ChainReply::Failure(400, InsufficientFunds, ApplyOutcomeText(submission.outcome));
            // These outcomes have no code of their own and share the general reply after the
            // switch.
            case ApplyOutcome::UnknownToken:
            case ApplyOutcome::Overflow:
                break;
        }
        return ChainReply::Failure(400, InvalidRequest, ApplyOutcomeText(submission.outcome));
    });
}

}  // namespace Brisko::Localnet
