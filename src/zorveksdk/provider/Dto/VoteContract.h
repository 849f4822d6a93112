/*
 * Records a vote as three integers and passes them to the shared serializer through ToJson.
 */
#pragma once
// Votes on a proposal.

#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zorveksdk::provider::Dto {

class VoteContract : public IContract {
public:
    VoteContract() = default;
    // Integer arguments convert freely, so order matters: (100, 7, 0) means amount 100, proposal
    // 7, type 0.
    VoteContract(std::int64_t amount, std::int64_t proposalID, std::int32_t type)
        : Amount(amount), ProposalID(proposalID), Type(type) {}

    std::int64_t Amount = 0;
    std::int64_t ProposalID = 0;
    std::int32_t Type = 0;

    ZORVEK_JSON_FIELDS(Amount, ProposalID, Type)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
