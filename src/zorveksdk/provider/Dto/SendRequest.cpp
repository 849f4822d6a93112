/*
 * Produces the JSON body of a send request through the shared serializer.
 */
#include "zorveksdk/provider/Dto/SendRequest.h"

namespace zorveksdk::provider::Dto {

std::string SendRequest::String() const {
    return Helper::JsonSerializerWrapper::Serialize(*this);
}

}  // namespace zorveksdk::provider::Dto
