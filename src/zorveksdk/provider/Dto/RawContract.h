#pragma once
// A contract read back from a node reply: its record type is not in the JSON, so the entry is kept
// as received and written back unchanged.

#include "zorveksdk/provider/Dto/IContract.h"

#include <utility>

namespace zorveksdk::provider::Dto {

class RawContract : public IContract {
public:
    RawContract() = default;
    explicit RawContract(Helper::Json value) : _value(std::move(value)) {}

    const Helper::Json& Value() const { return _value; }
    Helper::Json ToJson() const override { return _value; }

private:
    Helper::Json _value;
};

}  // namespace zorveksdk::provider::Dto
