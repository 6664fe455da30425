#pragma once
#include <cmath>
#include <concepts>
#include <exception>
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/data/enum_names.h"
#include "engine/data/json_text.h"

// Records: plain structs that travel as JSON objects keyed by their field names.
//
//   struct Balance {
//       std::optional<std::string> uid;      // unset is not ""
//       int32_t tokens = 0;
//       int64_t refillTime = 0;
//       NamedEnum<CurrencyType> currency;    // travels as its wire name
//       ENGINE_RECORD(Balance, uid, tokens, refillTime, currency)
//   };
//   struct Wallet : Balance {
//       std::vector<Balance> history;
//       ENGINE_RECORD_DERIVED(Wallet, Balance, history)   // base fields come first
//   };
//
//   std::string body = engine::WriteBody(wallet);      // unset members left out
//   std::string file = engine::WriteFile(wallet);      // unset members written as null
//   std::optional<Wallet> w = engine::ReadRecord<Wallet>(text);   // none: not a JSON object
//
// Field types: bool, integers (int32_t, int64_t, ...), float, double, std::string,
// std::optional<X>, std::vector<X>, std::map<std::string, X>, nested records, enumerations
// (a plain enum travels as its number; NamedEnum<E> as its name), and any type given a
// FieldCodec specialisation.
//
// Reading never throws and never fails part-way:
// - a missing key or a null leaves the field as it was (its default for a fresh record);
//   unknown keys are ignored;
// - a value of the wrong JSON type, a number outside the field's range (also one beyond double
//   range in the text, which spoils only its own field) or a fraction for an integer field leaves
//   the field as it was and logs a warning naming the field (never the value). A number without a fractional part (5.0, 1e3) is accepted for an integer field;
// - a list element or map entry that cannot be read is skipped with a warning; the rest of the
//   list is kept. A null element is kept as an unset value when the element type has one
//   (optional, NamedEnum), else skipped;
// - a plain enum keeps whatever number was sent, even one with no enumerator (like a cast);
// - a NamedEnum whose name matches nothing becomes invalid (IsValid() false) with a warning;
// - a float field reads the float nearest the number's text when the JSON came from
//   ReadRecord or ParseJson (json_text.h); other parsers can round twice in rare cases.

namespace engine {

struct ReadOptions {
    // Off: fields that are maps keyed by text are left untouched, for callers that read one
    // reply twice and want the maps only once.
    bool readStringMaps = true;
};

enum class WriteMode {
    Body,  // request bodies: unset members left out
    File,  // local files: every member present, unset ones as null
};

// An enumeration that travels as its wire name (ENGINE_ENUM_NAMES). Default-constructed, or
// read from a name that matches nothing, it holds no value; such a member counts as unset
// when written.
template <class E>
    requires HasEnumNames<E>
class NamedEnum {
public:
    constexpr NamedEnum() = default;
    // Implicit so a field can be declared `NamedEnum<Kind> kind = Kind::NONE;`.
    constexpr NamedEnum(E value) : value_(value) {}

    constexpr bool IsValid() const { return value_.has_value(); }
    constexpr std::optional<E> Get() const { return value_; }
    constexpr E ValueOr(E fallback) const { return value_.value_or(fallback); }

    friend constexpr bool operator==(const NamedEnum&, const NamedEnum&) = default;
    friend constexpr bool operator==(const NamedEnum& a, E b) { return a.value_ == b; }

private:
    std::optional<E> value_;
};

// Carries the options and the path of the field being read, for warnings such as
// "Wallet.history[2].tokens: expected integer, got string".
class ReadContext {
public:
    ReadContext(std::string_view recordName, const ReadOptions& options);

    const ReadOptions& Options() const { return options_; }
    void Warn(std::string_view problem) const;
    // "expected <what>, got <the JSON type of value>"
    void WarnType(std::string_view expected, const nlohmann::json& value) const;

    // Scope of one path step; map keys are never shown (they may be data).
    class Step {
    public:
        Step(ReadContext& context, std::string_view field);
        Step(ReadContext& context, std::size_t index);
        static Step MapEntry(ReadContext& context);
        ~Step();
        Step(const Step&) = delete;
        Step& operator=(const Step&) = delete;

    private:
        explicit Step(ReadContext& context) : context_(context) {}
        ReadContext& context_;
    };

private:
    struct Segment {
        enum class Kind { Field, Index, MapEntry } kind;
        std::string_view field;
        std::size_t index;
    };
    std::string Path() const;

    std::string_view recordName_;
    const ReadOptions& options_;
    std::vector<Segment> path_;
};

// How one field type is written and read. Specialise for further types with:
//   static nlohmann::ordered_json Write(const T&, WriteMode);
//   static bool Read(const nlohmann::json& value, T& out, ReadContext&);  // value is never null;
//       false (after a warning) leaves `out` as it was
//   static bool IsSet(const T&);  // optional: false makes the member "unset"
template <class T>
struct FieldCodec;

// A type declared with ENGINE_RECORD or ENGINE_RECORD_DERIVED (for itself, not inherited).
template <class T>
concept IsRecord = requires { typename T::RecordSelf; } && std::same_as<typename T::RecordSelf, T>;

namespace detail {

template <class T>
bool IsSet(const T& value) {
    if constexpr (requires { FieldCodec<T>::IsSet(value); })
        return FieldCodec<T>::IsSet(value);
    else
        return true;
}

template <class T>
constexpr bool kHasUnsetState = requires(const T& v) { FieldCodec<T>::IsSet(v); };

template <class T>
nlohmann::ordered_json WriteValue(const T& value, WriteMode mode) {
    if (!IsSet(value)) return nullptr;
    return FieldCodec<T>::Write(value, mode);
}

// Reads one element of a list or map: a null becomes the unset value where there is one.
template <class T>
std::optional<T> ReadElement(const nlohmann::json& value, ReadContext& context) {
    T element{};
    if (value.is_null()) {
        if constexpr (kHasUnsetState<T>) return element;
        context.Warn("null element skipped");
        return std::nullopt;
    }
    if (!FieldCodec<T>::Read(value, element, context)) return std::nullopt;
    return element;
}

// Integer of type T from any JSON number that holds one exactly.
template <class T>
std::optional<T> ReadInteger(const nlohmann::json& value, ReadContext& context) {
    using json = nlohmann::json;
    switch (value.type()) {
        case json::value_t::number_integer: {
            auto v = value.get<json::number_integer_t>();
            if (std::in_range<T>(v)) return static_cast<T>(v);
            break;
        }
        case json::value_t::number_unsigned: {
            auto v = value.get<json::number_unsigned_t>();
            if (std::in_range<T>(v)) return static_cast<T>(v);
            break;
        }
        case json::value_t::number_float: {
            double v = value.get<double>();
            if (std::isnan(v) || (std::isfinite(v) && std::trunc(v) != v)) {
                context.Warn("expected integer, got fraction");
                return std::nullopt;
            }
            // Range-check against the 64-bit types before any cast: casting an out-of-range
            // double is undefined.
            constexpr double kTwo63 = 9223372036854775808.0;
            constexpr double kTwo64 = 18446744073709551616.0;
            if (v >= -kTwo63 && v < kTwo63) {
                auto i = static_cast<int64_t>(v);
                if (std::in_range<T>(i)) return static_cast<T>(i);
            } else if (v >= 0 && v < kTwo64) {
                auto u = static_cast<uint64_t>(v);
                if (std::in_range<T>(u)) return static_cast<T>(u);
            }
            break;
        }
        default:
            context.WarnType("integer", value);
            return std::nullopt;
    }
    context.Warn("integer out of range");
    return std::nullopt;
}

template <class T>
void ReadFields(T& record, const nlohmann::json& object, ReadContext& context) {
    record.VisitFields([&](std::string_view name, auto& field) {
        auto it = object.find(name);
        if (it == object.end() || it->is_null()) return;
        ReadContext::Step step(context, name);
        FieldCodec<std::remove_cvref_t<decltype(field)>>::Read(*it, field, context);
    });
}

template <class T>
nlohmann::ordered_json WriteFields(const T& record, WriteMode mode) {
    auto out = nlohmann::ordered_json::object();
    record.VisitFields([&](std::string_view name, const auto& field) {
        if (!IsSet(field)) {
            if (mode == WriteMode::File) out[std::string(name)] = nullptr;
            return;
        }
        out[std::string(name)] = FieldCodec<std::remove_cvref_t<decltype(field)>>::Write(field, mode);
    });
    return out;
}

void WarnNotObject(std::string_view recordName, const nlohmann::json& value);
std::optional<nlohmann::json> ParseObject(std::string_view recordName, std::string_view text);

}  // namespace detail

// ---- Reading and writing whole records ----

template <IsRecord T>
nlohmann::ordered_json ToJson(const T& record, WriteMode mode) {
    return detail::WriteFields(record, mode);
}

// Compact JSON for a request body: declaration order, base fields first, unset members left out.
template <IsRecord T>
std::string WriteBody(const T& record) {
    return DumpJson(detail::WriteFields(record, WriteMode::Body));
}

// Compact JSON for a local file: every member, unset ones as null.
template <IsRecord T>
std::string WriteFile(const T& record) {
    return DumpJson(detail::WriteFields(record, WriteMode::File));
}

// Reads the object's members into `record` (see the rules at the top). False, with a warning,
// when `object` is not a JSON object; `record` is then unchanged.
template <IsRecord T>
bool ReadInto(T& record, const nlohmann::json& object, const ReadOptions& options = {}) {
    if (!object.is_object()) {
        detail::WarnNotObject(T::RecordName(), object);
        return false;
    }
    ReadContext context(T::RecordName(), options);
    try {
        detail::ReadFields(record, object, context);
    } catch (const std::exception&) {
        // Library errors stop here; the fields read so far stay.
        context.Warn("reading stopped by a library error");
    }
    return true;
}

// A fresh record read from JSON text; none when the text is not a JSON object ("unreadable").
template <IsRecord T>
std::optional<T> ReadRecord(std::string_view text, const ReadOptions& options = {}) {
    auto object = detail::ParseObject(T::RecordName(), text);
    if (!object) return std::nullopt;
    T record{};
    if (!ReadInto(record, *object, options)) return std::nullopt;
    return record;
}

// ---- Field codecs ----

template <>
struct FieldCodec<bool> {
    static nlohmann::ordered_json Write(bool value, WriteMode) { return value; }
    static bool Read(const nlohmann::json& value, bool& out, ReadContext& context) {
        if (!value.is_boolean()) {
            context.WarnType("boolean", value);
            return false;
        }
        out = value.get<bool>();
        return true;
    }
};

template <class T>
    requires(std::integral<T> && !std::same_as<T, bool>)
struct FieldCodec<T> {
    static nlohmann::ordered_json Write(T value, WriteMode) { return value; }
    static bool Read(const nlohmann::json& value, T& out, ReadContext& context) {
        auto v = detail::ReadInteger<T>(value, context);
        if (!v) return false;
        out = *v;
        return true;
    }
};

template <>
struct FieldCodec<float> {
    static nlohmann::ordered_json Write(float value, WriteMode) { return FromFloat(value); }
    static bool Read(const nlohmann::json& value, float& out, ReadContext& context) {
        if (!value.is_number()) {
            context.WarnType("number", value);
            return false;
        }
        auto v = ToFloat(value.get<double>());
        if (!v) {
            context.Warn("number out of float range");
            return false;
        }
        out = *v;
        return true;
    }
};

template <>
struct FieldCodec<double> {
    static nlohmann::ordered_json Write(double value, WriteMode) { return value; }
    static bool Read(const nlohmann::json& value, double& out, ReadContext& context) {
        if (!value.is_number()) {
            context.WarnType("number", value);
            return false;
        }
        double v = value.get<double>();
        if (!std::isfinite(v)) {  // a number beyond double range in the text
            context.Warn("number out of range");
            return false;
        }
        out = v;
        return true;
    }
};

template <>
struct FieldCodec<std::string> {
    static nlohmann::ordered_json Write(const std::string& value, WriteMode) { return value; }
    static bool Read(const nlohmann::json& value, std::string& out, ReadContext& context) {
        if (!value.is_string()) {
            context.WarnType("string", value);
            return false;
        }
        out = value.get_ref<const std::string&>();
        return true;
    }
};

template <class E>
    requires std::is_enum_v<E>
struct FieldCodec<E> {
    using Number = std::underlying_type_t<E>;
    static nlohmann::ordered_json Write(E value, WriteMode) { return static_cast<Number>(value); }
    static bool Read(const nlohmann::json& value, E& out, ReadContext& context) {
        auto v = detail::ReadInteger<Number>(value, context);
        if (!v) return false;
        out = static_cast<E>(*v);
        return true;
    }
};

template <class E>
struct FieldCodec<NamedEnum<E>> {
    static bool IsSet(const NamedEnum<E>& value) {
        return value.IsValid() && !EnumToName(*value.Get()).empty();
    }
    static nlohmann::ordered_json Write(const NamedEnum<E>& value, WriteMode) {
        return std::string(EnumToName(*value.Get()));
    }
    static bool Read(const nlohmann::json& value, NamedEnum<E>& out, ReadContext& context) {
        if (!value.is_string()) {
            context.WarnType("enumeration name", value);
            return false;
        }
        auto v = EnumFromName<E>(value.get_ref<const std::string&>());
        if (!v) {
            context.Warn("unknown enumeration name");
            out = NamedEnum<E>{};
            return true;
        }
        out = *v;
        return true;
    }
};

template <class X>
struct FieldCodec<std::optional<X>> {
    static bool IsSet(const std::optional<X>& value) { return value.has_value(); }
    static nlohmann::ordered_json Write(const std::optional<X>& value, WriteMode mode) {
        return detail::WriteValue(*value, mode);
    }
    static bool Read(const nlohmann::json& value, std::optional<X>& out, ReadContext& context) {
        // Read into a copy so a rejected value leaves the field unset, not defaulted.
        X inner = out ? *out : X{};
        if (!FieldCodec<X>::Read(value, inner, context)) return false;
        out = std::move(inner);
        return true;
    }
};

template <class X>
struct FieldCodec<std::vector<X>> {
    static nlohmann::ordered_json Write(const std::vector<X>& value, WriteMode mode) {
        auto out = nlohmann::ordered_json::array();
        for (const auto& element : value) out.push_back(detail::WriteValue(element, mode));
        return out;
    }
    static bool Read(const nlohmann::json& value, std::vector<X>& out, ReadContext& context) {
        if (!value.is_array()) {
            context.WarnType("array", value);
            return false;
        }
        std::vector<X> list;
        list.reserve(value.size());
        for (std::size_t i = 0; i < value.size(); ++i) {
            ReadContext::Step step(context, i);
            if (auto element = detail::ReadElement<X>(value[i], context)) list.push_back(std::move(*element));
        }
        out = std::move(list);
        return true;
    }
};

template <class X, class Less>
struct FieldCodec<std::map<std::string, X, Less>> {
    using Map = std::map<std::string, X, Less>;
    static nlohmann::ordered_json Write(const Map& value, WriteMode mode) {
        auto out = nlohmann::ordered_json::object();
        for (const auto& [key, element] : value) {
            if (mode == WriteMode::Body && !detail::IsSet(element)) continue;
            out[key] = detail::WriteValue(element, mode);
        }
        return out;
    }
    static bool Read(const nlohmann::json& value, Map& out, ReadContext& context) {
        if (!context.Options().readStringMaps) return true;
        if (!value.is_object()) {
            context.WarnType("object", value);
            return false;
        }
        Map map;
        for (auto it = value.begin(); it != value.end(); ++it) {
            auto step = ReadContext::Step::MapEntry(context);
            if (auto element = detail::ReadElement<X>(it.value(), context))
                map.insert_or_assign(it.key(), std::move(*element));
        }
        out = std::move(map);
        return true;
    }
};

template <IsRecord T>
struct FieldCodec<T> {
    static nlohmann::ordered_json Write(const T& value, WriteMode mode) { return detail::WriteFields(value, mode); }
    static bool Read(const nlohmann::json& value, T& out, ReadContext& context) {
        if (!value.is_object()) {
            context.WarnType("object", value);
            return false;
        }
        detail::ReadFields(out, value, context);
        return true;
    }
};

}  // namespace engine

// ---- Declaring records ----

// ENGINE_RECORD(Type, field...) inside `struct Type`: the fields that travel, in wire order.
// ENGINE_RECORD_DERIVED(Type, Base, field...) inside `struct Type : Base`: Base's fields first.
// Each declares RecordSelf (so a derived struct that forgets its own declaration does not
// compile as a record), RecordName() (used in warnings) and VisitFields(visitor).
#define ENGINE_RECORD(Type, ...)                                                                  \
    using RecordSelf = Type;                                                                      \
    static constexpr std::string_view RecordName() { return #Type; }                              \
    template <class EngineVisitor>                                                                \
    void VisitFields([[maybe_unused]] EngineVisitor&& visit) {                                  \
        ENGINE_RECORD_FOR_EACH(ENGINE_RECORD_VISIT_, __VA_ARGS__)                                 \
    }                                                                                             \
    template <class EngineVisitor>                                                                \
    void VisitFields([[maybe_unused]] EngineVisitor&& visit) const {                            \
        ENGINE_RECORD_FOR_EACH(ENGINE_RECORD_VISIT_, __VA_ARGS__)                                 \
    }

#define ENGINE_RECORD_DERIVED(Type, Base, ...)                                                    \
    using RecordSelf = Type;                                                                      \
    static constexpr std::string_view RecordName() { return #Type; }                              \
    template <class EngineVisitor>                                                                \
    void VisitFields([[maybe_unused]] EngineVisitor&& visit) {                                  \
        Base::VisitFields(visit);                                                                 \
        ENGINE_RECORD_FOR_EACH(ENGINE_RECORD_VISIT_, __VA_ARGS__)                                 \
    }                                                                                             \
    template <class EngineVisitor>                                                                \
    void VisitFields([[maybe_unused]] EngineVisitor&& visit) const {                            \
        Base::VisitFields(visit);                                                                 \
        ENGINE_RECORD_FOR_EACH(ENGINE_RECORD_VISIT_, __VA_ARGS__)                                 \
    }

#define ENGINE_RECORD_VISIT_(field) visit(std::string_view{#field}, field);

// Applies a macro to each argument (up to 256 fields).
#define ENGINE_RECORD_PARENS_ ()
#define ENGINE_RECORD_EXPAND_(...) ENGINE_RECORD_EXPAND4_(ENGINE_RECORD_EXPAND4_(ENGINE_RECORD_EXPAND4_(ENGINE_RECORD_EXPAND4_(__VA_ARGS__))))
#define ENGINE_RECORD_EXPAND4_(...) ENGINE_RECORD_EXPAND3_(ENGINE_RECORD_EXPAND3_(ENGINE_RECORD_EXPAND3_(ENGINE_RECORD_EXPAND3_(__VA_ARGS__))))
#define ENGINE_RECORD_EXPAND3_(...) ENGINE_RECORD_EXPAND2_(ENGINE_RECORD_EXPAND2_(ENGINE_RECORD_EXPAND2_(ENGINE_RECORD_EXPAND2_(__VA_ARGS__))))
#define ENGINE_RECORD_EXPAND2_(...) ENGINE_RECORD_EXPAND1_(ENGINE_RECORD_EXPAND1_(ENGINE_RECORD_EXPAND1_(ENGINE_RECORD_EXPAND1_(__VA_ARGS__))))
#define ENGINE_RECORD_EXPAND1_(...) __VA_ARGS__
#define ENGINE_RECORD_FOR_EACH(macro, ...) __VA_OPT__(ENGINE_RECORD_EXPAND_(ENGINE_RECORD_FOR_EACH_STEP_(macro, __VA_ARGS__)))
#define ENGINE_RECORD_FOR_EACH_STEP_(macro, first, ...) \
    macro(first) __VA_OPT__(ENGINE_RECORD_FOR_EACH_AGAIN_ ENGINE_RECORD_PARENS_(macro, __VA_ARGS__))
#define ENGINE_RECORD_FOR_EACH_AGAIN_() ENGINE_RECORD_FOR_EACH_STEP_
