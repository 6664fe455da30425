#pragma once
#include <string>
#include <string_view>

// Facts about the device. A desktop has no telephony, connectivity service or package manager, so
// each answer comes from a client setting with a desktop default:
//   "deviceLocale"      locale text such as "en_US" or "en-US"; overrides the environment locale
//                       (LC_ALL, then LC_MESSAGES, then LANG; the first one set decides). A locale
//                       without both a language and a country ("C", "POSIX", "fr") counts as en-US.
//   "networkOperator"   mobile operator name; default empty.
//   "activeNetworkType" type number of the active network (0 mobile, 1 Wi-Fi, 7 Bluetooth);
//                       default 1; a negative number means no active network.
//   "versionCode"       installed build number, text or integer; default "1".
//   "installedPackages" comma-separated package names of installed apps; default none.
class PlatformUtils {
public:
    // Language and country joined with "-", for example "en-US".
    static std::string GetDeviceLanguage();
    // The locale's country alone, for example "US".
    static std::string GetCountryCode();
    static std::string GetNetworkOperator();
    // Whether the active network is of that type number; false for every type without one.
    static bool GetNetworkConnectivity(int type);
    static std::string GetVersionCode();
    static bool IsFacebookAppInstalled();
    static bool IsTwitterAppInstalled();
    static bool IsInstagramAppInstalled();
    // Nothing is held, so nothing to release.
    static void Shutdown();

private:
    struct Locale {
        std::string language;
        std::string country;
    };
    // Reads "ll_CC[.codeset][@modifier]" (or "ll-CC"); empty parts when the text has no such form.
    static Locale ParseLocale(std::string_view text);
    static Locale CurrentLocale();
    static bool IsPackageInstalled(std::string_view packageName);
};
