/*
 * Turns the account, nested assets included, into JSON text.
 */
#include "zorveksdk/provider/Dto/AccountDto.h"

namespace zorveksdk::provider::Dto {

std::string AccountDto::String() const {
    return Helper::JsonSerializerWrapper::Serialize(*this);
}

}  // namespace zorveksdk::provider::Dto
