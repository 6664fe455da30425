// The player's currencies and the throw's stake: balance queries and request, free refills, free
// daily rolls, the app status with the multiplier unlock, and the roll multiplier in use.
#include <algorithm>
#include <cctype>
#include <ctime>

#include "engine/core/time.h"
#include "engine/math/color_utility.h"
#include "game/core/debug_logs.h"
#include "game/core/server_time.h"
#include "game/net/game_network_manager.h"
#include "game/net/requests/account_requests.h"
#include "game/net/requests/roll_requests.h"
#include "game/player/player_manager.h"
#include "game/ui/ui_manager.h"

// ------------------------------------------------------------------ balance and free rolls

bool PlayerManager::CheckFreeRollsReady() const {
    // A refill time of 0 or less means no refill is scheduled. Without that test such a time would
    // look long past, and the rolls would count as ready at once.
    const int64_t refillTime = playerData.balance.refillTime;
    return refillTime > 0 && refillTime - ServerTime::Current() <= 0;
}

// Gate for a caller that asks often: true at most once per kFreeRollsPollSeconds, and then only
// while a refill is due.
bool PlayerManager::TryStartFreeRollsPoll() {
    if (!CheckFreeRollsReady()) return false;
    const double now = engine::Time::RealTime();
    if (now - lastFreeRollsPollTime_ < kFreeRollsPollSeconds) return false;
    // The time is stored only when the poll is granted. Storing it on a refusal too would push the
    // next poll back with every call.
    lastFreeRollsPollTime_ = now;
    return true;
}

// Counts the refill steps between the current rolls and the threshold. With amount 5, threshold 50
// and 12 rolls it is 10 - 2 = 8.
int32_t PlayerManager::GetFreeRefillsCount() const {
    const int32_t amount = freeRollsAmount, threshold = freeRollsMaximumThreshold,
                  rolls = playerData.balance.rolls;
    // An amount of 0 would divide by zero below, and a balance above the threshold would give a
    // negative count or 0.
    if (amount == 0 || rolls > threshold) return 0;
    // Each division rounds down on its own, so a partly filled step still counts as open: with
    // amount 8, threshold 50 and 15 rolls this is 6 - 1 = 5, while 35 / 8 would give 4.
    return threshold / amount - rolls / amount;
}

// The part of the balance up to the free threshold. It pairs with GetRollBalanceFreeOverflow: with
// a threshold of 50, 70 rolls split into 50 here and 20 there.
int32_t PlayerManager::GetRollBalanceFree(int32_t forcedAmount) const {
    // -1 asks for the stored balance. Any other value, 0 included, is taken as the amount to
    // split.
    const int32_t amount = forcedAmount == -1 ? playerData.balance.rolls : forcedAmount;
    return std::min(amount, freeRollsMaximumThreshold);
}

// The part above the threshold, 0 when the balance is at or below it. The same -1 rule applies as
// in GetRollBalanceFree.
int32_t PlayerManager::GetRollBalanceFreeOverflow(int32_t forcedAmount) const {
    const int32_t amount = forcedAmount == -1 ? playerData.balance.rolls : forcedAmount;
    return amount > freeRollsMaximumThreshold ? amount - freeRollsMaximumThreshold : 0;
}

// The filled share of the ATM energy, as a fraction up to 1 and not as a number up to 100: 30 of
// 120 gives 0.25. -1 asks for the stored energy.
float PlayerManager::GetPlayerCurrencyCashAmountPercent(int32_t forcedAmount) const {
    const auto& balance = playerData.balance;
    // Without a positive maximum there is nothing to divide by, so the bar reads as empty.
    if (balance.atmEnergyMax <= 0) return 0.0f;
    const int32_t energy = forcedAmount == -1 ? balance.atmEnergy : forcedAmount;
    // Energy above the maximum shows as full. The casts keep the division from rounding down to 0.
    return std::min(1.0f, static_cast<float>(energy) / static_cast<float>(balance.atmEnergyMax));
}

namespace {
// Shared by rewards and costs, which both carry a currency code and an amount. A missing record, a
// missing code and a different currency all give 0.
template <class Record>
int32_t AmountOfCurrency(const std::optional<Record>& record, GlobalEnums::CurrencyType currency) {
    if (!record || !record->currencyCode || record->currencyCode->empty()) return 0;
    // The code is compared with the enumerator's own name, so renaming an enumerator would stop it
    // from matching the server's text.
    return *record->currencyCode == engine::EnumToName(currency) ? record->amount : 0;
}
}  // namespace

int32_t PlayerManager::GetRewardAmount(const std::optional<RewardResultData>& reward,
                                       GlobalEnums::CurrencyType currency) {
    return AmountOfCurrency(reward, currency);
}

int32_t PlayerManager::GetCostAmount(const std::optional<CostData>& cost,
                                     GlobalEnums::CurrencyType currency) {
    return AmountOfCurrency(cost, currency);
}

// The fixed English label of a currency. Those without one give nullopt, so the caller has to
// decide what to show.
std::optional<std::string> PlayerManager::GetCurrencyFriendlyName(GlobalEnums::CurrencyType currency) {
    using C = GlobalEnums::CurrencyType;
    switch (currency) {
        case C::TOKENS:
            return "TOKENS";
        case C::ROLLS:
            return "ROLLS";
        case C::ATM_CASH:
            return "CASH";
        case C::ATM_ENERGY:
            return "ENERGY";
        case C::ATM_ALARMS:
            return "ALARMS";
        default:
            return std::nullopt;
    }
}

// ------------------------------------------------------------------ balance, daily rolls, app status calls

void PlayerManager::GetBalance() {
    // Without a network manager neither event is raised.
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->GetBalance(
        [this](const RequestPtr& request) {
            auto* call = dynamic_cast<GetBalanceRequest*>(request.get());
            // An unreadable answer leaves the stored balance as it was, yet completion is still
            // raised below, so listeners must not take the event as proof of a new balance.
            if (auto reply = call ? call->ReadResponse<GetBalanceRequest::ResponseHelper>() : std::nullopt)
                UpdatePlayerInventoryData(reply->balance);
            OnGetBalanceComplete.Raise();
        },
        [this](const RequestPtr&) { OnGetBalanceCompleteError.Raise(); });
}

// Claims the free daily rolls. Shares its answer handler with DismissFreeDailyRolls; the flag
// passed on tells the two apart.
void PlayerManager::UpdateFreeDailyRolls() {
    if (auto* network = GameNetworkManager::Instance())
        network->UpdateFreeDailyRolls([this](const RequestPtr& r) { OnFreeDailyRollsRetrieved(r, true); },
                                      nullptr);
}

void PlayerManager::DismissFreeDailyRolls() {
    if (auto* network = GameNetworkManager::Instance())
        network->DismissFreeDailyRolls([this](const RequestPtr& r) { OnFreeDailyRollsRetrieved(r, false); },
                                       nullptr);
}

// A claim and a dismissal get the same reply record. Both store the new free-roll state; only a
// claim goes on to the reward and the balance.
void PlayerManager::OnFreeDailyRollsRetrieved(const RequestPtr& request, bool claimed) {
    auto* call = dynamic_cast<GameNetworkRequest*>(request.get());
    if (!call) return;
    auto reply = call->ReadResponse<FreeDailyRollsReply>();
    if (!reply) return FailEmptyAnswer(request);
    freeDailyRolls = reply->freeDailyRolls;
    // A dismissal ends here, so the reward of an earlier claim stays stored.
    if (!claimed) {
        OnDismissFreeDailyRollsComplete.Raise();
        return;
    }
    freeDailyRollsRewardData = reply->reward;
    // Gives 0 when the reward is missing or is in another currency than rolls.
    freeDailyRollsValue = GetRewardAmount(reply->reward, GlobalEnums::CurrencyType::ROLLS);
    UpdatePlayerInventoryData(reply->balance);
    // Raised last, so listeners find the reward and the balance already stored.
    OnCollectDailyRewardComplete.Raise();
}

void PlayerManager::GetUserAppStatus() {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    network->GetUserAppStatus(
        [this](const RequestPtr& request) {
            auto* call = dynamic_cast<GetUserAppStatusRequest*>(request.get());
            if (!call) return;
            auto reply = call->ReadResponse<GetUserAppStatusRequest::ResponseHelper>();
            // The cached status survives an empty answer, and the complete event is not raised.
            if (!reply) return FailEmptyAnswer(request);
            userAppStatus = reply->userAppStatus;
            OnGetUserAppStatusComplete.Raise();
        },
        nullptr);
}

// The callback is kept in a member until the answer arrives. It runs after an unreadable answer
// too, so the caller has to look at userAppStatus to learn whether the unlock took place.
void PlayerManager::UnlockDiceRollMultiplier(std::function<void()> callback) {
    OnMultiplierUnlockComplete = std::move(callback);
    auto runOnce = [this] {
        // The callback is moved out and the member cleared before the call. The callback may then
        // start another unlock without its new callback being wiped afterwards.
        auto done = std::move(OnMultiplierUnlockComplete);
        OnMultiplierUnlockComplete = nullptr;
        if (done) done();
    };
    auto* network = GameNetworkManager::Instance();
    // No answer can come without a network manager, so the callback runs at once and the caller is
    // not left waiting.
    if (!network) return runOnce();
    network->UnlockDiceRollMultiplier(
        [this, runOnce](const RequestPtr& request) {
            auto* call = dynamic_cast<UnlockDiceRollMultiplierRequest*>(request.get());
            if (auto reply = call ? call->ReadResponse<UnlockDiceRollMultiplierRequest::ResponseHelper>()
                                  : std::nullopt)
                userAppStatus = reply->userAppStatus;
            runOnce();
        },
        nullptr);
}

// ------------------------------------------------------------------ roll multipliers

bool PlayerManager::CanGetMultiplierColor(int32_t index) const {
    // The index is checked against the current list because the stored one may come from a list of
    // another length.
    if (!rollMultipliers || index < 0 || index >= static_cast<int32_t>(rollMultipliers->size())) return false;
    auto* ui = UIManager::Instance();
    // The ATM screen gets no multiplier colour, so the getters below fall back to white there.
    // Without a UI manager the colour is allowed.
    return !ui || ui->CurrentScreenId() != GlobalEnums::UIScreenId::ATM;
}

// Common path of the four colour getters: white when no colour may be shown, otherwise the entry's
// dark or light text, parsed on each call.
engine::Color PlayerManager::MultiplierColor(int32_t index, bool dark) const {
    if (!CanGetMultiplierColor(index)) return engine::Color::White();
    const auto& multiplier = (*rollMultipliers)[static_cast<size_t>(index)];
    const auto& text = dark ? multiplier.color : multiplier.colorLight;
    // The server's colour texts are HTML notation; one that does not read shows white.
    auto color = text ? engine::ColorUtility::TryParseHtmlString(*text) : std::nullopt;
    return color.value_or(engine::Color::White());
}

engine::Color PlayerManager::GetCurrentRollMultiplierDarkColor() const {
    return MultiplierColor(currentRollMultiplierIndex, true);
}
engine::Color PlayerManager::GetCurrentRollMultiplierLightColor() const {
    return MultiplierColor(currentRollMultiplierIndex, false);
}
engine::Color PlayerManager::GetSpecificRollMultiplierDarkColor(int32_t index) const {
    return MultiplierColor(index, true);
}
engine::Color PlayerManager::GetSpecificRollMultiplierLightColor(int32_t index) const {
    return MultiplierColor(index, false);
}

// Every call raises the change event, even when the index stays the same. With remember set, the
// index is also saved to the local data, where ChangeRollMultiplierToLastUsed finds it.
void PlayerManager::StoreRollMultiplierIndex(int32_t index, bool remember) {
    currentRollMultiplierIndex = index;
    if (remember) {
        playerLocalData.lastUsedMultiplierIndex = index;
        SavePlayerLocalData();
    }
    OnRollMultiplierChanged.Raise();
}

// Steps through the multipliers and wraps at both ends, limited by the rolls the player has. With
// requirements 0, 10, 50 and 200 and 60 rolls, unlocked, an increase from index 2 goes to 0, and a
// decrease from 0 goes to 2.
int32_t PlayerManager::ChangeRollMultiplier(bool increase) {
    if (!rollMultipliers || rollMultipliers->empty()) return currentRollMultiplierIndex;
    const auto& list = *rollMultipliers;
    const int32_t last = static_cast<int32_t>(list.size()) - 1;
    const int32_t rolls = playerData.balance.rolls;
    const bool unlocked = IsRollMultiplierUnlocked();
    auto affordable = [&](int32_t i) { return rolls >= list[static_cast<size_t>(i)].rollBalanceRequirement; };
    // An index from an older, longer list counts as the last entry.
    const int32_t current = std::clamp(currentRollMultiplierIndex, 0, last);
    int32_t index = current;
    if (increase) {
        // At the end of the list, or when the next entry needs more rolls than the player has, an
        // increase wraps to the first entry.
        if (current >= last || !affordable(current + 1))
            index = 0;
        else if (unlocked)
            index = current + 1;
    } else if (current == 0 && !unlocked) {
        // A locked player must not reach the high entries by stepping down from the first one.
        index = 0;
    } else {
        // From the first entry the search starts at the last one and the loop below walks down to
        // an affordable entry. Index 0 ends the walk without a check, so there is always a result.
        index = current == 0 ? last : current - 1;
        while (index > 0 && !affordable(index)) --index;
    }
    StoreRollMultiplierIndex(index, true);
    return index;
}

// Climbs from the first entry while the next one is affordable and stops at the first that is not,
// which relies on the requirements rising along the list. A locked player gets index 0.
int32_t PlayerManager::ChangeRollMultiplierToMaxAvailable() {
    if (!rollMultipliers) return currentRollMultiplierIndex;
    const auto& list = *rollMultipliers;
    const bool unlocked = IsRollMultiplierUnlocked();
    int32_t index = 0;
    while (unlocked && index + 1 < static_cast<int32_t>(list.size()) &&
           playerData.balance.rolls >= list[static_cast<size_t>(index + 1)].rollBalanceRequirement)
        ++index;
    // Not remembered: an automatic choice must not replace the multiplier the player last picked.
    StoreRollMultiplierIndex(index, false);
    return index;
}

// Restores the index without raising the change event and without checking the roll balance.
int32_t PlayerManager::ChangeRollMultiplierToLastUsed() {
    if (!rollMultipliers) return currentRollMultiplierIndex;
    // A stored index from a longer list, or one written by hand, is clamped into this one.
    const int32_t last = std::max(0, static_cast<int32_t>(rollMultipliers->size()) - 1);
    currentRollMultiplierIndex = std::clamp(playerLocalData.lastUsedMultiplierIndex, 0, last);
    return currentRollMultiplierIndex;
}

// Uses the multiplier index of the attack session, not the one now chosen for throws. Without a
// session, a list or a fitting index it is 1, which leaves a multiplied amount unchanged.
int32_t PlayerManager::GetAttackMultiplierValue() const {
    const auto& session = atmAttackMinigameSessionUpdateData;
    if (!rollMultipliers || !session || !session->state) return 1;
    const int32_t index = session->state->multiplierIndex;
    if (index < 0 || index >= static_cast<int32_t>(rollMultipliers->size())) return 1;
    return (*rollMultipliers)[static_cast<size_t>(index)].multiplierValue;
}

// Follows the session's index like GetAttackMultiplierValue. It does not go through
// MultiplierColor, so the rule that shows white on the ATM screen does not apply here.
engine::Color PlayerManager::GetAttackMultiplierColor() const {
    const auto& session = atmAttackMinigameSessionUpdateData;
    if (!rollMultipliers || !session || !session->state) return engine::Color::White();
    const int32_t index = session->state->multiplierIndex;
    if (index < 0 || index >= static_cast<int32_t>(rollMultipliers->size())) return engine::Color::White();
    const auto& text = (*rollMultipliers)[static_cast<size_t>(index)].color;
    auto color = text ? engine::ColorUtility::TryParseHtmlString(*text) : std::nullopt;
    return color.value_or(engine::Color::White());
}

// ------------------------------------------------------------------ account age

namespace {

// A tick is 100 nanoseconds, so a second has ten million of them.
constexpr int64_t kTicksPerSecond = 10'000'000;

// Seconds since 1970 UTC of a date and time text: "YYYY-MM-DD", optionally followed by 'T' or a
// space, "hh:mm[:ss[.fraction]]" and a zone ("Z", "+hh:mm", "+hhmm", "+hh"). Without a zone the
// time is local. Fraction in ticks. None when the text does not read.
std::optional<std::pair<int64_t, int64_t>> ParseDateTime(std::string_view text) {
    std::tm tm{};
    size_t pos = 0;
    // Reads exactly the given count of digits and moves pos past them. On failure pos may already
    // have moved, so the callers give up at once.
    auto number = [&](int digits, int& out) {
        if (pos + static_cast<size_t>(digits) > text.size()) return false;
        out = 0;
        for (int i = 0; i < digits; ++i) {
            char c = text[pos++];
            if (!std::isdigit(static_cast<unsigned char>(c))) return false;
            out = out * 10 + (c - '0');
        }
        return true;
    };
    // Moves on only when the character matches, which lets it serve for required separators and
    // for optional ones.
    auto expect = [&](char c) { return pos < text.size() && text[pos] == c ? (++pos, true) : false; };
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    if (!number(4, year) || !expect('-') || !number(2, month) || !expect('-') || !number(2, day))
        return std::nullopt;
    int64_t fractionTicks = 0;
    if (pos < text.size() && (text[pos] == 'T' || text[pos] == ' ')) {
        ++pos;
        if (!number(2, hour) || !expect(':') || !number(2, minute)) return std::nullopt;
        if (expect(':')) {
            if (!number(2, second)) return std::nullopt;
            if (expect('.') || expect(',')) {
                // The first digit is worth a tenth of a second. ".25" gives 2 * 1,000,000 + 5 *
                // 100,000 = 2,500,000 ticks. From the eighth digit on the scale is 0, so finer
                // digits are read but add nothing.
                int64_t scale = kTicksPerSecond / 10;
                size_t digits = 0;
                while (pos < text.size() && std::isdigit(static_cast<unsigned char>(text[pos]))) {
                    fractionTicks += (text[pos++] - '0') * scale;
                    scale /= 10;
                    ++digits;
                }
                if (digits == 0) return std::nullopt;
            }
        }
    }
    // A second of 60 is let through for leap seconds.
    if (month < 1 || month > 12 || day < 1 || day > 31 || hour > 23 || minute > 59 || second > 60)
        return std::nullopt;
    // std::tm counts years from 1900 and months from 0.
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_sec = second;
    if (pos == text.size()) {
        // -1 lets mktime work out itself whether daylight saving time applied on that date.
        tm.tm_isdst = -1;
        std::time_t local = std::mktime(&tm);
        if (local == static_cast<std::time_t>(-1)) return std::nullopt;
        return std::make_pair(static_cast<int64_t>(local), fractionTicks);
    }
    int64_t offsetSeconds = 0;
    if (expect('Z') || expect('z')) {
        // The offset is how far the zone runs ahead of UTC, so it is subtracted at the end:
        // 12:00+02:00 is 10:00 UTC.
        offsetSeconds = 0;
    } else if (pos < text.size() && (text[pos] == '+' || text[pos] == '-')) {
        const int sign = text[pos++] == '-' ? -1 : 1;
        int offsetHours = 0, offsetMinutes = 0;
        if (!number(2, offsetHours)) return std::nullopt;
        if (expect(':')) {
            if (!number(2, offsetMinutes)) return std::nullopt;
        } else if (pos < text.size() && !number(2, offsetMinutes)) {
            return std::nullopt;
        }
        if (offsetHours > 23 || offsetMinutes > 59) return std::nullopt;
        // The sign covers hours and minutes alike: "-05:30" is -19,800 seconds.
        offsetSeconds = sign * (offsetHours * 3600 + offsetMinutes * 60);
    } else {
        return std::nullopt;
    }
    // Text left over after the zone makes the whole date unreadable.
    if (pos != text.size()) return std::nullopt;
    // timegm reads the fields as UTC, so the machine's own time zone plays no part here.
    return std::make_pair(static_cast<int64_t>(timegm(&tm)) - offsetSeconds, fractionTicks);
}

}  // namespace

int64_t PlayerManager::GetPlayerAccountAge() const {
    auto created = ParseDateTime(playerCredentials.createdAt);
    // An unreadable date counts as the earliest one a date can name (0001-01-01 UTC): a very old
    // account, never a new one.
    constexpr int64_t kTicksFromYearOneTo1970 = 621'355'968'000'000'000LL;
    if (!created) return ServerTime::Current() * kTicksPerSecond + kTicksFromYearOneTo1970;
    // The age is in ticks, by server time: one day is 864,000,000,000. The fraction is subtracted
    // because a creation later within its second makes the account younger.
    return (ServerTime::Current() - created->first) * kTicksPerSecond - created->second;
}
