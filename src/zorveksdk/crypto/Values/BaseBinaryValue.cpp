/*
 * Writes a contract value as JSON in one of two shapes, chosen by whether its type carries a name;
 * the text comes from the derived class's ToString().
 */
#include "zorveksdk/crypto/Values/BaseBinaryValue.h"

#include <map>

namespace zorveksdk::crypto::Values {

namespace {

struct KeyValuePair {
    std::string Key;
    std::string Value;

    ZORVEK_JSON_FIELDS(Key, Value)
};

}  // namespace

std::string BaseBinaryValue::ToJson() const {
    using provider::Helper::JsonSerializerWrapper;
    const auto& name = _type.Name();
    if (!name || name->empty()) {
        return JsonSerializerWrapper::Serialize(KeyValuePair{"", ToString()});
    }
    // A map lets the run-time name become the JSON key.
    return JsonSerializerWrapper::Serialize(std::map<std::string, std::string>{{*name, ToString()}});
}

}  // namespace zorveksdk::crypto::Values
