#pragma once
// A reply of the chain's API or node whose envelope reports a failure.

#include <stdexcept>
#include <string>

namespace zorveksdk::provider {

class APIException : public std::runtime_error {
public:
    APIException(const std::string& errorMessage, const std::string& code);

    const std::string& ErrorMessage() const { return _errorMessage; }
    const std::string& Code() const { return _code; }

private:
    std::string _errorMessage;
    std::string _code;
};

}  // namespace zorveksdk::provider
