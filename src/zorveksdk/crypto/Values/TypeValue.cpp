/*
 * Builds and copies type descriptors. The static factories choose the binary kind and type name
 * and pass them to one of four constructors, each filling only the members its kind needs and
 * leaving the others empty. FromRustType goes the other way, from a type name to a factory. Copies
 * are deep, so a descriptor owns its whole tree of inner, multi and field types.
 */
#include "zorveksdk/crypto/Values/TypeValue.h"

#include "zorveksdk/crypto/Values/FieldDefinition.h"

#include <utility>

namespace zorveksdk::crypto::Values {

// Used for numbers and plain types. A missing size or sign stays nullopt, which HasFixedSize() and
// HasSign() rely on.
TypeValue::TypeValue(std::string binaryType, std::string rustType, std::optional<int> sizeInBytes,
                     std::optional<bool> withSign)
    : _binaryType(std::move(binaryType)),
      _rustType(std::move(rustType)),
      _sizeInBytes(sizeInBytes),
      _withSign(withSign) {}

TypeValue::TypeValue(std::string binaryType, std::string rustType,
                     std::vector<FieldDefinition> fieldDefinitions)
    : _binaryType(std::move(binaryType)),
      _rustType(std::move(rustType)),
      _fieldDefinitions(std::move(fieldDefinitions)) {}

// The inner type is copied to the heap, since a class cannot hold itself by value. RustType()
// stays empty for such a descriptor.
TypeValue::TypeValue(std::string binaryType, const TypeValue& innerType)
    : _binaryType(std::move(binaryType)), _innerType(std::make_unique<TypeValue>(innerType)) {}

TypeValue::TypeValue(std::string binaryType, std::vector<TypeValue> multiTypes)
    : _binaryType(std::move(binaryType)), _multiTypes(std::move(multiTypes)) {}

// Written by hand because unique_ptr cannot be copied: the inner type is cloned, and its own inner
// types follow by recursion.
TypeValue::TypeValue(const TypeValue& other)
    : _name(other._name),
      _binaryType(other._binaryType),
      _rustType(other._rustType),
      _innerType(other._innerType ? std::make_unique<TypeValue>(*other._innerType) : nullptr),
      _multiTypes(other._multiTypes),
      _sizeInBytes(other._sizeInBytes),
      _withSign(other._withSign),
      _fieldDefinitions(other._fieldDefinitions) {}

// Defaulted here and not in the header, because the vector of FieldDefinition needs the complete
// type, which the header only declares.
TypeValue::TypeValue(TypeValue&& other) noexcept = default;

TypeValue& TypeValue::operator=(const TypeValue& other) {
    if (this != &other) {
        // The copy is finished before anything is replaced, so a failed allocation leaves this
        // object unchanged. It also lets a descriptor be assigned from its own inner type, which
        // the move then frees.
        TypeValue copy(other);
        *this = std::move(copy);
    }
    return *this;
}

TypeValue& TypeValue::operator=(TypeValue&& other) noexcept = default;
TypeValue::~TypeValue() = default;

const std::vector<FieldDefinition>& TypeValue::GetFieldDefinitions() const {
    return _fieldDefinitions;
}

int TypeValue::SizeInBytes() const {
    // BigUint has no size and gives 4 here, so HasFixedSize() must be asked first where the
    // difference matters.
    return _sizeInBytes.value_or(4);
}

// Only single types are found. Option, Multi and struct descriptors need parts that a name alone
// does not carry, so they come from their own factories.
std::optional<TypeValue> TypeValue::FromRustType(std::string_view rustType) {
    if (rustType == RustTypes::U8)
        return U8TypeValue();
    if (rustType == RustTypes::U16)
        return U16TypeValue();
    if (rustType == RustTypes::U32)
        return U32TypeValue();
    if (rustType == RustTypes::U64)
        return U64TypeValue();
    if (rustType == RustTypes::I8)
        return I8TypeValue();
    if (rustType == RustTypes::I16)
        return I16TypeValue();
    if (rustType == RustTypes::I32)
        return I32TypeValue();
    if (rustType == RustTypes::I64)
        return I64TypeValue();
    if (rustType == RustTypes::BigUint)
        return BigUintTypeValue();
    if (rustType == RustTypes::Bigint)
        return BigIntTypeValue();
    if (rustType == RustTypes::Bool)
        return BooleanValue();
    if (rustType == RustTypes::Bytes)
        return BytesValue();
    if (rustType == RustTypes::Address)
        return AddressValue();
    if (rustType == RustTypes::TokenIdentifier)
        return TokenIdentifierValue();
    return std::nullopt;
}

namespace {

// The sign is always set for numbers, while the size is nullopt for the two big integer types.
TypeValue Numeric(std::string_view rustType, std::optional<int> size, bool sign) {
    return TypeValue(std::string(TypeValue::BinaryTypes::Numeric), std::string(rustType), size, sign);
}

// No size or sign is given, so even a Boolean reports HasArbitrarySize() as true.
TypeValue Plain(std::string_view binaryType, std::string_view rustType) {
    return TypeValue(std::string(binaryType), std::string(rustType));
}

}  // namespace

TypeValue TypeValue::U8TypeValue() {
    return Numeric(RustTypes::U8, 1, false);
}
TypeValue TypeValue::I8TypeValue() {
    return Numeric(RustTypes::I8, 1, true);
}
TypeValue TypeValue::U16TypeValue() {
    return Numeric(RustTypes::U16, 2, false);
}
TypeValue TypeValue::I16TypeValue() {
    return Numeric(RustTypes::I16, 2, true);
}
TypeValue TypeValue::U32TypeValue() {
    return Numeric(RustTypes::U32, 4, false);
}
TypeValue TypeValue::I32TypeValue() {
    return Numeric(RustTypes::I32, 4, true);
}
TypeValue TypeValue::U64TypeValue() {
    return Numeric(RustTypes::U64, 8, false);
}
TypeValue TypeValue::I64TypeValue() {
    return Numeric(RustTypes::I64, 8, true);
}
TypeValue TypeValue::BigUintTypeValue() {
    return Numeric(RustTypes::BigUint, std::nullopt, false);
}
TypeValue TypeValue::BigIntTypeValue() {
    return Numeric(RustTypes::Bigint, std::nullopt, true);
}
TypeValue TypeValue::BooleanValue() {
    return Plain(BinaryTypes::Boolean, RustTypes::Bool);
}
TypeValue TypeValue::AddressValue() {
    return Plain(BinaryTypes::Address, RustTypes::Address);
}
TypeValue TypeValue::TokenIdentifierValue() {
    return Plain(BinaryTypes::TokenIdentifier, RustTypes::TokenIdentifier);
}
// Has the same content as BytesValue(), so the two descriptors cannot be told apart afterwards.
TypeValue TypeValue::ScResult() {
    return Plain(BinaryTypes::Bytes, RustTypes::Bytes);
}
TypeValue TypeValue::BytesValue() {
    return Plain(BinaryTypes::Bytes, RustTypes::Bytes);
}
// Shares the Bytes kind; only RustType() separates it from BytesValue().
TypeValue TypeValue::H256Value() {
    return Plain(BinaryTypes::Bytes, RustTypes::H256);
}

TypeValue TypeValue::OptionValue(const TypeValue& innerType) {
    return TypeValue(std::string(BinaryTypes::Option), innerType);
}

TypeValue TypeValue::MultiValue(std::vector<TypeValue> multiTypes) {
    return TypeValue(std::string(BinaryTypes::Multi), std::move(multiTypes));
}

// The struct's name is stored as the RustType() text. Name() stays empty until SetName() is
// called.
TypeValue TypeValue::StructValue(std::string name, std::vector<FieldDefinition> fieldDefinitions) {
    return TypeValue(std::string(BinaryTypes::Struct), std::move(name), std::move(fieldDefinitions));
}

}  // namespace zorveksdk::crypto::Values
