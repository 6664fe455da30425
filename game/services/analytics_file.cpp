/*
 * Writes analytics records to a size-limited local file and supplies the conversions that callers
 * use to build them. Append finds the file through Path, rotates it when the new line would not
 * fit, then writes the line and its newline. The remaining functions keep no state: they format
 * the device's time and turn property values into JSON or log text.
 */
#include "game/services/analytics_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <ctime>

#include "engine/core/device_clock.h"
#include "engine/core/log.h"
#include "engine/core/settings.h"
#include "engine/data/json_text.h"

std::optional<std::filesystem::path> AnalyticsFile::Path() {
    std::string dir = engine::Settings::GetString("dataDir");
    // No data directory means no file. Append then returns false without logging an error, since
    // this is a configuration and not a failure.
    if (dir.empty()) return std::nullopt;
    return std::filesystem::path(dir) / kFileName;
}

bool AnalyticsFile::Append(const nlohmann::ordered_json& line) {
    auto path = Path();
    if (!path) return false;
    // The newline is part of the text, so it counts towards the size limit below.
    std::string text = engine::DumpJson(line) + "\n";
    // Past its limit the file becomes the one older copy kept, and a new one starts.
    struct stat info {};
    // The limit is 4194304 bytes and may be reached exactly: a file of 4194300 bytes takes 4 more,
    // but 5 more rotate it first. If stat fails, as when no file exists yet, there is nothing to
    // rotate.
    if (::stat(path->c_str(), &info) == 0 && static_cast<uint64_t>(info.st_size) + text.size() > kMaxBytes) {
        auto older = *path;
        // On a path, += joins the suffix to the file name, where /= would add a directory level.
        older += kOlderSuffix;
        // Rename replaces an existing older copy. If it fails, the error is logged and the line
        // still goes to the current file, past the limit.
        if (::rename(path->c_str(), older.c_str()) != 0)
            engine::Log::Error("Analytics file cannot be rotated: " + path->string());
    }
    // The owner-only mode applies when the file is created; an existing file keeps its
    // permissions.
    int fd = ::open(path->c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd < 0) {
        engine::Log::Error("Analytics file cannot be opened: " + path->string());
        return false;
    }
    const char* data = text.data();
    size_t left = text.size();
    bool ok = true;
    while (left > 0) {
        // Write may accept fewer bytes than asked, so the loop moves on by what was taken until
        // nothing is left.
        ssize_t written = ::write(fd, data, left);
        if (written < 0) {
            ok = false;
            break;
        }
        data += written;
        left -= static_cast<size_t>(written);
    }
    ::close(fd);
    if (!ok) engine::Log::Error("Analytics file cannot be written: " + path->string());
    return ok;
}

std::string AnalyticsFile::LocalTimestamp() {
    int64_t ms = engine::DeviceClock::NowUnixMilliseconds();
    // Rounds down for times before 1970 too, so the milliseconds stay within 0 to 999. For -1 ms,
    // plain division would give second 0 and -1 ms; this gives second -1 and 999 ms.
    int64_t seconds = ms >= 0 ? ms / 1000 : (ms - 999) / 1000;
    int millis = static_cast<int>(ms - seconds * 1000);
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    char base[32];
    std::strftime(base, sizeof base, "%Y-%m-%dT%H:%M:%S", &local);
    // The zone offset turns from seconds into minutes, and its sign is split off before the
    // division into hours: -12600 s is -210 minutes and prints as "-03:30".
    int offset = static_cast<int>(local.tm_gmtoff / 60);
    char sign = offset < 0 ? '-' : '+';
    if (offset < 0) offset = -offset;
    char text[64];
    std::snprintf(text, sizeof text, "%s.%03d%c%02d:%02d", base, millis, sign, (offset / 60) % 100,
                  offset % 60);
    return text;
}

nlohmann::ordered_json AnalyticsFile::ToJson(const PropertyValue& value) {
    // The value keeps its own type, so a number stays a number in JSON. Parentheses matter here:
    // braces could wrap the value in a one-element array.
    return std::visit([](const auto& v) { return nlohmann::ordered_json(v); }, value);
}

nlohmann::ordered_json AnalyticsFile::ToJson(const PropertyTable& properties) {
    // Starting from an object makes an empty table come out as {} and not null.
    auto out = nlohmann::ordered_json::object();
    for (auto& [key, value] : properties) out[key] = ToJson(value);
    return out;
}

std::string AnalyticsFile::ToText(const PropertyValue& value) {
    struct Visitor {
        std::string operator()(const std::string& v) const { return v; }
        std::string operator()(int64_t v) const { return std::to_string(v); }
        // Booleans are capitalised here, unlike in the JSON form and in UserPropertiesLogText,
        // which use lower case.
        std::string operator()(bool v) const { return v ? "True" : "False"; }
    };
    return std::visit(Visitor{}, value);
}

std::string AnalyticsFile::UserPropertiesLogText(const std::string& userId, const std::string& userEmail,
                                                 const std::string& firstName, const std::string& lastName,
                                                 bool registered, bool facebookLoggedIn, int64_t rolls,
                                                 int64_t tokens, const std::string& createdAt) {
    // The user id and creation time appear as given. The names share one word, which is "set" when
    // either of them is filled.
    return userId + " email " + (userEmail.empty() ? "empty" : "set") + " names " +
           (firstName.empty() && lastName.empty() ? "empty" : "set") + " registered " +
           (registered ? "true" : "false") + " facebook " + (facebookLoggedIn ? "true" : "false") +
           " rolls " + std::to_string(rolls) + " tokens " + std::to_string(tokens) + " created " + createdAt;
}
