/*
 * Contract payload for an offering: receiver, token, limit and status, plus one nested packInfo
 * record. ToJson() writes them all as one JSON value through IContract.
 */
#pragma once
// Configures the initial token offering of a token.

#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Dto/packInfo.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zorveksdk::provider::Dto {

class ConfigITOContract : public IContract {
public:
    ConfigITOContract() = default;
    // The strings and packInfo are taken by value and moved into the members, so a caller can hand
    // over temporaries without a further copy.
    ConfigITOContract(std::optional<std::string> receiverAddress, std::optional<std::string> kda,
                      float maxAmount, std::int32_t status, Dto::packInfo packInfo)
        : receiverAddress(std::move(receiverAddress)),
          kda(std::move(kda)),
          maxAmount(maxAmount),
          status(status),
          packInfo(std::move(packInfo)) {}

    std::optional<std::string> receiverAddress;
    std::optional<std::string> kda;
    float maxAmount = 0;
    std::int32_t status = 0;
    // The member has the same name as its type, so the Dto:: prefix is needed to name the type.
    Dto::packInfo packInfo;

    ZORVEK_JSON_FIELDS(receiverAddress, kda, maxAmount, status, packInfo)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
