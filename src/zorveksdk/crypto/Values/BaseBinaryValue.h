#pragma once
// Base of the contract value types: holds the type and writes the JSON form.

#include "zorveksdk/crypto/Values/IBinaryType.h"

#include <string>

namespace zorveksdk::crypto::Values {

class BaseBinaryValue : public IBinaryType {
public:
    explicit BaseBinaryValue(TypeValue type) : _type(std::move(type)) {}

    const TypeValue& Type() const override { return _type; }
    // Unnamed values give {"key":"","value":V}; named ones {name: V}, with V the value's text.
    std::string ToJson() const override;
    virtual std::string ToString() const = 0;

private:
    TypeValue _type;
};

}  // namespace zorveksdk::crypto::Values
