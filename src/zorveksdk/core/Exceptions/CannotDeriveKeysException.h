#pragma once
// Key derivation from a mnemonic failed; the underlying error is kept as the inner error.

#include <exception>
#include <stdexcept>

namespace zorveksdk::core::Exceptions {

class CannotDeriveKeysException : public std::runtime_error {
public:
    explicit CannotDeriveKeysException(std::exception_ptr innerException)
        : std::runtime_error("CannotDeriveKeysException"), _innerException(std::move(innerException)) {}

    const std::exception_ptr& InnerException() const { return _innerException; }

private:
    std::exception_ptr _innerException;
};

}  // namespace zorveksdk::core::Exceptions
