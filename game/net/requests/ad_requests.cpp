/*
 * Builds the proofs that settle a roll claim whose answer was lost: one function gives the rolls
 * the claim is worth, the other writes a reply body from the balance found.
 */
#include "game/net/requests/ad_requests.h"

#include <algorithm>

#include "game/net/effect_proofs.h"
#include "game/player/player_manager.h"

std::unique_ptr<EffectProof> WatchAnAdRequest::MakeEffectProof() const {
    return std::make_unique<RollsRaisedProof>(
        [](const PlayerManager& player) { return player.rollsPerRewardedVideo; },
        [](const Balance& found, const PlayerManager& player) {
            ResponseHelper answer;
            answer.uid = player.GetPlayerId();
            answer.balance = found;
            // Has to match WatchAnAdRequest's success code, or the rebuilt reply would count as a
            // failure.
            answer.code = 12000;
            return engine::WriteBody(answer);
        });
}

std::unique_ptr<EffectProof> AdWatchRollsDeliveryRequest::MakeEffectProof() const {
    return std::make_unique<RollsRaisedProof>(
        [](const PlayerManager& player) {
            return player.adDeliveryData ? player.adDeliveryData->rollsDeliveryItemsCount : 0;
        },
        [](const Balance& found, const PlayerManager& player) {
            ResponseHelper answer;
            answer.code = 200;
            answer.balance = found;
            // The claim spent one offer of its kind.
            const int32_t left = player.adDeliveryData ? player.adDeliveryData->rollsDeliveryAdCounter : 0;
            // With 3 offers left this gives 2; with none left, or no delivery data, max(0, -1)
            // gives 0.
            answer.adCount = std::max(0, left - 1);
            return engine::WriteBody(answer);
        });
}
