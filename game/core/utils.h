#pragma once
#include <map>
#include <optional>
#include <string>

#include "game/core/property_table.h"

// Static helpers shared across the game.
class Utils {
public:
    // One entry of the localised country list "TXT_COUNTRIES_INFOS".
    struct CountryInfo {
        std::string name;
        std::string alpha2;
        std::string countryCode;
    };

    // Every entry of a, then every entry of b, each in its own order; an absent table adds nothing.
    // Callers never share keys; should they, the first table's value stays and a warning is logged,
    // so an analytics event is never lost over it.
    static PropertyTable CombineDicionaries(const std::optional<PropertyTable>& a,
                                            const std::optional<PropertyTable>& b);

    // The country's display name for an exact, case-sensitive two-letter code, or "" when unknown.
    // The table is built from the localised list on first use, and again on every call while it is
    // empty, so a list that was missing or unreadable is retried.
    static std::string GetCountryName(const std::string& alpha2);
    // Forgets the country table so the next lookup builds it again (after a language change).
    static void ClearCountryNames();

private:
    static void BuildCountryNames();

    static std::optional<std::map<std::string, std::string, std::less<>>> countryNames;
};
