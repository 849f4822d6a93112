/*
 * Maps each request status to a fixed English name, returned as a string literal that the caller
 * need not free.
 */
#include "engine/net/HttpResponse.h"

namespace Engine {

const char* HttpStatusName(HttpStatus status) {
    switch (status) {
        case HttpStatus::Pending:
            return "Pending";
        case HttpStatus::Completed:
            return "Completed";
        case HttpStatus::ConnectionFailed:
            return "ConnectionFailed";
        case HttpStatus::Timeout:
            return "Timeout";
        case HttpStatus::TooLarge:
            return "TooLarge";
        case HttpStatus::Refused:
            return "Refused";
        case HttpStatus::Cancelled:
            return "Cancelled";
        case HttpStatus::Failed:
            return "Failed";
    }
    // Reached when the value matches no enumerator, such as an integer cast to HttpStatus.
    return "?";
}

}  // namespace Engine
