#pragma once
// The envelope of every reply of the chain's API and node: {"data":…,"error":…,"code":…}.

#include "zorveksdk/provider/APIException.h"
#include "zorveksdk/provider/Helper/JsonSerializerWrapper.h"

#include <optional>
#include <string>

namespace zorveksdk::provider::Dto {

template <class T>
struct APIResponseDto {
    std::optional<T> Data;
    std::optional<std::string> Error;
    std::optional<std::string> Code;

    ZORVEK_JSON_FIELDS(Data, Error, Code)

    // Only the envelope decides whether a call succeeded, never the HTTP status.
    void EnsureSuccessStatusCode() const {
        bool noError = !Error.has_value() || Error->empty();
        if (!noError || !Code.has_value() || *Code != "successful") {
            throw APIException(Error.value_or(""), Code.value_or(""));
        }
    }
};

}  // namespace zorveksdk::provider::Dto
