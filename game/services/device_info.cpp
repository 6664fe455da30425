/*
 * Answers questions about the app and the machine, mixing client settings, fixed defaults and
 * system calls. Nothing is cached here, so each call looks its value up again.
 */
#include "game/services/device_info.h"

#include <sys/utsname.h>

#include <cstdio>
#include <ctime>
#include <functional>

#include "engine/core/settings.h"
#include "engine/data/file_io.h"

namespace {
std::string SettingOr(const char* key, const char* fallback) {
    // An empty setting counts as unset: an empty "versionName" yields "1.0.0", so a setting cannot
    // blank a value.
    std::string value = engine::Settings::GetString(key);
    return value.empty() ? fallback : value;
}
}  // namespace

std::string DeviceInfo::VersionName() {
    return SettingOr("versionName", "1.0.0");
}
std::string DeviceInfo::ProductName() {
    return SettingOr("productName", "Varnels");
}
std::string DeviceInfo::ApplicationIdentifier() {
    return SettingOr("applicationIdentifier", "com.varnels.desktop");
}
std::string DeviceInfo::EngineVersion() {
    return SettingOr("engineVersion", "varnels-engine 1.0");
}
std::string DeviceInfo::DeviceModel() {
    return SettingOr("deviceModel", "Desktop PC");
}
std::string DeviceInfo::DeviceName() {
    return SettingOr("deviceName", "Desktop");
}

std::string DeviceInfo::DeviceUniqueIdentifier() {
    std::string configured = engine::Settings::GetString("deviceId");
    if (!configured.empty()) return configured;
    // The machine id is not to be handed out as it is; a value derived with the app's identifier
    // stays stable on this machine and means nothing elsewhere.
    std::string machine = engine::ReadTextFile("/etc/machine-id").value_or("");
    // The application identifier is part of the hashed text, so changing that setting changes the
    // device id too. If the machine id cannot be read, only the identifier and the colon are
    // hashed.
    size_t hash = std::hash<std::string>{}(ApplicationIdentifier() + ":" + machine);
    // Sixteen hex digits and the terminating null. Zero padding keeps the length fixed: a hash of
    // 255 becomes "00000000000000ff".
    char text[17];
    std::snprintf(text, sizeof text, "%016zx", hash);
    return text;
}

std::string DeviceInfo::OperatingSystem() {
    utsname names{};
    // If the system call fails, the answer is the bare platform name without a release.
    if (uname(&names) != 0) return PlatformName();
    return std::string(names.sysname) + " " + names.release;
}

std::string DeviceInfo::PlatformName() {
    return "Linux";
}

std::string DeviceInfo::TimeZoneName() {
    // tzset fills tzname from the environment or the system's zone, so it has to run before the
    // read. Entry 0 is the standard name; the daylight-saving name is in entry 1.
    tzset();
    return tzname[0] ? tzname[0] : "UTC";
}
