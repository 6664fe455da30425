#pragma once
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/data/json_text.h"
#include "engine/data/record.h"

// What the game's readers ask of remote configuration, key by key at the moment they need it. Until
// the service has started they get the built-in defaults; then the service's answer (its default or
// the activated remote value). A remote value that does not read as the key's form falls back to
// the built-in default, with a warning naming the key.
class RemoteConfig {
public:
    struct KeyDefault {
        std::string key;
        nlohmann::json value;  // a boolean for the keys registered as booleans, else text
    };
    // The 22 keys with their built-in defaults, in registration order.
    static const std::vector<KeyDefault>& Defaults();
    static std::map<std::string, nlohmann::json> DefaultsMap();
    static std::string DefaultText(std::string_view key);

    static std::string GetString(std::string_view key);
    // "true" or "false".
    static bool GetBool(std::string_view key);
    // The key's JSON object read into a fresh record; fields missing from it keep their zero values.
    template <class T>
    static T GetRecord(std::string_view key) {
        auto read = ReadRecordText<T>(GetString(key));
        if (read) return *read;
        WarnFallback(key);
        return ReadRecordText<T>(DefaultText(key)).value_or(T{});
    }

    // The rewards section is offered exactly when "display_rewards" is true and
    // "hide_rewards_build_version" differs from the installed version code.
    static bool IsRewardsSectionAvailable();

private:
    template <class T>
    static std::optional<T> ReadRecordText(const std::string& text) {
        auto parsed = engine::ParseJson(text);
        if (!parsed || !parsed->is_object() || !FieldsHaveTheirTypes<T>(*parsed)) return std::nullopt;
        T record{};
        engine::ReadInto(record, *parsed);
        return record;
    }
    template <class T>
    static bool FieldsHaveTheirTypes(const nlohmann::json& object) {
        bool fits = true;
        T probe{};
        probe.VisitFields([&](std::string_view name, const auto& field) {
            auto it = object.find(name);
            if (it == object.end() || it->is_null()) return;
            using F = std::remove_cvref_t<decltype(field)>;
            if constexpr (std::is_same_v<F, bool>)
                fits = fits && it->is_boolean();
            else if constexpr (std::is_integral_v<F>)
                fits = fits && it->is_number_integer();
            else if constexpr (std::is_same_v<F, std::string>)
                fits = fits && it->is_string();
        });
        return fits;
    }
    static void WarnFallback(std::string_view key);
};
