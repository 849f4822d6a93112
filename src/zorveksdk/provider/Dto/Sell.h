#pragma once

#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zorveksdk::provider::Dto {

// Offers an asset on a marketplace.
class Sell : public IContract {
public:
    Sell() = default;
    Sell(std::int32_t marketType, std::optional<std::string> marketplaceId, std::optional<std::string> assetId, std::optional<std::string> currencyId, float price, float reservePrice, float endTime)
        : marketType(marketType), marketplaceId(std::move(marketplaceId)), assetId(std::move(assetId)), currencyId(std::move(currencyId)), price(price), reservePrice(reservePrice), endTime(endTime) {}

    std::int32_t marketType = 0;
    std::optional<std::string> marketplaceId;
    std::optional<std::string> assetId;
    std::optional<std::string> currencyId;
    float price = 0;
    float reservePrice = 0;
    float endTime = 0;

    ZORVEK_JSON_FIELDS(marketType, marketplaceId, assetId, currencyId, price, reservePrice, endTime)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
