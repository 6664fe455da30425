#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/data/enum_names.h"
#include "engine/data/record.h"
#include "game/core/global_enums.h"

// The profile part of the server's Varnel, revenge target and attacker records.
struct VarnelProfile {
    std::optional<std::string> firstName;
    std::optional<std::string> lastName;
    std::optional<std::string> profileImageUrl;
    std::optional<std::string> status;  // a UserStatus name

    std::optional<GlobalEnums::UserStatus> GetStatus() const {
        return status ? engine::EnumFromName<GlobalEnums::UserStatus>(*status) : std::nullopt;
    }

    ENGINE_RECORD(VarnelProfile, firstName, lastName, profileImageUrl, status)
};

// The player's Varnel as the widgets show it, taken from the Varnel and revenge replies:
// name = profile.firstName, iconUrl = profile.profileImageUrl, cash = atmCash.
struct VarnelData {
    std::optional<std::string> uid;
    std::optional<std::string> name;
    std::optional<std::string> iconUrl;
    int32_t cash = 0;  // cents
    ENGINE_RECORD(VarnelData, uid, name, iconUrl, cash)
};
