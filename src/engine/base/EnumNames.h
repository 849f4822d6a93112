#pragma once
// The names of an enumeration's values, declared once beside it and found by argument-dependent lookup:
//   constexpr auto EnumNamesOf(Shape) {
//       return Engine::MakeEnumNames<Shape>("Shape", {{Shape::Box, "Box"}, {Shape::Ball, "Ball"}});
//   }
// Data files may name a value or give its number; EnumName prints it and ParseEnum reads it back.

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace Engine {

template <class E, size_t N>
struct EnumNames {
    // How messages call the type ("Shape"); empty: they list the choices only.
    std::string_view typeName;
    std::array<std::pair<E, std::string_view>, N> values;
};

template <class E, size_t N>
constexpr EnumNames<E, N> MakeEnumNames(std::string_view typeName,
                                        const std::pair<E, std::string_view> (&values)[N]) {
    EnumNames<E, N> names{typeName, {}};
    for (size_t i = 0; i < N; ++i) {
        names.values[i] = values[i];
    }
    return names;
}

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires(E e) {
    EnumNamesOf(e);
};

template <NamedEnum E>
constexpr auto NamesOf() {
    return EnumNamesOf(E{});
}

// The value's name, or its number for a value outside the enumeration.
template <NamedEnum E>
std::string EnumName(E value) {
    for (const auto& [v, name] : NamesOf<E>().values) {
        if (v == value) {
            return std::string(name);
        }
    }
    return std::to_string(static_cast<std::underlying_type_t<E>>(value));
}

template <NamedEnum E>
std::optional<E> ParseEnum(std::string_view name) {
    for (const auto& [v, n] : NamesOf<E>().values) {
        if (n == name) {
            return v;
        }
    }
    return std::nullopt;
}

template <NamedEnum E>
std::optional<E> EnumFromNumber(long long number) {
    for (const auto& [v, n] : NamesOf<E>().values) {
        if (static_cast<long long>(v) == number) {
            return v;
        }
    }
    return std::nullopt;
}

// "Box, Ball": every name, in declaration order.
template <NamedEnum E>
std::string EnumChoices() {
    std::string text;
    for (const auto& [v, name] : NamesOf<E>().values) {
        if (!text.empty()) {
            text += ", ";
        }
        text += name;
    }
    return text;
}

}  // namespace Engine
