/*
 * Turns the broadcast result into JSON text for output or logging.
 */
#include "zorveksdk/provider/Dto/BroadcastResult.h"

namespace zorveksdk::provider::Dto {

std::string BroadcastResult::String() const {
    return Helper::JsonSerializerWrapper::Serialize(*this);
}

}  // namespace zorveksdk::provider::Dto
