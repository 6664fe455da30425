/*
 * Picks the advertising id, from the client setting or a GUID made for the process, and posts it
 * to the requester's callback through the main-thread queue.
 */
#include "game/core/advertising_id_fetcher.h"

#include <cstdio>
#include <random>

#include "engine/core/main_thread_queue.h"
#include "engine/core/settings.h"

namespace {
std::string MakeGuid() {
    std::random_device seed;
    std::mt19937_64 random((static_cast<uint64_t>(seed()) << 32) ^ seed());
    uint64_t high = random();
    uint64_t low = random();
    high = (high & ~uint64_t{0xF000}) | uint64_t{0x4000};          // version 4
    // Clears the top two bits and sets them to binary 10: a leading hex digit F becomes 3, then B,
    // so the fourth group starts with 8, 9, a or b.
    low = (low & ~(uint64_t{0xC} << 60)) | (uint64_t{0x8} << 60);  // RFC 4122 variant
    // 32 hex digits, 4 hyphens and the closing NUL.
    char text[37];
    std::snprintf(text, sizeof text, "%08llx-%04llx-%04llx-%04llx-%012llx",
                  static_cast<unsigned long long>(high >> 32),
                  static_cast<unsigned long long>((high >> 16) & 0xFFFF),
                  static_cast<unsigned long long>(high & 0xFFFF), static_cast<unsigned long long>(low >> 48),
                  static_cast<unsigned long long>(low & 0xFFFFFFFFFFFFull));
    return text;
}

std::string AdvertisingId() {
    std::string configured = engine::Settings::GetString("advertisingId");
    if (!configured.empty()) return configured;
    // Made on the first call that finds no setting, then kept.
    static const std::string processId = MakeGuid();
    return processId;
}
}  // namespace

void AdvertisingIdFetcher::RequestAdvertisingId(Callback callback) {
    if (!callback) return;
    // The id is read now, at the request, not when the callback runs.
    engine::MainThreadQueue::Post([callback = std::move(callback), id = AdvertisingId()] { callback(id); });
}
