// The hits of a roll: which board objects the dice hit, which reward each takes by its place in
// the hit order, what the roll earned per currency, and the super crown's hits.
#include <initializer_list>
#include <string_view>

#include "engine/anim/animator.h"
#include "engine/core/transform.h"
#include "game/board/board.h"
#include "game/board/board_object.h"
#include "game/board/board_object_model.h"
#include "game/board/breakable_reward_animation.h"
#include "game/board/token_pop.h"
#include "game/core/debug_logs.h"
#include "game/gameplay/gameplay_manager.h"
#include "game/player/player_manager.h"
#include "game/services/haptic_manager.h"

using CurrencyType = GlobalEnums::CurrencyType;

namespace {

// OnDestroyDestroyableObject turns this text back into the enum by name. A name with no enumerator
// and NO_WIN itself both end there without an animation.
constexpr const char* kNoWin = "NO_WIN";
// Animator state names. OnHitUndestroyableObjectRewardAnim plays the first and checks for both, so
// they must match the states in the animator.
constexpr const char* kTokenAnimation = "TokenAnimation";
constexpr const char* kTokenLoopAnimation = "UnbreakableTokenAnimationLoop";

using RewardList = std::optional<std::vector<EndGameReward>>;

// The type the k-th listed object takes: the k-th reward, "NO_WIN" past the list or unlisted.
std::string RewardTypeByHitOrder(const std::vector<HitBoardObjectData>& hits, const RewardList& rewards,
                                 const std::string& id) {
    // The place in the hit list is also the index into the rewards. With hits a, b, c and rewards
    // TOKENS, ROLLS, b is found at k = 1 and gets ROLLS, while c at k = 2 is past the list and
    // gets NO_WIN.
    for (size_t k = 0; k < hits.size(); ++k) {
        if (hits[k].objectId != id) continue;
        if (!rewards || k >= rewards->size()) return kNoWin;
        // A reward can come without a type; it still uses up its place in the order and reads as
        // NO_WIN.
        const auto& type = (*rewards)[k].type;
        return type ? *type : kNoWin;
    }
    return kNoWin;
}

// The animator that plays an object's token pop: the token pop's own where the object has one (a
// board model animates its effects on an animator of its own, above the pop), else the first
// animator under the object.
engine::Animator* TokenAnimator(engine::GameObject& node) {
    if (TokenPop* pop = node.GetComponentInChildren<TokenPop>(true))
        if (auto* animator = pop->gameObject()->GetComponentInChildren<engine::Animator>(true)) return animator;
    // Also reached when there is a token pop but no animator under it.
    return node.GetComponentInChildren<engine::Animator>(true);
}

// Guards the two hit lists against duplicates. Since place decides the reward, an object listed
// twice would take two rewards and push later hits one reward along.
bool Listed(const std::vector<HitBoardObjectData>& hits, const std::string& id) {
    for (const auto& hit : hits)
        if (hit.objectId == id) return true;
    return false;
}

// Per counted reward: its amount, or 1 for the energy rewards (their number is what counts).
int32_t CurrencyShare(const EndGameReward& reward, CurrencyType currency) {
    // A reward without a type adds nothing to any currency.
    if (!reward.type) return 0;
    auto is = [&](std::initializer_list<std::string_view> names) {
        for (auto name : names)
            if (*reward.type == name) return true;
        return false;
    };
    switch (currency) {
        case CurrencyType::TOKENS:
            return is({"TOKENS"}) ? reward.amount : 0;
        case CurrencyType::ROLLS:
            return is({"ROLLS"}) ? reward.amount : 0;
        case CurrencyType::ATM_CASH:
            return is({"ATM_CASH_COIN", "ATM_CASH_BILL"}) ? reward.amount : 0;
        // An ATM_ENERGY_LARGE reward with amount 50 therefore adds 1, the same as an
        // ATM_ENERGY_SINGLE.
        case CurrencyType::ATM_ENERGY:
            return is({"ATM_ENERGY_SINGLE", "ATM_ENERGY_SMALL", "ATM_ENERGY_MEDIUM", "ATM_ENERGY_LARGE"}) ? 1 : 0;
        // Energy that came from an alarm is counted as an alarm, not under ATM_ENERGY.
        case CurrencyType::ATM_ALARMS:
            return is({"ATM_ALARMS", "ATM_ENERGY_FROM_ALARM"}) ? reward.amount : 0;
        case CurrencyType::ATM_ATTACK:
            return is({"ATM_ATTACK"}) ? reward.amount : 0;
        case CurrencyType::PUZZLE_PIECE:
            return is({"PUZZLE_PIECE"}) ? reward.amount : 0;
        // CROWNS ends up here too: no board reward pays it, and GetDiceGameRewardsAmount adds it
        // from the end reply.
        default:
            return 0;
    }
}

// Hit k claims reward k: hits past the list claim nothing, rewards past the hits stay unclaimed.
int32_t BoardAmount(const std::vector<HitBoardObjectData>& hits, const RewardList& rewards,
                    CurrencyType currency) {
    if (!rewards) return 0;
    int32_t sum = 0;
    // Stops at the shorter list: with three hits and two rewards, rewards 0 and 1 are summed and
    // the third hit adds nothing.
    for (size_t k = 0; k < hits.size() && k < rewards->size(); ++k) sum += CurrencyShare((*rewards)[k], currency);
    return sum;
}

// Takes the object's position at the moment of the hit, together with the id by which later
// lookups find it.
HitBoardObjectData HitOf(BoardObject& object) {
    return {object.objectId, object.transform()->position()};
}

}  // namespace

// Besides counting, writes one log line per listed object on every call, so calling it each frame
// would flood the log.
int32_t GameplayManager::GetDestroyedBreakablesCount() const {
    for (const auto& hit : destroyedDestroyableDatas) DebugLogs::Log("GetHitBreakable " + hit.objectId);
    return static_cast<int32_t>(destroyedDestroyableDatas.size());
}

int32_t GameplayManager::GetHitUnbreakablesCount() const {
    for (const auto& hit : hitUndestroyableDatas) DebugLogs::Log("GetHitUnbreakable " + hit.objectId);
    return static_cast<int32_t>(hitUndestroyableDatas.size());
}

// The answer depends on the hit order so far: an object has to be in destroyedDestroyableDatas
// before its reward can be found. Without start data for the game the answer is NO_WIN.
std::string GameplayManager::GetBreakableRewardType(const std::string& boardObjectId) const {
    const PlayerManager* player = PlayerManager::Instance();
    if (!player || !player->diceGameStartData) return kNoWin;
    return RewardTypeByHitOrder(destroyedDestroyableDatas, player->diceGameStartData->breakableRewards,
                                boardObjectId);
}

// Same lookup on the unbreakable side; the two lists are numbered separately, so the first
// unbreakable hit takes unbreakable reward 0 however many breakables fell before it.
std::string GameplayManager::GetUnbreakableRewardType(const std::string& boardObjectId) const {
    const PlayerManager* player = PlayerManager::Instance();
    if (!player || !player->diceGameStartData) return kNoWin;
    return RewardTypeByHitOrder(hitUndestroyableDatas, player->diceGameStartData->unBreakableRewards,
                                boardObjectId);
}

// Covers what has been hit up to now, so the result grows while a roll plays. The board part is
// not scaled by the roll multiplier; GetDiceGameAwardedRewardsEnergyFromAlarmsAmount multiplies
// the result itself.
int32_t GameplayManager::GetDiceGameRewardsAmount(CurrencyType currencyType) const {
    const PlayerManager* player = PlayerManager::Instance();
    if (!player || !player->diceGameStartData) return 0;
    const DiceGameStartData& game = *player->diceGameStartData;
    int32_t amount = BoardAmount(destroyedDestroyableDatas, game.breakableRewards, currencyType) +
                     BoardAmount(hitUndestroyableDatas, game.unBreakableRewards, currencyType);
    // A roll of 3 and 4 with one hit worth 10 TOKENS gives 10 + 3 + 4 = 17. The pips count from
    // the start data, whether or not the dice have come to rest.
    if (currencyType == CurrencyType::TOKENS)
        for (int32_t value : game.diceRolls) amount += value;  // every pip pays a token
    // Crowns are known once the end reply is there. Its figure is divided by the multiplier to
    // match the unscaled board amounts: 30 crowns at multiplier 10 count as 3. A multiplier of 0
    // would divide by zero, so it adds nothing.
    if (currencyType == CurrencyType::CROWNS && player->diceGameEndData) {
        const int32_t multiplier = player->GetCurrentRollMultiplierValue();
        if (multiplier != 0) amount += player->diceGameEndData->crownsWonDouble / multiplier;
    }
    return amount;
}

// Alarms the roll showed but the end reply did not award. Two alarms at multiplier 5 make 10
// earned; with 7 awarded, 3 remain.
int32_t GameplayManager::GetDiceGameAwardedRewardsEnergyFromAlarmsAmount() const {
    const PlayerManager* player = PlayerManager::Instance();
    if (!player) return 0;
    const int32_t earned = GetDiceGameRewardsAmount(CurrencyType::ATM_ALARMS) * player->GetCurrentRollMultiplierValue();
    const int32_t awarded = player->GetDiceGameAwardedRewardsAmount(CurrencyType::ATM_ALARMS);
    // An end reply that awarded more alarms than the roll showed turns none into energy.
    return std::max(0, earned - awarded);
}

void GameplayManager::OnDestroyDestroyableObject(BoardObject* object) {
    if (!object) return;
    // Listing must come before the reward lookup below, because the object's place in the list
    // selects its reward. A repeated call for the same object adds no entry and raises no event,
    // but still asks for the animation.
    if (!Listed(destroyedDestroyableDatas, object->objectId)) {
        destroyedDestroyableDatas.push_back(HitOf(*object));
        OnBreakableDestroyed.Raise();
    }
    const auto type = engine::EnumFromName<GlobalEnums::EndGameRewardType>(GetBreakableRewardType(object->objectId));
    if (!type || *type == GlobalEnums::EndGameRewardType::NO_WIN) return;
    // The model may be gone by now; the hit stays counted even though nothing is shown.
    if (BoardObjectModel* model = object->boardObjectModel.Get()) model->CreateRewardAnimation(*type);
}


void GameplayManager::OnHitUndestroyableObject(BoardObject* object) {
    // The first hit fixes the object's place in the order; further hits on the same object change
    // nothing.
    if (object && !Listed(hitUndestroyableDatas, object->objectId)) hitUndestroyableDatas.push_back(HitOf(*object));
}

void GameplayManager::OnBreakableRewardAnimationCreated(BoardObject* object, BreakableRewardAnimation* animation) {
    (void)object;
    // Remembered so that StopBreakablesAnimations can destroy animations that are still on screen.
    if (animation) breakableRewardAnimations.emplace_back(animation);
}

// Has an effect only after OnHitUndestroyableObject has listed the object; an unlisted one reads
// as NO_WIN and leaves at the TOKENS check.
void GameplayManager::OnHitUndestroyableObjectRewardAnim(BoardObject* object) {
    BoardObjectModel* model = object ? object->boardObjectModel.Get() : nullptr;
    if (!model || object->objectId.empty()) return;
    if (GetUnbreakableRewardType(object->objectId) != "TOKENS") return;
    engine::GameObject* node = model->gameObject();
    // Added before the animator is looked up, so that TokenAnimator can find the pop's own
    // animator rather than another one under the model.
    if (!node->GetComponentInChildren<TokenPop>(true)) model->AddTokenPopComponent();
    engine::Animator* animator = TokenAnimator(*node);
    if (!animator) return;
    const engine::AnimatorStateInfo info = animator->GetCurrentAnimatorStateInfo(0);
    // A second hit while the pop or its loop runs changes nothing.
    if (info.IsName(kTokenAnimation) || info.IsName(kTokenLoopAnimation)) return;
    // StopUnbreakablesAnimations leaves the animator disabled, so it is switched on again before
    // the state is played.
    animator->SetEnabled(true);
    animator->Play(kTokenAnimation);
}

void GameplayManager::StopBreakablesAnimations() {
    // References whose animation has already gone yield null and are skipped; the list is then
    // emptied so that nothing is destroyed twice.
    for (auto& ref : breakableRewardAnimations)
        if (BreakableRewardAnimation* animation = ref.Get()) engine::Destroy(animation->gameObject());
    breakableRewardAnimations.clear();
}

// Works from the list of hits, so it must run before that list is cleared. It covers listed
// objects of any reward, not just those that paid tokens.
void GameplayManager::StopUnbreakablesAnimations() {
    Board* currentBoard = board.Get();
    if (!currentBoard) return;
    for (const auto& hit : hitUndestroyableDatas) {
        BoardObject* object = currentBoard->GetBoardObjectById(hit.objectId);
        if (!object) continue;
        engine::GameObject* node = object->gameObject();
        engine::Animator* animator = TokenAnimator(*node);
        if (!animator) continue;
        animator->SetEnabled(false);
        // The token visual: the first child of the last child of the object's first child, where
        // the object has them.
        const auto& first = node->children();
        // Objects differ in depth, so each level is checked before going down. One that lacks a
        // level keeps its visuals as they are, with its animator already stopped.
        if (first.empty()) continue;
        const auto& last = first.front()->children();
        if (last.empty()) continue;
        const auto& token = last.back()->children();
        if (!token.empty()) token.front()->SetActive(false);
    }
}

void GameplayManager::OnSuperCrownObjectHit(BoardObject* object) {
    // With nobody listening the whole hit is dropped: no vibration and no tracking event either.
    if (!OnSuperCrownHit.HasSubscribers()) return;
    OnSuperCrownHit.Raise(object);
    if (auto* haptics = HapticManager::Instance()) haptics->PlayAdvancedPresetVibration(AdvancedHapticTypes::Teleport);
    if (PlayerManager* player = PlayerManager::Instance()) {
        // Reported as 0 when the player has no super crown data.
        const int64_t remaining = player->superCrown ? player->superCrown->remainingLifePoints : 0;
        player->TrackEvent("Super Crown Hit",
                           PropertyTable{{"Hits Remaining", remaining},
                                         {"Multiplier", std::to_string(player->GetCurrentRollMultiplierValue()) + "x"}});
    }
}

// Follows OnSuperCrownObjectHit, with its own vibration preset and no tracking event.
void GameplayManager::OnSuperCrownObjectDestroyed(BoardObject* object) {
    if (!OnSuperCrownDestroyed.HasSubscribers()) return;
    OnSuperCrownDestroyed.Raise(object);
    if (auto* haptics = HapticManager::Instance()) haptics->PlayAdvancedPresetVibration(AdvancedHapticTypes::Carillon);
}
