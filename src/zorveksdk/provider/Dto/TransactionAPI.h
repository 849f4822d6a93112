/*
 * Presents a transaction in readable form, with texts where Transaction and its raw data hold
 * bytes. TransactionAPIResult delivers it as the reply, and String writes it out again.
 */
#pragma once
// A decoded transaction; Hash is the transaction hash as hexadecimal text.

#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorveksdk::provider::Dto {

struct TransactionAPI {
    std::optional<std::string> Hash;
    std::int64_t BlockNum = 0;
    std::optional<std::string> Sender;
    std::int64_t Nonce = 0;
    std::int64_t PermissionID = 0;
    std::optional<std::vector<std::string>> Data;
    std::int64_t Timestamp = 0;
    std::int64_t KAppFee = 0;
    std::int64_t BandwidthFee = 0;
    std::optional<std::string> Status;
    // Text here, whereas Transaction keeps its ResultCode as an integer.
    std::optional<std::string> ResultCode;
    std::int64_t Version = 0;
    std::optional<std::string> ChainID;
    std::optional<std::vector<std::string>> Signature;
    // Values stay as generic JSON, so receipts of different shapes fit in one map.
    std::optional<std::map<std::string, Helper::Json>> Receipts;
    // Copying the record copies the pointers, so both copies share the same contract objects.
    std::optional<std::vector<std::shared_ptr<IContract>>> Contracts;

    ZORVEK_JSON_FIELDS(Hash, BlockNum, Sender, Nonce, PermissionID, Data, Timestamp, KAppFee, BandwidthFee,
                       Status, ResultCode, Version, ChainID, Signature, Receipts, Contracts)
    // The JSON text of the record.
    std::string String() const;
};

}  // namespace zorveksdk::provider::Dto
