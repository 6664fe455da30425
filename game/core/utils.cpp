/*
 * Joins property tables, looks up country names, converts positions for a canvas, tests visibility
 * and checks addresses. The country names are the only state kept here between calls: a lookup
 * builds the table when it is absent or empty, and clearing drops it. The other helpers work from
 * their arguments and the current camera and screen.
 */
#include "game/core/utils.h"

#include <array>

#include "engine/core/screen.h"
#include "engine/ui/rect_transform_utility.h"

#include <nlohmann/json.hpp>

#include "engine/core/localization.h"
#include "engine/net/http_url.h"
#include "game/core/debug_logs.h"

std::optional<std::map<std::string, std::string, std::less<>>> Utils::countryNames;

PropertyTable Utils::CombineDicionaries(const std::optional<PropertyTable>& a,
                                        const std::optional<PropertyTable>& b) {
    PropertyTable combined;
    for (const auto* table : {&a, &b}) {
        if (!*table) continue;
        // Table a goes first, which is what lets it win: with a = {x: 1} and b = {x: 2, y: 3} the
        // result is x = 1, y = 3 and one warning.
        for (const auto& [key, value] : **table)
            if (!combined.Add(key, value))
                DebugLogs::LogWarning("CombineDicionaries: duplicate key " + key + " keeps the first value");
    }
    return combined;
}

namespace {
std::string TextMember(const nlohmann::json& record, const char* name) {
    auto it = record.find(name);
    if (it == record.end() || it->is_null()) return {};
    if (!it->is_string()) {
        DebugLogs::LogWarning(std::string("TXT_COUNTRIES_INFOS: ") + name + " is not a text");
        return {};
    }
    return it->get<std::string>();
}
}  // namespace

void Utils::BuildCountryNames() {
    if (!countryNames) countryNames.emplace();
    // Emptied before anything can fail, so each early return leaves a table that exists but is
    // empty, which GetCountryName can search and will rebuild next time.
    countryNames->clear();
    auto term = engine::Localization::GetTerm("TXT_COUNTRIES_INFOS");
    if (!term) return;
    // The last argument turns off exceptions: broken JSON comes back as a discarded value.
    auto list = nlohmann::json::parse(*term, nullptr, false);
    if (list.is_discarded() || !list.is_array()) {
        DebugLogs::LogWarning("TXT_COUNTRIES_INFOS is not a JSON list");
        return;
    }
    for (const auto& record : list) {
        if (!record.is_object()) continue;
        CountryInfo info{TextMember(record, "name"), TextMember(record, "alpha2"),
                         TextMember(record, "countryCode")};
        if (!countryNames->emplace(info.alpha2, info.name).second)
            DebugLogs::LogWarning("TXT_COUNTRIES_INFOS lists " + info.alpha2 + " twice; the first stays");
    }
}

std::string Utils::GetCountryName(const std::string& alpha2) {
    if (!countryNames || countryNames->empty()) BuildCountryNames();
    auto it = countryNames->find(alpha2);
    return it == countryNames->end() ? std::string() : it->second;
}

void Utils::ClearCountryNames() {
    countryNames.reset();
}

engine::Vector3 Utils::WorldToUISpace(const engine::Canvas* parentCanvas, engine::Vector3 worldPos) {
    if (!parentCanvas) return engine::Vector3::Zero();
    const engine::Camera* main = engine::Camera::main();
    if (!main) {
        DebugLogs::LogWarning("WorldToUISpace: no main camera");
        return engine::Vector3::Zero();
    }
    // The point goes from world space to screen pixels, then onto the canvas's own plane at z = 0,
    // and back to world space, so the result is a world position.
    engine::Vector3 screen = main->WorldToScreenPoint(worldPos);
    auto* rect = dynamic_cast<engine::RectTransform*>(parentCanvas->transform());
    engine::Vector2 local;
    if (!rect || !engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(
                     rect, {screen.x, screen.y}, parentCanvas->worldCamera.Get(), local))
        return engine::Vector3::Zero();
    return parentCanvas->transform()->TransformPoint({local.x, local.y, 0.0f});
}

bool RendererExtensions::IsVisibleFrom(const engine::RectTransform* rectTransform, const engine::Camera* camera) {
    if (!rectTransform) return false;
    const engine::Canvas* canvas = engine::Canvas::FindEnclosing(rectTransform->gameObject());
    bool screenSpace = canvas && canvas->rootCanvas()->renderMode != engine::Canvas::RenderMode::WorldSpace;
    // Screen-space corners are used as they are, so only the other case needs a camera.
    if (!screenSpace && !camera) return false;
    std::array<engine::Vector3, 4> corners;
    rectTransform->GetWorldCorners(corners);
    const float width = static_cast<float>(engine::Screen::width());
    const float height = static_cast<float>(engine::Screen::height());
    int onScreen = 0;
    for (auto& corner : corners) {
        engine::Vector3 p = screenSpace ? corner : camera->WorldToScreenPoint(corner);
        // The edges count: on a 1920 by 1080 screen a corner at (1920, 0) is inside, one at (1921,
        // 0) is not.
        if (p.x >= 0 && p.x <= width && p.y >= 0 && p.y <= height) ++onScreen;
    }
    return onScreen > 0;
}

// Stricter than TextureCacheManager::IsFetchableAddress: http is refused even on the loopback
// host.
bool Utils::IsHttpsAddress(std::string_view address) {
    auto url = engine::HttpUrl::Parse(address);
    return url && url->scheme == "https";
}
