/*
 * Bundles a set of numbered parameters with a duration and a description. The constructor moves
 * the map and the text in, and ToJson hands the finished record to the shared serializer.
 */
#pragma once
// Proposes new chain parameters for a number of epochs.

#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>

namespace zorveksdk::provider::Dto {

class ProposalContract : public IContract {
public:
    ProposalContract() = default;
    ProposalContract(std::optional<std::map<std::int32_t, std::string>> parameter,
                     std::int64_t epochsDuration, std::optional<std::string> description)
        : Parameter(std::move(parameter)),
          EpochsDuration(epochsDuration),
          Description(std::move(description)) {}

    // Keyed by parameter number, so one proposal holds at most one value per parameter. Iteration
    // runs in ascending order: entries added as 5, then 2, come out as 2, then 5.
    std::optional<std::map<std::int32_t, std::string>> Parameter;
    std::int64_t EpochsDuration = 0;
    std::optional<std::string> Description;

    ZORVEK_JSON_FIELDS(Parameter, EpochsDuration, Description)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
