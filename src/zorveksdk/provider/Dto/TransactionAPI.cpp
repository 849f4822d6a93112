/*
 * Produces the JSON text of a decoded transaction through the shared serializer.
 */
#include "zorveksdk/provider/Dto/TransactionAPI.h"

namespace zorveksdk::provider::Dto {

std::string TransactionAPI::String() const {
    return Helper::JsonSerializerWrapper::Serialize(*this);
}

}  // namespace zorveksdk::provider::Dto
