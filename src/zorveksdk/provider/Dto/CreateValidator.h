/*
 * Collects the identity, addresses, key, delegation settings and links of a new validator. The
 * members are public, so a record can be built in one constructor call or filled in step by step
 * before ToJson passes it to the shared serializer.
 */
#pragma once
// Registers a validator.

#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace zorveksdk::provider::Dto {

class CreateValidator : public IContract {
public:
    CreateValidator() = default;
    // The first four parameters share one type, so the compiler accepts them in any order; keep to
    // name, address, reward address, BLS key.
    CreateValidator(std::optional<std::string> name, std::optional<std::string> address,
                    std::optional<std::string> rewardAddress, std::optional<std::string> blsPublicKey,
                    bool canDelegate, float maxDelegationAmount, float comission,
                    std::optional<std::string> logo, std::optional<std::map<std::string, std::string>> uris)
        : name(std::move(name)),
          address(std::move(address)),
          rewardAddress(std::move(rewardAddress)),
          blsPublicKey(std::move(blsPublicKey)),
          canDelegate(canDelegate),
          maxDelegationAmount(maxDelegationAmount),
          comission(comission),
          logo(std::move(logo)),
          uris(std::move(uris)) {}

    std::optional<std::string> name;
    std::optional<std::string> address;
    std::optional<std::string> rewardAddress;
    std::optional<std::string> blsPublicKey;
    // Delegation is off unless the caller turns it on.
    bool canDelegate = false;
    float maxDelegationAmount = 0;
    float comission = 0;
    std::optional<std::string> logo;
    // A map holds one value for each key, so a label can carry a single link.
    std::optional<std::map<std::string, std::string>> uris;

    ZORVEK_JSON_FIELDS(name, address, rewardAddress, blsPublicKey, canDelegate, maxDelegationAmount,
                       comission, logo, uris)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
