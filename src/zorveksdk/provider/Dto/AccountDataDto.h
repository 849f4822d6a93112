/*
 * The account sits one level down in the reply data, so this wrapper stands between the envelope
 * and AccountDto.
 */
#pragma once
// Reply data of GET address/<address>.

#include "zorveksdk/provider/Dto/AccountDto.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <cstdint>
#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

struct AccountDataDto {
    std::optional<Dto::AccountDto> Account;

    ZORVEK_JSON_FIELDS(Account)
};

}  // namespace zorveksdk::provider::Dto
