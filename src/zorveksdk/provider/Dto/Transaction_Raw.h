#pragma once
// The body of a transaction as the node prepares it. Contract entries are kept exactly as received.

#include "zorveksdk/provider/Dto/KDAFee.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace zorveksdk::provider::Dto {

struct Transaction_Raw {
    std::uint64_t Nonce = 0;
    std::optional<Bytes> Sender;
    std::optional<std::vector<Helper::Json>> Contract;
    std::int32_t PermissionId = 0;
    std::optional<std::vector<Bytes>> Data;
    std::int64_t KAppFee = 0;
    std::int64_t BandwidthFee = 0;
    std::uint32_t Version = 0;
    std::optional<Bytes> ChainId;
    std::optional<Dto::KDAFee> KDAFee;

    ZORVEK_JSON_FIELDS(Nonce, Sender, Contract, PermissionId, Data, KAppFee, BandwidthFee, Version, ChainId,
                       KDAFee)
};

}  // namespace zorveksdk::provider::Dto
