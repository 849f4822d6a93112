/*
 * Gathers what the node needs to create an asset, from its names and supply figures to the nested
 * staking, royalty, role, property and attribute records. A caller fills it through the long
 * constructor or sets the public members one by one, then places it in a request as an IContract.
 * ToJson is called through that interface and passes the concrete object to the shared serializer,
 * so the fields written are those of this class.
 */
#pragma once
// Creates a token or a collection.

#include "zorveksdk/provider/Dto/Attributesobject.h"
#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Dto/Propertiesobject.h"
#include "zorveksdk/provider/Dto/Role.h"
#include "zorveksdk/provider/Dto/Royaltiesobject.h"
#include "zorveksdk/provider/Dto/StakingObject.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zorveksdk::provider::Dto {

class CreateAssetContract : public IContract {
public:
    CreateAssetContract() = default;
    // Arguments are taken by value and moved into the members, so a caller can hand over large
    // maps and lists without a second copy. In each initializer the name inside the parentheses is
    // the parameter, even where the member is spelled the same.
    CreateAssetContract(std::optional<std::string> name, std::optional<std::string> ticker,
                        std::optional<std::string> ownerAddress, std::int32_t precision,
                        std::optional<std::map<std::string, std::string>> uris,
                        std::optional<std::string> logo, std::int64_t initialSupply, std::int64_t maxSupply,
                        std::int32_t type, Dto::StakingObject staking, Dto::Royaltiesobject royalties,
                        std::optional<std::vector<Dto::Role>> roles, Dto::Propertiesobject properties,
                        Dto::Attributesobject attributes)
        : Name(std::move(name)),
          Ticker(std::move(ticker)),
          ownerAddress(std::move(ownerAddress)),
          precision(precision),
          Uris(std::move(uris)),
          logo(std::move(logo)),
          initialSupply(initialSupply),
          maxSupply(maxSupply),
          type(type),
          staking(std::move(staking)),
          royalties(std::move(royalties)),
          roles(std::move(roles)),
          properties(std::move(properties)),
          attributes(std::move(attributes)) {}

    std::optional<std::string> Name;
    std::optional<std::string> Ticker;
    std::optional<std::string> ownerAddress;
    // Stays 32-bit here, while KDADto reports Precision as a 64-bit number.
    std::int32_t precision = 0;
    std::optional<std::map<std::string, std::string>> Uris;
    std::optional<std::string> logo;
    std::int64_t initialSupply = 0;
    std::int64_t maxSupply = 0;
    std::int32_t type = 0;
    // The nested records are plain members, not optionals, so a default-constructed contract
    // already holds their default values.
    Dto::StakingObject staking;
    Dto::Royaltiesobject royalties;
    // Unset differs from an empty list: std::nullopt means no list was given.
    std::optional<std::vector<Dto::Role>> roles;
    Dto::Propertiesobject properties;
    Dto::Attributesobject attributes;

    ZORVEK_JSON_FIELDS(Name, Ticker, ownerAddress, precision, Uris, logo, initialSupply, maxSupply, type,
                       staking, royalties, roles, properties, attributes)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
