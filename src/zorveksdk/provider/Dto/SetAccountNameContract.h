/*
 * Wraps a single optional name as a contract, so it can travel in the same list as the other
 * record types.
 */
#pragma once
// Sets the name of the sending account.

#include "zorveksdk/provider/Dto/IContract.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zorveksdk::provider::Dto {

class SetAccountNameContract : public IContract {
public:
    SetAccountNameContract() = default;
    // Marked explicit so that a bare optional text is not silently converted into a contract.
    explicit SetAccountNameContract(std::optional<std::string> name) : name(std::move(name)) {}

    std::optional<std::string> name;

    ZORVEK_JSON_FIELDS(name)
    Helper::Json ToJson() const override { return Helper::JsonSerializerWrapper::ToJsonValue(*this); }
};

}  // namespace zorveksdk::provider::Dto
