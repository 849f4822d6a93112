/*
 * Appends signatures to a transaction, as raw bytes or decoded from text, and serializes it.
 */
#include "zorveksdk/provider/Dto/Transaction.h"

#include "zorveksdk/provider/Helper/Converter.h"

namespace zorveksdk::provider::Dto {

void Transaction::AddSignature(const Bytes& signature) {
    Signature.push_back(signature);
}

void Transaction::AddSignature(std::string_view hexData) {
    // Decoding runs before the append, so if it throws, the list stays as it was.
    Signature.push_back(Helper::Converter::FromHexString(hexData));
}

std::string Transaction::String() const {
    return Helper::JsonSerializerWrapper::Serialize(*this);
}

}  // namespace zorveksdk::provider::Dto
