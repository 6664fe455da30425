#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// One analytics property value: text, integer or boolean.
using PropertyValue = std::variant<std::string, int64_t, bool>;

// Analytics properties: text keys in the order they were added, each key at most once. Services
// receive the entries in that order, so it is part of what an event looks like.
class PropertyTable {
public:
    using Entry = std::pair<std::string, PropertyValue>;

    PropertyTable() = default;
    PropertyTable(std::initializer_list<Entry> entries) {
        for (auto& [key, value] : entries) Add(key, value);
    }

    // False, and the table unchanged, when the key is already present.
    bool Add(std::string key, PropertyValue value) {
        if (Contains(key)) return false;
        entries.emplace_back(std::move(key), std::move(value));
        return true;
    }
    // Adds the key or replaces its value in place (keeping its position).
    void Set(std::string key, PropertyValue value) {
        if (auto* existing = FindMutable(key)) {
            *existing = std::move(value);
            return;
        }
        entries.emplace_back(std::move(key), std::move(value));
    }
    const PropertyValue* Find(std::string_view key) const {
        for (auto& [k, v] : entries)
            if (k == key) return &v;
        return nullptr;
    }
    bool Contains(std::string_view key) const { return Find(key) != nullptr; }

    size_t Size() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    const std::vector<Entry>& Entries() const { return entries; }
    auto begin() const { return entries.begin(); }
    auto end() const { return entries.end(); }

    bool operator==(const PropertyTable&) const = default;

private:
    PropertyValue* FindMutable(std::string_view key) {
        for (auto& [k, v] : entries)
            if (k == key) return &v;
        return nullptr;
    }

    std::vector<Entry> entries;
};
