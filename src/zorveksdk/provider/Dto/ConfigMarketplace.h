/*
 * Contract payload with a marketplace's identifier, name and referral settings, written as one
 * JSON value through IContract.
 */
#pragma once
// Changes a marketplace.

#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zorveksdk::provider::Dto {

class ConfigMarketplace : public IContract {
public:
    ConfigMarketplace() = default;
    // The percentage comes before the address here, while the members are declared the other way
    // round. The initializers follow the member order, which is the order in which C++ runs them.
    ConfigMarketplace(std::optional<std::string> name, std::optional<std::string> marketID,
                      float referralPercentage, std::optional<std::string> referralAddress)
        : name(std::move(name)),
          marketID(std::move(marketID)),
          referralAddress(std::move(referralAddress)),
          referralPercentage(referralPercentage) {}

    std::optional<std::string> name;
    std::optional<std::string> marketID;
    std::optional<std::string> referralAddress;
    float referralPercentage = 0;

    ZORVEK_JSON_FIELDS(name, marketID, referralAddress, referralPercentage)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
