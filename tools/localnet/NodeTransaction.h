#pragma once
// A transfer transaction as the node builds, decodes and applies it, with its canonical bytes.
//
// Canonical bytes (all integers big-endian; "str" and "bytes" are a u32 length then the bytes):
//   u32 version | bytes chainId | u64 nonce | 32 bytes sender public key | i32 permissionId |
//   u32 contract count, then per contract: u32 type | 32 bytes receiver public key | i64 amount | str kda |
//   u32 data count, then per entry: bytes | i64 kAppFee | i64 bandwidthFee | str kdaFee.kda | i64
//   kdaFee.amount
// The hash is SHA-256 over these bytes; signatures are not part of them. Decoding the JSON by meaning
// rather than hashing its text keeps the hash independent of member order and spacing.

#include "localnet/ChainAddress.h"
#include "localnet/ChainReply.h"
#include "localnet/Ledger.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Brisko::Localnet {

struct NodeContract {
    std::int64_t type = 0;
    PublicKey receiver{};
    std::int64_t amount = 0;
    std::string kda;
};

class NodeTransaction {
public:
    static constexpr std::uint32_t CurrentVersion = 1;
    static constexpr std::string_view ChainId = "zorvek-localnet";
    static constexpr size_t MaxContracts = 20;
    static constexpr size_t MaxDataEntries = 16;
    static constexpr size_t MaxDataBytes = 4096;
    static constexpr size_t MaxSignatures = 16;

    std::uint64_t nonce = 0;
    PublicKey sender{};
    std::vector<NodeContract> contracts;
    std::int32_t permissionId = 0;
    std::vector<Bytes> data;
    std::int64_t kAppFee = 0;
    std::int64_t bandwidthFee = 0;
    std::uint32_t version = CurrentVersion;
    Bytes chainId = Bytes(ChainId.begin(), ChainId.end());
    std::string kdaFeeToken;
    std::int64_t kdaFeeAmount = 0;
    std::vector<Bytes> signatures;

    // Reads a Transaction ({"rawData":{..},"signature":[..],..}); members matched ignoring case.
    // On failure, `error` says what is wrong.
    static std::optional<NodeTransaction> FromJson(const Json& tx, std::string& error);
    Json ToJson() const;

    Bytes CanonicalBytes() const;
    // Lower-case hexadecimal SHA-256 of the canonical bytes.
    std::string Hash() const;
    // True when one of the signatures is the sender's Ed25519 signature of the 32 hash bytes.
    bool SignedBySender() const;
    // What the ledger keeps of it: addresses as bech32, the message entries joined by line breaks.
    LedgerTransaction ForLedger(const std::string& hash) const;

    // The contract entry as it travels inside rawData.contract.
    static Json ContractJson(const NodeContract& contract);
};

}  // namespace Brisko::Localnet
