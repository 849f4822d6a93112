/*
 * Carries a marketplace name, a referral address and a referral percentage into a request. ToJson,
 * reached through IContract, hands all three to the shared serializer.
 */
#pragma once
// Creates a marketplace.

#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zorveksdk::provider::Dto {

class CreateMarketplace : public IContract {
public:
    CreateMarketplace() = default;
    CreateMarketplace(std::optional<std::string> name, std::optional<std::string> referralAddress,
                      float referralPercentage)
        : name(std::move(name)),
          referralAddress(std::move(referralAddress)),
          referralPercentage(referralPercentage) {}

    // Both texts are optional, so an unset value stays distinct from an empty string.
    std::optional<std::string> name;
    std::optional<std::string> referralAddress;
    // Kept exactly as passed in; the constructor neither scales nor limits it.
    float referralPercentage = 0;

    ZORVEK_JSON_FIELDS(name, referralAddress, referralPercentage)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
