/*
 * Turns the holding, nested buckets included, into JSON text.
 */
#include "zorveksdk/provider/Dto/AssetDto.h"

namespace zorveksdk::provider::Dto {

std::string AssetDto::String() const {
    return Helper::JsonSerializerWrapper::Serialize(*this);
}

}  // namespace zorveksdk::provider::Dto
