/*
 * Pins down the type descriptors of contract values, the JSON form of a value and the byte order
 * of the buffer that writes integers. Descriptors come from named factories, from a lookup by Rust
 * name, or from other descriptors when a type is an option, a multi value or a struct. The JSON
 * test uses an address as its sample value and reads the written text back into a small struct.
 * The tests share no state and can run in any order.
 */
#include "zorveksdk/core/Address.h"
#include "zorveksdk/crypto/Values/BigEndianBuffer.h"
#include "zorveksdk/crypto/Values/FieldDefinition.h"
#include "zorveksdk/crypto/Values/TypeValue.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using zorveksdk::Bytes;
using zorveksdk::core::Address;
using zorveksdk::crypto::Values::BigEndianBuffer;
using zorveksdk::crypto::Values::FieldDefinition;
using zorveksdk::crypto::Values::TypeValue;

TEST(TypeValue, PredefinedDescriptors) {
    // One row holds what a descriptor must report. For the types without a fixed size, the size
    // column is 4 in each row, so SizeInBytes must not be taken for the length of such a value;
    // HasFixedSize has to be asked first.
    struct Case {
        TypeValue type;
        const char* binaryType;
        const char* rustType;
        int size;
        bool sign;
        bool fixedSize;
    };
    const Case cases[] = {
        {TypeValue::U8TypeValue(), "Numeric", "u8", 1, false, true},
        {TypeValue::I8TypeValue(), "Numeric", "i8", 1, true, true},
        {TypeValue::U16TypeValue(), "Numeric", "u16", 2, false, true},
        {TypeValue::I16TypeValue(), "Numeric", "i16", 2, true, true},
        {TypeValue::U32TypeValue(), "Numeric", "u32", 4, false, true},
        {TypeValue::I32TypeValue(), "Numeric", "i32", 4, true, true},
        {TypeValue::U64TypeValue(), "Numeric", "u64", 8, false, true},
        {TypeValue::I64TypeValue(), "Numeric", "i64", 8, true, true},
        {TypeValue::BigUintTypeValue(), "Numeric", "BigUint", 4, false, false},
        {TypeValue::BigIntTypeValue(), "Numeric", "BigInt", 4, true, false},
        {TypeValue::BooleanValue(), "Boolean", "bool", 4, false, false},
        {TypeValue::AddressValue(), "Address", "Address", 4, false, false},
        {TypeValue::TokenIdentifierValue(), "TokenIdentifier", "TokenIdentifier", 4, false, false},
        {TypeValue::ScResult(), "Bytes", "bytes", 4, false, false},
        {TypeValue::BytesValue(), "Bytes", "bytes", 4, false, false},
        {TypeValue::H256Value(), "Bytes", "H256", 4, false, false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.type.BinaryType(), c.binaryType) << c.rustType;
        EXPECT_EQ(c.type.RustType(), c.rustType);
        EXPECT_EQ(c.type.SizeInBytes(), c.size) << c.rustType;
        EXPECT_EQ(c.type.HasSign(), c.sign) << c.rustType;
        EXPECT_EQ(c.type.HasFixedSize(), c.fixedSize) << c.rustType;
        // The two size queries must be exact opposites, so the table needs no column for this one.
        EXPECT_EQ(c.type.HasArbitrarySize(), !c.fixedSize) << c.rustType;
    }
}

TEST(TypeValue, FromRustTypeIsExact) {
    const char* known[] = {"u8",  "u16",     "u32",    "u64",  "i8",    "i16",     "i32",
                           "i64", "BigUint", "BigInt", "bool", "bytes", "Address", "TokenIdentifier"};
    for (const char* name : known) {
        auto type = TypeValue::FromRustType(name);
        // ASSERT ends the test here, since the next line would otherwise read an empty optional.
        ASSERT_TRUE(type.has_value()) << name;
        EXPECT_EQ(type->RustType(), name);
    }
    // ScResult and BytesValue both carry the Rust name "bytes"; the lookup leads to the binary
    // type "Bytes" that they share.
    EXPECT_EQ(TypeValue::FromRustType("bytes")->BinaryType(), "Bytes");
    // The match is exact in case and spelling. "H256" is refused although H256Value has that Rust
    // name, so having a descriptor does not make a type known to the lookup.
    for (const char* name : {"H256", "U8", "u128", "", "address"}) {
        EXPECT_FALSE(TypeValue::FromRustType(name).has_value()) << name;
    }
}

TEST(TypeValue, CompositeDescriptors) {
    TypeValue option = TypeValue::OptionValue(TypeValue::U32TypeValue());
    EXPECT_EQ(option.BinaryType(), "Option");
    ASSERT_NE(option.InnerType(), nullptr);
    EXPECT_EQ(option.InnerType()->RustType(), "u32");
    TypeValue copy = option;
    // Copying a descriptor copies the inner type as well: the pointers differ while the content is
    // equal, so a copy does not depend on the life of its source.
    EXPECT_NE(copy.InnerType(), option.InnerType());
    EXPECT_EQ(copy.InnerType()->RustType(), "u32");

    TypeValue multi = TypeValue::MultiValue({TypeValue::BooleanValue(), TypeValue::AddressValue()});
    EXPECT_EQ(multi.BinaryType(), "Multi");
    ASSERT_EQ(multi.MultiTypes().size(), 2u);
    EXPECT_EQ(multi.MultiTypes()[1].BinaryType(), "Address");

    // Fields keep the order in which they are given, so index 1 below is "y".
    TypeValue point =
        TypeValue::StructValue("Point", {FieldDefinition("x", "across", TypeValue::I32TypeValue()),
                                         FieldDefinition("y", "up", TypeValue::I32TypeValue())});
    EXPECT_EQ(point.BinaryType(), "Struct");
    EXPECT_EQ(point.RustType(), "Point");
    ASSERT_EQ(point.GetFieldDefinitions().size(), 2u);
    EXPECT_EQ(point.GetFieldDefinitions()[1].Name(), "y");
    EXPECT_EQ(point.GetFieldDefinitions()[1].Description(), "up");
    EXPECT_EQ(point.GetFieldDefinitions()[1].Type().RustType(), "i32");
}

// Target for reading back the {"key", "value"} object that ToJson writes.
struct KeyValue {
    std::string Key;
    std::string Value;
    ZORVEK_JSON_FIELDS(Key, Value)
};

TEST(BaseBinaryValue, WritesJsonByTheTypeName) {
    Address zero = Address::Zero();
    // For an address the key is an empty text and the value is its bech32 form, not its hex form.
    EXPECT_EQ(zero.ToJson(), R"({"key":"","value":")" + zero.Bech32() + R"("})");
    auto pair = zero.ToObject<KeyValue>();
    EXPECT_EQ(pair.Value, zero.Bech32());
    // ValueOf gives access to the same object and makes no copy, hence the comparison of
    // addresses.
    EXPECT_EQ(&zero.ValueOf<Address>(), &zero);
}

TEST(BigEndianBuffer, WritesMostSignificantFirst) {
    BigEndianBuffer buffer;
    // 2147483649 is 0x80000001. Both its first and its last byte are non-zero and differ, so a
    // reversed byte order would show.
    buffer.WriteUInt(2147483649u);
    EXPECT_EQ(buffer.ToArray(), (Bytes{0x80, 0x00, 0x00, 0x01}));
    // Write appends the bytes as they are, with no length in front, and WriteUInt(0) still takes
    // its full four bytes: 4 + 2 + 4 gives the ten bytes expected.
    buffer.Write(Bytes{7, 8});
    buffer.WriteUInt(0);
    EXPECT_EQ(buffer.ToArray(), (Bytes{0x80, 0x00, 0x00, 0x01, 7, 8, 0, 0, 0, 0}));
}

}  // namespace
