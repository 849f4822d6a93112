#pragma once
// A JSON text that cannot be parsed, or whose shape does not fit the record it is read into,
// or a value that cannot be written as JSON.

#include <stdexcept>
#include <string>

namespace zorveksdk::provider::Helper {

class JsonException : public std::runtime_error {
public:
    explicit JsonException(const std::string& message) : std::runtime_error(message) {}
};

}  // namespace zorveksdk::provider::Helper
