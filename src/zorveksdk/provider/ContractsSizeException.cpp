/*
 * Puts the rejected count into the message and keeps it as a number for Count().
 */
#include "zorveksdk/provider/ContractsSizeException.h"

#include <string>

namespace zorveksdk::provider {

ContractsSizeException::ContractsSizeException(std::size_t count)
    : std::runtime_error("Error invalid len of contracts to build request: " + std::to_string(count)),
      _count(count) {}

}  // namespace zorveksdk::provider
