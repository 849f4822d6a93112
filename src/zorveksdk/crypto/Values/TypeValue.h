/*
 * One class describes every kind of type, from single numbers to nested structs. BinaryType() says
 * which kind it is and so which of the other members carry data: size and sign for numbers, an
 * inner type for Option, a list for Multi, field definitions for Struct. Descriptors normally come
 * from the static factories or FromRustType, and only the name can be changed on its own later.
 */
#pragma once
// Describes the type of a value that smart contracts exchange: its binary kind and its
// contract-language type name, with size and sign for fixed-size numbers.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zorveksdk::crypto::Values {

// Only declared, because FieldDefinition holds a TypeValue by value and its header includes this
// one.
class FieldDefinition;

class TypeValue {
public:
    // The broad kinds returned by BinaryType(). Several type names share one kind, such as "u8"
    // and "BigInt" under Numeric.
    struct BinaryTypes {
        static constexpr std::string_view Boolean = "Boolean";
        static constexpr std::string_view Address = "Address";
        static constexpr std::string_view Numeric = "Numeric";
        static constexpr std::string_view Struct = "Struct";
        static constexpr std::string_view Bytes = "Bytes";
        static constexpr std::string_view TokenIdentifier = "TokenIdentifier";
        static constexpr std::string_view Option = "Option";
        static constexpr std::string_view Multi = "Multi";
    };

    // Type names as FromRustType compares them, so the spelling counts: "BigInt" is found and
    // "bigint" is not.
    struct RustTypes {
        static constexpr std::string_view U8 = "u8";
        static constexpr std::string_view U16 = "u16";
        static constexpr std::string_view U32 = "u32";
        static constexpr std::string_view U64 = "u64";
        static constexpr std::string_view BigUint = "BigUint";
        static constexpr std::string_view I8 = "i8";
        static constexpr std::string_view I16 = "i16";
        static constexpr std::string_view I32 = "i32";
        static constexpr std::string_view I64 = "i64";
        static constexpr std::string_view Bigint = "BigInt";
        static constexpr std::string_view Bool = "bool";
        static constexpr std::string_view Bytes = "bytes";
        static constexpr std::string_view Address = "Address";
        static constexpr std::string_view H256 = "H256";
        static constexpr std::string_view TokenIdentifier = "TokenIdentifier";
    };

    TypeValue(std::string binaryType, std::string rustType, std::optional<int> sizeInBytes = std::nullopt,
              std::optional<bool> withSign = std::nullopt);
    // For structs: the second argument is the struct's name, returned by RustType().
    TypeValue(std::string binaryType, std::string rustType, std::vector<FieldDefinition> fieldDefinitions);
    // For Option: innerType is copied, so the caller's object may go away.
    TypeValue(std::string binaryType, const TypeValue& innerType);
    // For Multi: the order of the list is kept.
    TypeValue(std::string binaryType, std::vector<TypeValue> multiTypes);
    TypeValue(const TypeValue& other);
    TypeValue(TypeValue&& other) noexcept;
    TypeValue& operator=(const TypeValue& other);
    TypeValue& operator=(TypeValue&& other) noexcept;
    ~TypeValue();

    // The name given to a value of this type, not the name of the type. BaseBinaryValue::ToJson
    // uses it as the JSON key and treats nullopt and an empty string alike.
    const std::optional<std::string>& Name() const { return _name; }
    void SetName(std::optional<std::string> name) { _name = std::move(name); }
    const std::string& BinaryType() const { return _binaryType; }
    // Empty for Option and Multi descriptors.
    const std::string& RustType() const { return _rustType; }
    // The wrapped type of an Option; absent otherwise.
    const TypeValue* InnerType() const { return _innerType.get(); }
    // Empty for descriptors of other kinds than Multi.
    const std::vector<TypeValue>& MultiTypes() const { return _multiTypes; }
    const std::vector<FieldDefinition>& GetFieldDefinitions() const;

    // The fixed size, or 4 (the size of u32) for types without one.
    int SizeInBytes() const;
    // False means either unsigned or not a number, so check BinaryType() to tell them apart.
    bool HasSign() const { return _withSign.value_or(false); }
    bool HasFixedSize() const { return _sizeInBytes.has_value(); }
    // True for BigUint and BigInt, and also for kinds without a size such as Boolean and Address.
    bool HasArbitrarySize() const { return !HasFixedSize(); }

    // The predefined descriptor of a type name (exact comparison); none for other names, "H256" included.
    static std::optional<TypeValue> FromRustType(std::string_view rustType);

    // Each call builds a new descriptor.
    static TypeValue U8TypeValue();
    static TypeValue I8TypeValue();
    static TypeValue U16TypeValue();
    static TypeValue I16TypeValue();
    static TypeValue U32TypeValue();
    static TypeValue I32TypeValue();
    static TypeValue U64TypeValue();
    static TypeValue I64TypeValue();
    static TypeValue BigUintTypeValue();
    static TypeValue BigIntTypeValue();
    static TypeValue BooleanValue();
    static TypeValue AddressValue();
    static TypeValue TokenIdentifierValue();
    static TypeValue ScResult();
    static TypeValue BytesValue();
    static TypeValue H256Value();
    static TypeValue OptionValue(const TypeValue& innerType);
    // Takes the list by value, so a caller can move it in.
    static TypeValue MultiValue(std::vector<TypeValue> multiTypes);
    static TypeValue StructValue(std::string name, std::vector<FieldDefinition> fieldDefinitions);

private:
    std::optional<std::string> _name;
    std::string _binaryType;
    std::string _rustType;
    // Null unless this is an Option. Owning it through a pointer is what makes the hand-written
    // copy operations necessary.
    std::unique_ptr<TypeValue> _innerType;
    std::vector<TypeValue> _multiTypes;
    // In bytes: 1, 2, 4 or 8 from the integer factories.
    std::optional<int> _sizeInBytes;
    std::optional<bool> _withSign;
    std::vector<FieldDefinition> _fieldDefinitions;
};

}  // namespace zorveksdk::crypto::Values
