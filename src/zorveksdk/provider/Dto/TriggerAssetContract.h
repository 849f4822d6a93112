/*
 * Serves many kinds of trigger with one record: triggerType selects the action, and the remaining
 * members supply its arguments. A caller sets those the chosen action needs and leaves the others
 * at their defaults. ToJson then passes the whole record to the shared serializer.
 */
#pragma once
// Runs an asset trigger (mint, burn, wipe, role changes and the like).

#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Dto/Role.h"
#include "zorveksdk/provider/Dto/StakingObject.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace zorveksdk::provider::Dto {

class TriggerAssetContract : public IContract {
public:
    TriggerAssetContract() = default;
    TriggerAssetContract(std::int32_t triggerType, std::optional<std::string> assetID,
                         std::optional<std::string> receiver, float amount,
                         std::optional<std::map<std::string, std::string>> uris,
                         std::optional<std::string> logo, std::optional<std::string> mime,
                         std::optional<Dto::Role> role, Dto::StakingObject staking)
        : triggerType(triggerType),
          AssetID(std::move(assetID)),
          Receiver(std::move(receiver)),
          Amount(amount),
          Uris(std::move(uris)),
          Logo(std::move(logo)),
          mime(std::move(mime)),
          role(std::move(role)),
          staking(std::move(staking)) {}

    // A plain integer, separate from TXContract_ContractType, which names the kind of contract and
    // not the action within it.
    std::int32_t triggerType = 0;
    std::optional<std::string> AssetID;
    std::optional<std::string> Receiver;
    // A float, unlike the integer amounts of TransferContract and FreezeContract, so an integer
    // argument is converted on the way in.
    float Amount = 0;
    std::optional<std::map<std::string, std::string>> Uris;
    std::optional<std::string> Logo;
    std::optional<std::string> mime;
    // Optional, so a trigger without a role can leave it unset; staking below has no unset state
    // and holds zeros by default.
    std::optional<Dto::Role> role;
    Dto::StakingObject staking;

    ZORVEK_JSON_FIELDS(triggerType, AssetID, Receiver, Amount, Uris, Logo, mime, role, staking)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
