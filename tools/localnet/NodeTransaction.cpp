/*
 * Converts a transfer transaction between JSON, the canonical byte string and the record the
 * ledger keeps. FromJson checks the JSON one part at a time and stops at the first fault, so a
 * caller gets either a complete object or an error text. CanonicalBytes is the shared base: Hash
 * and SignedBySender both digest its output, which ties a signature to the same fields as the
 * hash. ToJson writes the form FromJson reads, and ForLedger keeps only what the ledger needs. The
 * anonymous helpers do the bounded reading and the byte writing.
 */
#include "localnet/NodeTransaction.h"

#include <sodium.h>

#include <limits>

namespace Brisko::Localnet {

namespace {

// Gives nothing for a missing member, a non-integer or a value out of range; 1.0 is refused too,
// as the JSON library stores it as a float. The unsigned branch tests only the upper bound, so
// `min` must be zero or below, as every caller here passes it, and `max` must not be negative.
std::optional<std::int64_t> ReadInteger(const Json* value, std::int64_t min, std::int64_t max) {
    if (value == nullptr || !value->is_number_integer()) {
        return std::nullopt;
    }
    // The parser stores non-negative integers as unsigned. Comparing before narrowing matters:
    // 18446744073709551615 cast first would become -1 and pass a signed upper bound.
    if (value->is_number_unsigned()) {
        auto u = value->get<std::uint64_t>();
        if (u > static_cast<std::uint64_t>(max)) {
            return std::nullopt;
        }
        return static_cast<std::int64_t>(u);
    }
    auto s = value->get<std::int64_t>();
    if (s < min || s > max) {
        return std::nullopt;
    }
    return s;
}

// Separate from ReadInteger because a nonce may use the full 64-bit unsigned range, which a signed
// result cannot hold.
std::optional<std::uint64_t> ReadUnsigned(const Json* value) {
    if (value == nullptr || !value->is_number_integer()) {
        return std::nullopt;
    }
    if (value->is_number_unsigned()) {
        return value->get<std::uint64_t>();
    }
    // A value stored as signed may still be non-negative, for instance when the JSON was built in
    // code from a signed integer, so only the sign decides.
    auto s = value->get<std::int64_t>();
    if (s < 0) {
        return std::nullopt;
    }
    return static_cast<std::uint64_t>(s);
}

std::optional<Bytes> ReadBytes(const Json* value) {
    if (value == nullptr || !value->is_string()) {
        return std::nullopt;
    }
    return ChainReply::FromBase64(value->get_ref<const std::string&>());
}

// A list of Base64 byte arrays; an absent member or null is the empty list.
bool ReadByteList(const Json* value, size_t maxEntries, size_t maxBytes, std::vector<Bytes>& out) {
    // Cleared first, so old content never mixes with new. On failure `out` may still hold the
    // entries before the bad one; FromJson then drops the whole object.
    out.clear();
    if (value == nullptr || value->is_null()) {
        return true;
    }
    if (!value->is_array() || value->size() > maxEntries) {
        return false;
    }
    for (const Json& entry : *value) {
        auto bytes = ReadBytes(&entry);
        // The limit counts decoded bytes, not the longer Base64 text.
        if (!bytes || bytes->size() > maxBytes) {
            return false;
        }
        out.push_back(std::move(*bytes));
    }
    return true;
}

// Collects the canonical bytes. Variable-length fields go through Sized, whose length prefix keeps
// neighbours apart: "ab" then "c" and "a" then "bc" would otherwise give the same bytes and so the
// same hash.
class Writer {
public:
    void U32(std::uint32_t v) {
        // Highest byte first, whatever the machine's own order: 258 is written as 0, 0, 1, 2.
        for (int shift = 24; shift >= 0; shift -= 8) {
            _out.push_back(static_cast<std::uint8_t>(v >> shift));
        }
    }
    void U64(std::uint64_t v) {
        for (int shift = 56; shift >= 0; shift -= 8) {
            _out.push_back(static_cast<std::uint8_t>(v >> shift));
        }
    }
    // Signed values are written as their two's complement pattern, so -1 becomes eight 0xFF bytes.
    void I64(std::int64_t v) { U64(static_cast<std::uint64_t>(v)); }
    void I32(std::int32_t v) { U32(static_cast<std::uint32_t>(v)); }
    // No length prefix, since a public key has a fixed size.
    void Fixed(const PublicKey& key) { _out.insert(_out.end(), key.begin(), key.end()); }
    void Sized(const std::uint8_t* data, size_t size) {
        U32(static_cast<std::uint32_t>(size));
        _out.insert(_out.end(), data, data + size);
    }
    void Sized(const Bytes& bytes) { Sized(bytes.data(), bytes.size()); }
    void Sized(const std::string& text) {
        Sized(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    }
    // Moves the buffer out, so the writer is finished after this call.
    Bytes Take() { return std::move(_out); }

private:
    Bytes _out;
};

}  // namespace

// Members outside rawData and signature, such as result or block, are ignored. `error` is written
// only on failure. Signatures are checked for shape alone; whether one belongs to the sender is
// left to SignedBySender.
std::optional<NodeTransaction> NodeTransaction::FromJson(const Json& tx, std::string& error) {
    const Json* raw = ChainReply::Member(tx, "rawData");
    if (raw == nullptr || !raw->is_object()) {
        error = "transaction without rawData";
        return std::nullopt;
    }
    NodeTransaction out;

    auto nonce = ReadUnsigned(ChainReply::Member(*raw, "nonce"));
    if (!nonce) {
        error = "rawData.nonce must be an unsigned integer";
        return std::nullopt;
    }
    out.nonce = *nonce;

    auto sender = ReadBytes(ChainReply::Member(*raw, "sender"));
    // The size must be proven before the copy below, which writes into a fixed array with no bound
    // of its own.
    if (!sender || sender->size() != out.sender.size()) {
        error = "rawData.sender must be a 32-byte public key in Base64";
        return std::nullopt;
    }
    std::copy(sender->begin(), sender->end(), out.sender.begin());

    const Json* contracts = ChainReply::Member(*raw, "contract");
    if (contracts == nullptr || !contracts->is_array() || contracts->empty() ||
        contracts->size() > MaxContracts) {
        error = "rawData.contract must hold 1 to 20 contracts";
        return std::nullopt;
    }
    for (const Json& entry : *contracts) {
        NodeContract contract;
        // The upper bound keeps the type within 32 bits, because CanonicalBytes writes it as a u32
        // and would otherwise cut it.
        auto type =
            ReadInteger(ChainReply::Member(entry, "type"), 0, std::numeric_limits<std::int32_t>::max());
        const Json* parameter = ChainReply::Member(entry, "parameter");
        if (!type || parameter == nullptr || !parameter->is_object()) {
            error = "a contract needs a type and a parameter object";
            return std::nullopt;
        }
        contract.type = *type;
        const Json* receiver = ChainReply::Member(*parameter, "receiver");
        auto key = receiver != nullptr && receiver->is_string()
                       ? ChainAddress::Decode(receiver->get_ref<const std::string&>())
                       : std::nullopt;
        // The full signed range is accepted, so this step proves only that the amount is an
        // integer that fits 64 bits.
        auto amount =
            ReadInteger(ChainReply::Member(*parameter, "amount"), std::numeric_limits<std::int64_t>::min(),
                        std::numeric_limits<std::int64_t>::max());
        const Json* kda = ChainReply::Member(*parameter, "kda");
        if (!key || !amount || kda == nullptr || !kda->is_string()) {
            error = "a transfer needs a zrv receiver, an integer amount and a kda";
            return std::nullopt;
        }
        contract.receiver = *key;
        contract.amount = *amount;
        contract.kda = kda->get<std::string>();
        out.contracts.push_back(std::move(contract));
    }

    // Optional: absent or null keeps the default 0, while a present value of the wrong kind is an
    // error.
    const Json* permission = ChainReply::Member(*raw, "permissionId");
    if (permission != nullptr && !permission->is_null()) {
        auto value = ReadInteger(permission, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max());
        if (!value) {
            error = "rawData.permissionId must be a 32-bit integer";
            return std::nullopt;
        }
        out.permissionId = static_cast<std::int32_t>(*value);
    }
    if (!ReadByteList(ChainReply::Member(*raw, "data"), MaxDataEntries, MaxDataBytes, out.data)) {
        error = "rawData.data must be a list of Base64 texts";
        return std::nullopt;
    }
    auto kAppFee =
        ReadInteger(ChainReply::Member(*raw, "kAppFee"), 0, std::numeric_limits<std::int64_t>::max());
    auto bandwidthFee =
        ReadInteger(ChainReply::Member(*raw, "bandwidthFee"), 0, std::numeric_limits<std::int64_t>::max());
    // Bounded by the 32-bit maximum so that the cast below loses nothing.
    auto version =
        ReadInteger(ChainReply::Member(*raw, "version"), 0, std::numeric_limits<std::uint32_t>::max());
    auto chainId = ReadBytes(ChainReply::Member(*raw, "chainId"));
    if (!kAppFee || !bandwidthFee || !version || !chainId || chainId->size() > 64) {
        error = "rawData needs kAppFee, bandwidthFee, version and chainId";
        return std::nullopt;
    }
    out.kAppFee = *kAppFee;
    out.bandwidthFee = *bandwidthFee;
    out.version = static_cast<std::uint32_t>(*version);
    out.chainId = std::move(*chainId);

    // A missing kdaFee leaves both the token and the amount empty, so the one check below covers
    // the absent object as well as its absent members.
    const Json* kdaFee = ChainReply::Member(*raw, "kdaFee");
    const Json* feeToken = kdaFee != nullptr ? ChainReply::Member(*kdaFee, "kda") : nullptr;
    auto feeAmount = kdaFee != nullptr ? ReadInteger(ChainReply::Member(*kdaFee, "amount"), 0,
                                                     std::numeric_limits<std::int64_t>::max())
                                       : std::nullopt;
    if (feeToken == nullptr || !feeToken->is_string() || !feeAmount) {
        error = "rawData.kdaFee needs kda and amount";
        return std::nullopt;
    }
    out.kdaFeeToken = feeToken->get<std::string>();
    out.kdaFeeAmount = *feeAmount;

    // 64-byte Ed25519 signatures only; anything else cannot be the sender's.
    if (!ReadByteList(ChainReply::Member(tx, "signature"), MaxSignatures, crypto_sign_BYTES,
                      out.signatures)) {
        error = "signature must be a list of Base64 texts";
        return std::nullopt;
    }
    // ReadByteList has refused longer entries; this refuses shorter ones, so exactly 64 bytes
    // remain. An empty list passes here and makes SignedBySender false.
    for (const Bytes& signature : out.signatures) {
        if (signature.size() != crypto_sign_BYTES) {
            error = "every signature must be 64 bytes";
            return std::nullopt;
        }
    }
    return out;
}

// The inverse of the contract loop in FromJson: the receiver leaves as address text, not as Base64
// like the sender.
Json NodeTransaction::ContractJson(const NodeContract& contract) {
    Json parameter;
    parameter["receiver"] = ChainAddress::FromPublicKey(contract.receiver);
    parameter["amount"] = contract.amount;
    parameter["kda"] = contract.kda;
    Json entry;
    entry["type"] = contract.type;
    entry["parameter"] = std::move(parameter);
    return entry;
}

// Reading the result back with FromJson gives the same canonical fields, and so the same hash.
Json NodeTransaction::ToJson() const {
    Json raw;
    raw["nonce"] = nonce;
    raw["sender"] = ChainReply::Base64(Bytes(sender.begin(), sender.end()));
    Json contractList = Json::array();
    for (const NodeContract& contract : contracts) {
        contractList.push_back(ContractJson(contract));
    }
    raw["contract"] = std::move(contractList);
    raw["permissionId"] = permissionId;
    Json dataList = Json::array();
    for (const Bytes& entry : data) {
        dataList.push_back(ChainReply::Base64(entry));
    }
    raw["data"] = std::move(dataList);
    raw["kAppFee"] = kAppFee;
    raw["bandwidthFee"] = bandwidthFee;
    raw["version"] = version;
    raw["chainId"] = ChainReply::Base64(chainId);
    Json fee;
    fee["kda"] = kdaFeeToken;
    fee["amount"] = kdaFeeAmount;
    raw["kdaFee"] = std::move(fee);

    Json tx;
    tx["rawData"] = std::move(raw);
    Json signatureList = Json::array();
    for (const Bytes& signature : signatures) {
        signatureList.push_back(ChainReply::Base64(signature));
    }
    tx["signature"] = std::move(signatureList);
    // These members are the same for every transaction; FromJson does not read them.
    tx["result"] = 0;
    tx["resultCode"] = 0;
    tx["receipts"] = Json::array();
    tx["block"] = 0;
    return tx;
}

// Order and widths are part of the hash: moving, adding or resizing a field changes every hash and
// makes existing signatures fail.
Bytes NodeTransaction::CanonicalBytes() const {
    Writer w;
    w.U32(version);
    w.Sized(chainId);
    w.U64(nonce);
    w.Fixed(sender);
    w.I32(permissionId);
    // The count marks where the contracts end and the data entries begin.
    w.U32(static_cast<std::uint32_t>(contracts.size()));
    for (const NodeContract& contract : contracts) {
        w.U32(static_cast<std::uint32_t>(contract.type));
        w.Fixed(contract.receiver);
        w.I64(contract.amount);
        w.Sized(contract.kda);
    }
    w.U32(static_cast<std::uint32_t>(data.size()));
    for (const Bytes& entry : data) {
        w.Sized(entry);
    }
    w.I64(kAppFee);
    w.I64(bandwidthFee);
    w.Sized(kdaFeeToken);
    w.I64(kdaFeeAmount);
    return w.Take();
}

// Computed afresh on each call, so a field changed after hashing gives a different result.
std::string NodeTransaction::Hash() const {
    Bytes bytes = CanonicalBytes();
    Bytes digest(crypto_hash_sha256_BYTES);
    crypto_hash_sha256(digest.data(), bytes.data(), bytes.size());
    return ChainReply::Hex(digest);
}

// Tries each signature against one digest and stops at the first match, so signatures by other
// keys do no harm. With no signatures the answer is false.
bool NodeTransaction::SignedBySender() const {
    Bytes digest(crypto_hash_sha256_BYTES);
    Bytes bytes = CanonicalBytes();
    crypto_hash_sha256(digest.data(), bytes.data(), bytes.size());
    for (const Bytes& signature : signatures) {
        // The verify call reads 64 bytes through a bare pointer, so the size is tested first; an
        // object filled in code has not passed FromJson's check.
        if (signature.size() == crypto_sign_BYTES &&
            crypto_sign_verify_detached(signature.data(), digest.data(), digest.size(), sender.data()) == 0) {
            return true;
        }
    }
    return false;
}

// Stores `hash` as given without recomputing it, so the caller must pass this transaction's own.
// Contract types, kAppFee and bandwidthFee are not carried over.
LedgerTransaction NodeTransaction::ForLedger(const std::string& hash) const {
    LedgerTransaction out;
    out.hash = hash;
    out.sender = ChainAddress::FromPublicKey(sender);
    out.nonce = static_cast<std::int64_t>(nonce);
    for (const NodeContract& contract : contracts) {
        out.transfers.push_back(
            TransferRecord{ChainAddress::FromPublicKey(contract.receiver), contract.kda, contract.amount});
    }
    out.feeToken = kdaFeeToken;
    out.feeAmount = kdaFeeAmount;
    for (const Bytes& entry : data) {
        // The break is added only once there is text: "a", "b" gives two lines, while an empty
        // first entry leaves no blank line.
        if (!out.message.empty()) {
            out.message += "\n";
        }
        out.message.append(entry.begin(), entry.end());
    }
    return out;
}

}  // namespace Brisko::Localnet
