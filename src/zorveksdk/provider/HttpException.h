#pragma once
// A transport failure: a refused or unsafe URL, no connection, a timeout, a TLS failure, a reply
// larger than allowed.

#include <stdexcept>
#include <string>

namespace zorveksdk::provider {

class HttpException : public std::runtime_error {
public:
    explicit HttpException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace zorveksdk::provider
