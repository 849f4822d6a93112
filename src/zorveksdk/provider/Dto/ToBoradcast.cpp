/*
 * Produces the JSON body of a broadcast request through the shared serializer.
 */
#include "zorveksdk/provider/Dto/ToBoradcast.h"

namespace zorveksdk::provider::Dto {

std::string ToBoradcast::String() const {
    return Helper::JsonSerializerWrapper::Serialize(*this);
}

}  // namespace zorveksdk::provider::Dto
