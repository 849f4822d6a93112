#pragma once
// An unsigned (or signed) transaction as the node returns it from transaction/send; it travels back
// to transaction/decode and transaction/broadcast with the members below.

#include "zorveksdk/provider/Dto/Receipt.h"
#include "zorveksdk/provider/Dto/Transaction_Raw.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorveksdk::provider::Dto {

struct Transaction {
    std::optional<Transaction_Raw> RawData;
    // Never null: a fresh transaction writes "signature":[] and "receipts":[].
    std::vector<Bytes> Signature;
    std::int32_t Result = 0;
    std::int32_t ResultCode = 0;
    std::vector<Dto::Receipt> Receipts;
    std::uint64_t Block = 0;

    ZORVEK_JSON_FIELDS(RawData, Signature, Result, ResultCode, Receipts, Block)

    void AddSignature(const Bytes& signature);
    // Fails like Converter::FromHexString on text that is not hexadecimal.
    void AddSignature(std::string_view hexData);
    // The JSON text of the record.
    std::string String() const;
};

}  // namespace zorveksdk::provider::Dto
