/*
 * Carries a bucket identifier and a token identifier to the request, where ToJson passes them to
 * the shared serializer.
 */
#pragma once
// Unfreezes the bucket of a token.

#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zorveksdk::provider::Dto {

class UnfreezeContract : public IContract {
public:
    UnfreezeContract() = default;
    // The bucket comes first and the token second; both have the same type, so a swap compiles.
    UnfreezeContract(std::optional<std::string> bucketID, std::optional<std::string> kda)
        : BucketID(std::move(bucketID)), Kda(std::move(kda)) {}

    std::optional<std::string> BucketID;
    std::optional<std::string> Kda;

    ZORVEK_JSON_FIELDS(BucketID, Kda)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
