/*
 * Owns the player's identity, the two local save files and the cached server state, and drives
 * sign-in. Login registers when there is no player id, then authenticates; a good answer stores
 * the token, resends any held requests, or else goes on to social login or the game data, whose
 * answer fills the cache. Server answers arrive in callbacks that first drop those sent for an
 * account since forgotten. Request recovery must hear of every authentication sent, answered or
 * failed, because it holds requests until the outcome is known.
 */
#include "game/player/player_manager.h"

#include <crypt.h>
#include <strings.h>

#include <algorithm>
#include <random>
#include <utility>

#include "engine/core/app.h"
#include "engine/core/settings.h"
#include "game/core/debug_logs.h"
#include "game/core/load_save_manager.h"
#include "game/net/game_network_manager.h"
#include "game/net/requests/account_requests.h"
#include "game/onboarding/onboarding_manager.h"
#include "game/services/haptic_manager.h"
#include "game/services/plugins_manager.h"
#include "game/ui/error_popup.h"
#include "game/ui/landing_screen.h"
#include "game/ui/ui_manager.h"
#include "game/worlds/worlds_manager.h"

namespace {

// A fresh lower-case GUID text with hyphens (8-4-4-4-12).
std::string NewGuid() {
    std::random_device rd;
    std::uniform_int_distribution<int> nibble(0, 15);
    const char* hex = "0123456789abcdef";
    std::string guid;
    // The index counts hex digits, not characters, so the hyphens go in before digits 8, 12, 16
    // and 20 and the text ends up 36 characters long.
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) guid += '-';
        int v = nibble(rd);
        if (i == 12) v = 4;                  // version 4
        // Masking leaves 0 to 3, so the digit is 8, 9, a or b: a drawn 13 gives 13 & 3 = 1, then 8
        // + 1 = 9.
        if (i == 16) v = 8 + (v & 3);        // variant bits
        guid += hex[v];
    }
    return guid;
}

}  // namespace

// These tables turn server codes into display text. An empty social type is a real key that reads
// as Guest, while world_2 is listed with an empty name and so reads the same as an unknown world.
PlayerManager::PlayerManager()
    : worldMap{{"world_0", "Zozuzar Udeve"}, {"world_1", "Zindle Shores"}, {"world_2", ""}},
      typeMap{{"TOKENS", "Tokens"},
              {"ROLLS", "Rolls"},
              {"ATM_CASH_BILL", "ATM Cash"},
              {"ATM_CASH_COIN", "ATM Cash"},
              {"ATM_ENERGY_SINGLE", "ATM Energy"},
              {"ATM_ENERGY_SMALL", "ATM Energy"},
              {"ATM_ENERGY_MEDIUM", "ATM Energy"},
              {"ATM_ENERGY_LARGE", "ATM Energy"},
              {"ATM_ALARMS", "ATM Alarm"},
              {"ATM_ATTACK", "ATM Attack"},
              {"PUZZLE_PIECE", "Membership Card Puzzle"}},
      socialMap{{"FACEBOOK", "Facebook"}, {"GOOGLE", "Google"}, {"APPLE", "Apple"}, {"", "Guest"}},
      dieMap{{1, "One"}, {2, "Two"}, {3, "Three"}, {4, "Four"}, {5, "Five"}, {6, "Six"}} {}

namespace {
// Uses find because operator[] would insert missing keys and does not work on a const map. An
// unknown key gives an empty string.
std::string Lookup(const std::map<std::string, std::string>& map, const std::string& key) {
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second;
}
}  // namespace

std::string PlayerManager::GetWorldFriendlyName(const std::string& worldId) const { return Lookup(worldMap, worldId); }
std::string PlayerManager::GetTypeFriendlyName(const std::string& rewardType) const {
    return Lookup(typeMap, rewardType);
}
std::string PlayerManager::GetSocialFriendlyName(const std::string& socialType) const {
    return Lookup(socialMap, socialType);
}

void PlayerManager::Awake() {
    AwakePersistent();
    // An object that is not the instance stops here and sets up no player state.
    if (!IsInstance()) return;
    ResetUserData();
    ResetGameData();
    IsFromMoreRollsPopup = false;
    plugingsInitComplete_ = false;
    getSocialBonus = false;
    currentRollMultiplierIndex = 0;
}

void PlayerManager::Start() {
    // Both files are loaded before the count goes up; the other way round, the load would
    // overwrite the new count. A stored count of 4 becomes 5 and is written back at once.
    LoadPlayerCredentialsData();
    LoadPlayerLocalData();
    if (IsInstance()) {
        ++playerLocalData.sessions;
        SavePlayerLocalData();
    }
}

// ------------------------------------------------------------------ files

void PlayerManager::LoadPlayerCredentialsData() {
    auto* store = LoadSaveManager::Instance();
    if (!store) return;
    if (auto stored = store->Load<PlayerCredentials>(playerCredentialsDataFileName)) playerCredentials = *stored;
    // Covers a stored file that has no GUID. The new one is only in memory here and reaches the
    // disk with the next SavePlayerCredentialsData.
    if (playerCredentials.playerGUID.empty()) playerCredentials.playerGUID = NewGuid();
}

void PlayerManager::SavePlayerCredentialsData() {
    if (auto* store = LoadSaveManager::Instance()) store->Save(playerCredentialsDataFileName, playerCredentials);
}

void PlayerManager::DeletePlayerCredentialsData() {
    if (auto* store = LoadSaveManager::Instance()) store->Delete(playerCredentialsDataFileName);
}

void PlayerManager::LoadPlayerLocalData() {
    auto* store = LoadSaveManager::Instance();
    if (!store) return;
    if (auto stored = store->Load<PlayerLocalData>(playerLocalDataFileName)) playerLocalData = *stored;
    // The stored vibration choice holds from the start, before anything vibrates.
    if (auto* haptics = HapticManager::Instance()) haptics->ApplyStoredChoice();
}

void PlayerManager::SavePlayerLocalData() {
    if (auto* store = LoadSaveManager::Instance()) store->Save(playerLocalDataFileName, playerLocalData);
}

void PlayerManager::DeletePlayerLocalData() {
    if (auto* store = LoadSaveManager::Instance()) store->Delete(playerLocalDataFileName);
}

// ------------------------------------------------------------------ resets and navigation

void PlayerManager::ResetUserData() {
    // Assigning a fresh record drops the player id and the token too, so the next Login registers
    // instead of authenticating as the old player.
    playerCredentials = PlayerCredentials{};
    // A new player is a new identity for the services that key on it.
    playerCredentials.playerGUID = NewGuid();
    playerData = PlayerData{};
    playerData.balance = Balance{};
    playerLocalData = PlayerLocalData{};
}

void PlayerManager::ResetGameData() { ResetGameRecords(); }

void PlayerManager::ResetUser(bool goToLandingScreen) {
    // Comes first so that answers still on their way for the old account are recognised as
    // forgotten and cannot write into the state reset below.
    ForgetRequestsOfAccount();
    ResetUserData();
    // The files are deleted, not rewritten with the new values, so the fresh GUID is stored only
    // when credentials are next saved.
    DeletePlayerCredentialsData();
    DeletePlayerLocalData();
    if (auto* worlds = WorldsManager::Instance()) worlds->DeleteAllSaveData();
    ResetGameData();
    // The tutorial step and the rest of the app status were the old account's.
    userAppStatus.reset();
    if (auto* onboarding = OnboardingManager::Instance()) onboarding->ResetOnboarding();
    currentRollMultiplierIndex = 0;
    if (goToLandingScreen) GoToLandingScreen();
}

void PlayerManager::GoToLandingScreen() {
    auto* ui = UIManager::Instance();
    if (!ui) return;
    const std::string menu(GlobalEnums::SceneName(GlobalEnums::Scenes::GameMenu));
    // Outside the menu scene the landing screen is queued before the scene is loaded, so the
    // request is already in place when the menu comes up.
    if (engine::SceneManager::ActiveSceneName() != menu) {
        ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::Landing);
        engine::SceneManager::LoadScene(menu);
    } else if (ui->CurrentScreenId() == GlobalEnums::UIScreenId::Landing) {
        // The landing screen is already showing, so its start is run again instead of opening the
        // screen a second time.
        if (auto* landing = dynamic_cast<LandingScreen*>(ui->GetCurrentScreen())) landing->StartGame();
    } else {
        ui->ShowScreen(GlobalEnums::UIScreenId::Landing, false, false);
    }
}

void PlayerManager::EnterWorld(const std::string& worldId) {
    nextDiceGameStartData = NextDiceGameStartData{};
    enteredWorldId = worldId;
    reEnterWorldFromCashoutMinigame = false;
}

namespace {
// The pointer leads into worldDefinitionDTOs and dangles once that list is replaced, which every
// readable game data answer does. Use it at once and don't keep it.
const PlayerWorldProgressData* FindWorldProgress(const PlayerData& data, const std::string& worldId) {
    for (const auto& world : data.worldDefinitionDTOs)
        if (world.worldId == worldId) return &world;
    return nullptr;
}
}  // namespace

// A world the server has not listed counts as 0, the same as one with no breakables left.
int32_t PlayerManager::GetWorldBreakablesCount(const std::string& worldId) const {
    const auto* world = FindWorldProgress(playerData, worldId);
    return world ? world->breakablesCount : 0;
}

int32_t PlayerManager::GetWorldBreakablesMaxCount(const std::string& worldId) const {
    const auto* world = FindWorldProgress(playerData, worldId);
    return world ? world->breakablesCountMax : 0;
}

// Compares the server's count with the active objects saved on the device: 7 against 5 asks for an
// adjustment, 5 against 5 does not. An unlisted world counts as 0 on the server side, so any
// breakables active on the device then count as a difference.
bool PlayerManager::CheckBreakablesAdjust(const std::string& worldId) const {
    auto* worlds = WorldsManager::Instance();
    if (worldId.empty() || !worlds) return false;
    int32_t real = GetWorldBreakablesCount(worldId);
    int32_t onDevice = worlds->GetActiveObjectsTypeCount(worldId, "BREAKABLE");
    DebugLogs::Log("[breakables] CheckBreakablesAdjust(): worldId = " + worldId + ", breakablesCountReal = " +
                   std::to_string(real) + ", breakablesCountWorld = " + std::to_string(onDevice));
    return real != onDevice;
}

void PlayerManager::DoBreakablesAdjust(const std::string& worldId) {
    auto* worlds = WorldsManager::Instance();
    if (worldId.empty() || !worlds) return;
    // The server's count wins over the device's. The change is made before the save that follows,
    // so that the save includes it.
    worlds->SetRandomObjectsTypeActiveSave(worldId, "BREAKABLE", GetWorldBreakablesCount(worldId));
    worlds->SaveWorldsSaveData();
    DebugLogs::Log("[breakables] DoBreakablesAdjust(): worldId = " + worldId);
}

void PlayerManager::UpdatePlayerInventoryData(const std::optional<Balance>& balance) {
    // No balance in an answer means no news: the old balance stays and listeners hear nothing.
    if (!balance) return;
    playerData.balance = *balance;
    // Raised after the assignment, so a listener that reads playerData sees the new balance.
    if (OnUpdatePlayerInventory.HasSubscribers()) OnUpdatePlayerInventory.Raise();
}

int32_t PlayerManager::GetCurrentRollMultiplierValue() const {
    // The index is kept apart from the list and may not fit it: with three multipliers, index 3 is
    // out of range and gives 1, a plain roll. The negative check has to come before the cast to
    // size_t, which would turn -1 into a huge index.
    if (!rollMultipliers || currentRollMultiplierIndex < 0 ||
        currentRollMultiplierIndex >= static_cast<int32_t>(rollMultipliers->size()))
        return 1;
    return (*rollMultipliers)[static_cast<size_t>(currentRollMultiplierIndex)].multiplierValue;
}

namespace {
bool HasRewardOfType(const std::optional<std::vector<RewardResultData>>& rewards, std::string_view code) {
    // A list that has not arrived answers like an empty one, so callers cannot tell the two apart.
    if (!rewards) return false;
    for (auto& reward : *rewards)
        if (reward.currencyCode == code) return true;
    return false;
}
}  // namespace

bool PlayerManager::CrownTournamentRewardTypeAvailable(std::string_view currencyCode) const {
    return HasRewardOfType(crownTournamentRewards, currencyCode);
}

bool PlayerManager::CrownRoyaleRewardTypeAvailable(std::string_view currencyCode) const {
    return HasRewardOfType(crownRoyaleRewards, currencyCode);
}

std::vector<std::string> PlayerManager::GetPlayerOfferWallRewards() const {
    std::vector<std::string> ids;
    // Gives one entry per reward in list order; a reward without a transaction id adds an empty
    // string, so positions still match offerWallRewards.
    if (offerWallRewards)
        for (auto& reward : *offerWallRewards) ids.push_back(reward.transactionId.value_or(""));
    return ids;
}

// ------------------------------------------------------------------ sign-in

void PlayerManager::Login(const std::string& socialType) {
    // Kept in a member because the choice is needed again only once authentication has been
    // answered, when OnAuthSuccess picks between social login and the game data.
    socialTypeToLoginTo = socialType;
    PropertyTable properties;
    properties.Add("Source", std::string("Landing Page"));
    properties.Add("Type", GetSocialFriendlyName(socialType));
    TrackEvent("Clicked Sign Up", properties);
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    // No player id means this device has not registered yet. OnRegisterSuccess then calls
    // StartAuthentication itself, so both branches meet there.
    if (playerCredentials.playerId.empty())
        network->Register([this](const RequestPtr& r) { OnRegisterSuccess(r); }, nullptr);
    else
        StartAuthentication();
}

std::string PlayerManager::GetClientToken() const {
    // bcrypt "2y", cost 10, a fresh salt from the system's randomness every time.
    char salt[CRYPT_GENSALT_OUTPUT_SIZE];
    if (!crypt_gensalt_rn("$2y$", 10, nullptr, 0, salt, sizeof salt)) {
        DebugLogs::LogError("Client token salt could not be made");
        return {};
    }
    // crypt_data is tens of kilobytes in common libcrypt builds, so it goes on the heap and not on
    // the stack.
    auto data = std::make_unique<crypt_data>();
    std::string passPhrase = engine::Settings::GetString("passPhrase");
    const char* hashed = crypt_r(passPhrase.c_str(), salt, data.get());
    // crypt_r reports failure with null or with a text that starts with '*', and both become an
    // empty token. The result points into the crypt_data buffer, so it has to be copied before
    // that buffer is wiped.
    std::string token = hashed && hashed[0] != '*' ? std::string(hashed) : std::string();
    // explicit_bzero is used because a plain memset on memory about to be released may be
    // optimised away, leaving the pass phrase and the hashing state behind.
    explicit_bzero(data.get(), sizeof(crypt_data));
    explicit_bzero(passPhrase.data(), passPhrase.size());
    if (token.empty()) DebugLogs::LogError("Client token could not be made");
    return token;
}

void PlayerManager::OnRegisterSuccess(const RequestPtr& request) {
    auto* call = dynamic_cast<RegisterRequest*>(request.get());
    // Checked before anything is written, so a late answer cannot give the old account's id to the
    // new player.
    if (!call || IsOfForgottenAccount(request)) return;
    auto reply = call->ReadResponse<RegisterRequest::ResponseHelper>();
    if (!reply) return;
    playerCredentials.playerId = reply->uid.value_or("");
    // Saved before authentication starts: if that fails, the next Login finds the id and does not
    // register a second time.
    SavePlayerCredentialsData();
    StartAuthentication();
}

void PlayerManager::StartAuthentication() {
    auto* network = GameNetworkManager::Instance();
    if (!network) return;
    // Recovery is told before the request leaves, so the answer always finds an authentication
    // marked as sent.
    network->Recovery().AuthenticationSent();
    network->Auth([this](const RequestPtr& r) { OnAuthSuccess(r); }, nullptr);
}

void PlayerManager::FailAuthentication(const std::string& why) {
    if (auto* recovery = RequestRecovery::Current()) recovery->AuthenticationFailed(why);
}

void PlayerManager::OnAuthSuccess(const RequestPtr& request) {
    auto* call = dynamic_cast<AuthRequest*>(request.get());
    if (!call || IsOfForgottenAccount(request)) return;
    auto* recovery = RequestRecovery::Current();
    // Reported before the content is looked at, because even an unusable answer is an answer; the
    // checks below then decide whether it counts as a failure.
    if (recovery) recovery->AuthenticationAnswered();
    // Every answer ends the authentication one way or the other: an answer without effect would
    // leave the held requests waiting for an authentication that never comes.
    auto reply = call->ReadResponse<AuthRequest::ResponseHelper>();
    // The status is required because it selects the branch below; the later dereferences of user
    // and status rely on this check.
    if (!reply || !reply->user || !reply->user->status) return FailAuthentication("the answer has no user status");
    const UserAccount& user = *reply->user;
    const std::string& status = *user.status;
    if (status == "ACTIVE") {
        // An ACTIVE answer may come without a token. That is accepted only when a stored token
        // exists and no held request is waiting for a new one.
        bool newToken = reply->token && !reply->token->empty();
        // The held requests were rejected with the stored token; sending them again with it is
        // another 401. With no token at all, nothing can be sent.
        if (!newToken && ((recovery && recovery->AwaitsToken()) || playerCredentials.jwtToken.empty()))
            return FailAuthentication("the answer has no token");
        if (newToken) playerCredentials.jwtToken = *reply->token;
        // An empty or missing email keeps the stored one.
        if (user.email && !user.email->empty()) playerCredentials.playerEmail = *user.email;
        std::string first = user.firstName.value_or(""), last = user.lastName.value_or("");
        // The two names are replaced as a pair: a first name of "Ann" with no last name clears the
        // stored last name, so parts of two different names are never mixed. With both empty, the
        // stored pair stays.
        if (!first.empty() || !last.empty()) {
            playerCredentials.playerFirstName = first;
            playerCredentials.playerLastName = last;
        }
        // Unlike the email and the names, this is overwritten even when the answer leaves it out,
        // and so is the picture path below.
        playerCredentials.createdAt = user.createdAt.value_or("");
        // The token is on disk before any request goes out with it.
        SavePlayerCredentialsData();
        playerLocalData.profilePicturePath = user.profileImageUrl;
        SavePlayerLocalData();
        // Every call rejected while the token was stale goes out again, in order, instead of the login
        // going on.
        if (recovery && recovery->ResendAfterAuthentication(playerCredentials.jwtToken)) return;
        // The type chosen in Login decides the next step; a guest, whose type is empty, goes
        // straight to the game data.
        if (socialTypeToLoginTo.empty())
            GetGameData();
        else
            SocialLogin();
    } else if (status == "DELETED") {
        // A deleted account is wiped and the player is taken to the landing screen, while a
        // blocked one is wiped just the same but stays on the current screen under the error
        // popup.
        ResetUser(true);
    } else if (status == "BLOCKED") {
        ResetUser(false);
        ErrorPopup::ShowError(ErrorType::AccountLocked);
    } else {
        FailAuthentication("unknown user status");
    }
}

void PlayerManager::Reauthenticate(RequestPtr request) {
    // Ownership moves on to the recovery. With no recovery present the request is not passed on,
    // and the same holds for the two methods below.
    if (auto* recovery = RequestRecovery::Current()) recovery->Reauthenticate(std::move(request));
}

void PlayerManager::RetryRequest(RequestPtr request) {
    if (auto* recovery = RequestRecovery::Current()) recovery->RetryRequest(std::move(request));
}

void PlayerManager::HoldForPlayer(RequestPtr request) {
    if (auto* recovery = RequestRecovery::Current()) recovery->HoldForPlayer(std::move(request));
}

void PlayerManager::ForgetRequestsOfAccount() {
    // The retry action is stored outside the recovery, so ForgetAccount would not clear it and it
    // could run again for the next player.
    RetryActionAfterInternetConnectionLost = nullptr;
    if (auto* recovery = RequestRecovery::Current()) recovery->ForgetAccount();
}

uint64_t PlayerManager::AccountEpoch() const {
    auto* recovery = RequestRecovery::Current();
    // Without a recovery the epoch is 0, so callers need no null check of their own.
    return recovery ? recovery->AccountEpoch() : 0;
}

bool PlayerManager::IsOfForgottenAccount(const RequestPtr& request) const {
    auto* recovery = RequestRecovery::Current();
    // Without a recovery no request counts as forgotten and its answer is processed as usual.
    return recovery && recovery->IsOfForgottenAccount(request.get());
}

// ------------------------------------------------------------------ game data

void PlayerManager::GetGameData() {
    if (auto* network = GameNetworkManager::Instance())
        network->GetGameData([this](const RequestPtr& r) { OnGameDataRetrieved(r); }, nullptr);
}

// An answer for a forgotten account returns before the completion event, so listeners hear nothing
// of it. An unreadable answer skips every write but still raises the event.
void PlayerManager::OnGameDataRetrieved(const RequestPtr& request) {
    // An answer for an account this device has since forgotten is not this player's state.
    if (IsOfForgottenAccount(request)) return;
    auto* call = dynamic_cast<GameDataRequest*>(request.get());
    if (auto reply = call ? call->ReadResponse<GameDataRequest::ResponseHelper>() : std::nullopt) {
        // Replaced before the breakables check, which takes the server's counts from this list.
        playerData.worldDefinitionDTOs = reply->worldGameDataList;
        // The tutorial check below reads the status of this answer, not the one held before it
        // (none on the first load of a run).
        userAppStatus = reply->userAppStatus;
        // After the tutorial the standing breakables follow the server's counts.
        if (auto* onboarding = OnboardingManager::Instance(); onboarding && onboarding->IsOnboardingDone())
            for (const auto& world : playerData.worldDefinitionDTOs)
                if (CheckBreakablesAdjust(world.worldId)) DoBreakablesAdjust(world.worldId);
        // Raises the inventory event halfway through: a listener that reads the free rolls,
        // multipliers or tournament fields at that moment still sees the values from before this
        // answer.
        UpdatePlayerInventoryData(reply->balance);
        membershipCardData = reply->cardPuzzle;
        freeDailyRolls = reply->freeDailyRolls;
        rollsPerRewardedVideo = reply->rollsPerRV;
        adDeliveryData = reply->adDeliveryData;
        freeRollsAmount = reply->freeRollsAmount;
        freeRollsFrequencySeconds = reply->freeRollsFrequencySeconds;
        freeRollsMaximumThreshold = reply->freeRollsMaximumThreshold;
        rollMultipliers = reply->rollMultiplier;
        // Without tournament data the cached tournament fields keep their earlier values.
        if (reply->tournamentData) StoreTournamentGameData(*reply->tournamentData);
        // Storing the time makes each reset count once: with 100 stored, an answer of 200 marks
        // the breakables as expired and saves 200, and a second answer of 200 does nothing.
        if (playerLocalData.breakablesResetTime < reply->breakablesResetTime) {
            if (auto* worlds = WorldsManager::Instance()) worlds->breakablesExpired = true;
            playerLocalData.breakablesResetTime = reply->breakablesResetTime;
            SavePlayerLocalData();
        }
        const auto& credentials = playerCredentials;
        // Placed after the balance update so that the rolls and tokens reported are those of this
        // answer.
        SetUserProperties(credentials.playerId, credentials.playerEmail, credentials.playerFirstName,
                          credentials.playerLastName, !credentials.socialId.empty(),
                          credentials.socialId == SocialType::Facebook, playerData.balance.rolls,
                          playerData.balance.tokens, credentials.createdAt);
        rollsRemainingToUnlockTourney = reply->remainingRollsToUnlockTourney;
        DebugLogs::Log("Game data loaded");
    }
    // Raised whether or not the answer could be read, so anyone waiting is let go. It signals that
    // the call is over, not that new data arrived.
    OnGetGameDataComplete.Raise();
}

// ------------------------------------------------------------------ analytics

void PlayerManager::TrackEvent(const std::string& eventName, const std::optional<PropertyTable>& properties) {
    // Both analytics services get every event, the engagement service first.
    auto* plugins = PluginsManager::Instance();
    // Without the plugins manager the event is dropped, not queued for later.
    if (!plugins) return;
    // Each service is looked up separately, so a missing one does not keep the event from the
    // other.
    if (auto* braze = plugins->GetPluginAs<BrazePlugin>(PluginsManager::PluginType::Braze))
        braze->LogEvent(eventName, properties);
    if (auto* segment = plugins->GetPluginAs<SegmentPlugin>(PluginsManager::PluginType::Segment))
        segment->LogEvent(eventName, properties);
}
