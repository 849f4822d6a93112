/*
 * Turns an asset record into text through the shared JSON serializer.
 */
#include "zorveksdk/provider/Dto/KDADto.h"

namespace zorveksdk::provider::Dto {

std::string KDADto::String() const {
    return Helper::JsonSerializerWrapper::Serialize(*this);
}

}  // namespace zorveksdk::provider::Dto
