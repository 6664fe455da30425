// The super crown's life points on the world board and on the cash-tourney board: the real count,
// lowered while a throw is replayed, and the simulated one, lowered while it is computed ahead.
#include <algorithm>

#include "game/player/player_manager.h"

namespace {

float Health(const std::optional<SuperCrownData>& crown, int32_t SuperCrownData::*points) {
    if (!crown || crown->totalLifePoints <= 0) return 0.0f;
    return static_cast<float>((*crown).*points) / static_cast<float>(crown->totalLifePoints);
}

void TakeDamage(std::optional<SuperCrownData>& crown, int32_t& hits) {
    if (!crown) return;
    crown->remainingLifePoints = std::max(0, crown->remainingLifePoints - 1);
    ++hits;  // counted also on a crown already at 0: the server judges the hits
}

void TakeDamageSimulated(std::optional<SuperCrownData>& crown) {
    if (crown) --crown->simulatedRemainingLifePoints;
}

void SimulationReset(std::optional<SuperCrownData>& crown) {
    if (crown) crown->simulatedRemainingLifePoints = crown->remainingLifePoints;
}

// The running tourney session's crown; none without a session.
std::optional<SuperCrownData>* TourneyCrown(PlayerManager& player) {
    return player.playerTourneySessionData ? &player.playerTourneySessionData->superCrown : nullptr;
}

}  // namespace

float PlayerManager::GetWorldSuperCrownHealth() const {
    return Health(superCrown, &SuperCrownData::remainingLifePoints);
}
float PlayerManager::GetWorldSuperCrownHealthSimulated() const {
    return Health(superCrown, &SuperCrownData::simulatedRemainingLifePoints);
}
void PlayerManager::SuperCrownSimulationReset() {
    SimulationReset(superCrown);
}
void PlayerManager::SuperCrownTakeDamage() {
    TakeDamage(superCrown, crownHits);
}
void PlayerManager::SuperCrownTakeDamageSimulated() {
    TakeDamageSimulated(superCrown);
}

float PlayerManager::GetTourneySuperCrownHealth() const {
    return playerTourneySessionData
               ? Health(playerTourneySessionData->superCrown, &SuperCrownData::remainingLifePoints)
               : 0.0f;
}
float PlayerManager::GetTourneySuperCrownHealthSimulated() const {
    return playerTourneySessionData
               ? Health(playerTourneySessionData->superCrown, &SuperCrownData::simulatedRemainingLifePoints)
               : 0.0f;
}
void PlayerManager::TourneySuperCrownSimulationReset() {
    if (auto* crown = TourneyCrown(*this)) SimulationReset(*crown);
}
void PlayerManager::TourneySuperCrownTakeDamage() {
    if (auto* crown = TourneyCrown(*this)) TakeDamage(*crown, tourneyCrownHits);
}
void PlayerManager::TourneySuperCrownTakeDamageSimulated() {
    if (auto* crown = TourneyCrown(*this)) TakeDamageSimulated(*crown);
}
