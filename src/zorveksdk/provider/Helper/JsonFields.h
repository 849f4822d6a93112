#pragma once
// Declares the JSON members of a record once, in declaration order; the serializer walks them.
// ZORVEK_JSON_FIELDS(A, B, C) inside a struct lists its members A, B and C by their own names.

#define ZORVEK_JSON_EXPAND(x) x
#define ZORVEK_JSON_FE_1(F, x) F(x)
#define ZORVEK_JSON_FE_2(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_1(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_3(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_2(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_4(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_3(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_5(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_4(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_6(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_5(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_7(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_6(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_8(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_7(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_9(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_8(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_10(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_9(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_11(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_10(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_12(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_11(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_13(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_12(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_14(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_13(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_15(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_14(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_16(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_15(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_17(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_16(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_18(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_17(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_19(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_18(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_20(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_19(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_21(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_20(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_22(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_21(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_23(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_22(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_24(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_23(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_25(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_24(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_26(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_25(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_27(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_26(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_28(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_27(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_29(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_28(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_30(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_29(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_31(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_30(F, __VA_ARGS__))
#define ZORVEK_JSON_FE_32(F, x, ...) F(x) ZORVEK_JSON_EXPAND(ZORVEK_JSON_FE_31(F, __VA_ARGS__))
#define ZORVEK_JSON_PICK(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, \
                         _19, _20, _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, NAME, ...) \
    NAME
#define ZORVEK_JSON_FOR_EACH(F, ...)                                                                   \
    ZORVEK_JSON_EXPAND(ZORVEK_JSON_PICK(                                                               \
        __VA_ARGS__, ZORVEK_JSON_FE_32, ZORVEK_JSON_FE_31, ZORVEK_JSON_FE_30, ZORVEK_JSON_FE_29,       \
        ZORVEK_JSON_FE_28, ZORVEK_JSON_FE_27, ZORVEK_JSON_FE_26, ZORVEK_JSON_FE_25, ZORVEK_JSON_FE_24, \
        ZORVEK_JSON_FE_23, ZORVEK_JSON_FE_22, ZORVEK_JSON_FE_21, ZORVEK_JSON_FE_20, ZORVEK_JSON_FE_19, \
        ZORVEK_JSON_FE_18, ZORVEK_JSON_FE_17, ZORVEK_JSON_FE_16, ZORVEK_JSON_FE_15, ZORVEK_JSON_FE_14, \
        ZORVEK_JSON_FE_13, ZORVEK_JSON_FE_12, ZORVEK_JSON_FE_11, ZORVEK_JSON_FE_10, ZORVEK_JSON_FE_9,  \
        ZORVEK_JSON_FE_8, ZORVEK_JSON_FE_7, ZORVEK_JSON_FE_6, ZORVEK_JSON_FE_5, ZORVEK_JSON_FE_4,      \
        ZORVEK_JSON_FE_3, ZORVEK_JSON_FE_2, ZORVEK_JSON_FE_1)(F, __VA_ARGS__))

#define ZORVEK_JSON_VISIT_ONE(member) visit(#member, self.member);

// Self is the record or its const form, so one list serves writing and reading.
#define ZORVEK_JSON_FIELDS(...)                                  \
    template <class Self, class Visitor>                         \
    static void VisitJsonFields(Self& self, Visitor&& visit) {   \
        ZORVEK_JSON_FOR_EACH(ZORVEK_JSON_VISIT_ONE, __VA_ARGS__) \
    }
