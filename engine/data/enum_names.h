#pragma once
#include <optional>
#include <span>
#include <string_view>
#include <utility>

namespace engine {

// Wire names of an enumeration. Specialise with ENGINE_ENUM_NAMES next to the enumeration:
//   ENGINE_ENUM_NAMES(CurrencyType, {CurrencyType::NONE, "NONE"}, {CurrencyType::TOKENS, "TOKENS"})
template <class E>
struct EnumNames;

template <class E>
concept HasEnumNames = requires { EnumNames<E>::Table(); };

template <class E>
    requires HasEnumNames<E>
std::string_view EnumToName(E value) {
    for (auto& [v, name] : EnumNames<E>::Table())
        if (v == value) return name;
    return {};
}

// Exact, case-sensitive; none for a name that matches no value.
template <class E>
    requires HasEnumNames<E>
std::optional<E> EnumFromName(std::string_view name) {
    for (auto& [v, n] : EnumNames<E>::Table())
        if (n == name) return v;
    return std::nullopt;
}

}  // namespace engine

#define ENGINE_ENUM_NAMES(E, ...)                                                       \
    template <>                                                                         \
    struct engine::EnumNames<E> {                                                       \
        static std::span<const std::pair<E, std::string_view>> Table() {                \
            static constexpr std::pair<E, std::string_view> table[] = {__VA_ARGS__};    \
            return table;                                                               \
        }                                                                               \
    }
