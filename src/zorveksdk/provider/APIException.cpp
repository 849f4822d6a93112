/*
 * Joins message and code into what() and keeps both apart for the accessors: "x" and "y" give
 * "Error when calling API : x: y".
 */
#include "zorveksdk/provider/APIException.h"

namespace zorveksdk::provider {

APIException::APIException(const std::string& errorMessage, const std::string& code)
    : std::runtime_error("Error when calling API : " + errorMessage + ": " + code),
      _errorMessage(errorMessage),
      _code(code) {}

}  // namespace zorveksdk::provider
