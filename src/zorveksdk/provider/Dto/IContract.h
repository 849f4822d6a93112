#pragma once
// The marker every contract record carries. A request holds contracts of several record types in one
// list, so each contract writes itself with the members of its own type.

#include "zorveksdk/provider/Helper/Json.h"

namespace zorveksdk::provider::Dto {

class IContract {
public:
    virtual ~IContract() = default;
    virtual Helper::Json ToJson() const = 0;
};

}  // namespace zorveksdk::provider::Dto
