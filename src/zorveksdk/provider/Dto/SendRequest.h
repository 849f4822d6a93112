#pragma once
// The body of transaction/send: what the node should turn into an unsigned transaction.

#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Dto/TXContract_ContractType.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zorveksdk::provider::Dto {

struct SendRequest {
    TXContract_ContractType Type = TXContract_ContractType::TXContract_TransferContractType;
    std::optional<std::string> Sender;
    std::int64_t Nonce = 0;
    std::int64_t PermID = 0;
    // The attached message; left out when there is none.
    std::optional<std::vector<Bytes>> Data;
    // Never set: requests carry their contracts in Contracts.
    std::shared_ptr<IContract> Contract;
    std::optional<std::vector<std::shared_ptr<IContract>>> Contracts;
    std::optional<std::string> KdaFee;

    ZORVEK_JSON_FIELDS(Type, Sender, Nonce, PermID, Data, Contract, Contracts, KdaFee)
    // The JSON text of the record.
    std::string String() const;
};

}  // namespace zorveksdk::provider::Dto
