/*
 * Ties a name and a description to the type of one struct field. TypeValue keeps a vector of these
 * and each holds a full TypeValue, so a struct can contain further structs.
 */
#pragma once
// One field of a struct type.

#include "zorveksdk/crypto/Values/TypeValue.h"

#include <string>
#include <utility>

namespace zorveksdk::crypto::Values {

class FieldDefinition {
public:
    FieldDefinition(std::string name, std::string description, TypeValue type)
        : _name(std::move(name)), _description(std::move(description)), _type(std::move(type)) {}

    const std::string& Name() const { return _name; }
    const std::string& Description() const { return _description; }
    const TypeValue& Type() const { return _type; }

private:
    std::string _name;
    std::string _description;
    TypeValue _type;
};

}  // namespace zorveksdk::crypto::Values
