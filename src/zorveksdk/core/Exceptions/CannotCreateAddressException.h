#pragma once
// A text or byte string that does not make an address; the message names the offending input.

#include <stdexcept>
#include <string>

namespace zorveksdk::core::Exceptions {

class CannotCreateAddressException : public std::runtime_error {
public:
    explicit CannotCreateAddressException(const std::string& input)
        : std::runtime_error("Cannot create address from " + input) {}
};

}  // namespace zorveksdk::core::Exceptions
