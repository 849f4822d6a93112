#pragma once
// A transaction request must carry 1 to 20 contracts.

#include <cstddef>
#include <stdexcept>

namespace zorveksdk::provider {

class ContractsSizeException : public std::runtime_error {
public:
    explicit ContractsSizeException(std::size_t count);

    std::size_t Count() const { return _count; }

private:
    std::size_t _count;
};

}  // namespace zorveksdk::provider
