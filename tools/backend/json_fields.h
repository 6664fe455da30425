// Reading request bodies: a key that is missing or of another type gives the fallback.
#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

namespace backend {

inline std::string TextOf(const nlohmann::json& body, const char* key, const std::string& fallback = {})
{
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : fallback;
}

inline std::int64_t NumberOf(const nlohmann::json& body, const char* key, std::int64_t fallback = 0)
{
    auto it = body.find(key);
    return it != body.end() && it->is_number_integer() ? it->get<std::int64_t>() : fallback;
}

inline bool FlagOf(const nlohmann::json& body, const char* key, bool fallback = false)
{
    auto it = body.find(key);
    return it != body.end() && it->is_boolean() ? it->get<bool>() : fallback;
}

} // namespace backend
