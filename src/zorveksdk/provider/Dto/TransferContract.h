/*
 * Names a receiver, an integer amount and a token, and gives them to the shared serializer when
 * ToJson is called through IContract.
 */
#pragma once
// Moves an amount of one token (in its smallest unit) to a receiver.

#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zorveksdk::provider::Dto {

class TransferContract : public IContract {
public:
    TransferContract() = default;
    TransferContract(std::optional<std::string> receiver, std::int64_t amount, std::optional<std::string> kda)
        : Receiver(std::move(receiver)), Amount(amount), Kda(std::move(kda)) {}

    std::optional<std::string> Receiver;
    // Not the whole-token float of ToAmount: with a precision of 6, an amount of 1.5 there
    // corresponds to 1500000 here.
    std::int64_t Amount = 0;
    std::optional<std::string> Kda;

    ZORVEK_JSON_FIELDS(Receiver, Amount, Kda)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
