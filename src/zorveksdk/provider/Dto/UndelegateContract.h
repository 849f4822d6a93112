/*
 * Identifies the bucket to take back and nothing else; unlike DelegateContract, it names no
 * receiver.
 */
#pragma once
// Takes a delegated bucket back.

#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zorveksdk::provider::Dto {

class UndelegateContract : public IContract {
public:
    UndelegateContract() = default;
    // Explicit, so an optional text becomes a contract only where the caller writes the type out.
    explicit UndelegateContract(std::optional<std::string> bucketID) : BucketID(std::move(bucketID)) {}

    std::optional<std::string> BucketID;

    ZORVEK_JSON_FIELDS(BucketID)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
