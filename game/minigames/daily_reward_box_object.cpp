#include "game/minigames/daily_reward_box_object.h"

void DailyRewardBoxObject::OnCollide(engine::Vector3 point) {
    // The point is where the hit effect will play.
    (void)point;
    if (destroyed) return;
    if (!objectData) return;
    if (++currentHitCount < objectData->maxHitCount) return;
    ++currentDamage;
    currentHitCount = 0;
    if (currentDamage >= objectData->maxStrength - 1) {
        currentDamage = objectData->maxStrength - 1;
        destroyed = true;
    }
}
