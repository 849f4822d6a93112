/*
 * Describes a market offer, with its market type, identifiers, prices and end time. The
 * constructor turns the numeric asset identifier into text, while the other values are stored as
 * given, and ToJson passes the result to the shared serializer.
 */
#pragma once
// Offers an asset on a marketplace.

#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zorveksdk::provider::Dto {

class Sell : public IContract {
public:
    Sell() = default;
    // The numeric asset identifier is kept as its shortest decimal text (5 -> "5", 2.5 -> "2.5").
    Sell(std::int32_t marketType, std::optional<std::string> marketplaceId, float assetId,
         std::optional<std::string> currencyId, float price, float reservePrice, float endTime)
        : marketType(marketType),
          marketplaceId(std::move(marketplaceId)),
          assetId(FloatText(assetId)),
          currencyId(std::move(currencyId)),
          price(price),
          reservePrice(reservePrice),
          endTime(endTime) {}

    std::int32_t marketType = 0;
    std::optional<std::string> marketplaceId;
    // Code that sets this member directly supplies the text itself; only the constructor goes
    // through FloatText.
    std::optional<std::string> assetId;
    std::optional<std::string> currencyId;
    float price = 0;
    float reservePrice = 0;
    float endTime = 0;

    // Static, so the constructor can call it while the members are still being initialized.
    static std::string FloatText(float value) {
        char buffer[32];
        auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
        // std::to_chars writes no terminating zero, so result.ptr marks the end: 2.5 fills three
        // characters and the string stops after the 5.
        return std::string(buffer, result.ptr);
    }

    ZORVEK_JSON_FIELDS(marketType, marketplaceId, assetId, currencyId, price, reservePrice, endTime)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
