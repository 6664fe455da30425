#pragma once
#include <string>

// The facts about the app and the device that the analytics call context carries. A desktop has no
// package manager or device model, so each comes from a client setting with a desktop default:
//   "versionName"            the installed build's version text (default "1.0.0")
//   "productName"            the product's display name (default "Varnels")
//   "applicationIdentifier"  the app's package identifier (default "com.varnels.desktop")
//   "engineVersion"          the engine's version text (default "varnels-engine 1.0")
//   "deviceModel"            manufacturer and model, "Maker Model" (default "Desktop PC")
//   "deviceName"             the device's name (default "Desktop")
//   "deviceId"               the device's unique identifier (default: one derived from the
//                            machine id and the app identifier, never the machine id itself)
class DeviceInfo {
public:
    static std::string VersionName();
    static std::string ProductName();
    static std::string ApplicationIdentifier();
    static std::string EngineVersion();
    static std::string DeviceModel();
    static std::string DeviceName();
    static std::string DeviceUniqueIdentifier();
    // The operating system's description, for example "Linux 6.1.0".
    static std::string OperatingSystem();
    // The platform's name: "Linux" on this client.
    static std::string PlatformName();
    // The standard name of the local time zone, for example "CET" or "UTC".
    static std::string TimeZoneName();
};
