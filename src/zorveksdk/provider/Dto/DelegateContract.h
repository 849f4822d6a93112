/*
 * Pairs a validator address with a bucket identifier and turns the pair into JSON when the request
 * asks for it through IContract.
 */
#pragma once
// Delegates a frozen bucket to a validator.

#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zorveksdk::provider::Dto {

class DelegateContract : public IContract {
public:
    DelegateContract() = default;
    // Both arguments have the same type, so swapping them still compiles; the receiver comes
    // first.
    DelegateContract(std::optional<std::string> receiver, std::optional<std::string> bucketID)
        : Receiver(std::move(receiver)), BucketID(std::move(bucketID)) {}

    std::optional<std::string> Receiver;
    std::optional<std::string> BucketID;

    ZORVEK_JSON_FIELDS(Receiver, BucketID)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
