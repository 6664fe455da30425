#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/object.h"

class PlayerManager;

// Asks the server for the balance whenever the next free refill is due, so the counters and the
// session see refilled rolls without a new dice game. At most one request is outstanding, and
// with the session's poll at most one asked every few seconds (PlayerManager::TryStartFreeRollsPoll).
class RollsRefillChecker : public engine::Component {
public:
    static constexpr int64_t kMaxWaitSeconds = 60;

    bool waitingForGetBalance = false;

    engine::Coroutine CheckFreeRollsReadySequence();
    // Seconds until the refill, at most a minute.
    int64_t GetWaitTimeForCheckFreeRollsReady() const;
    void ResetWaitingForGetBalance() { waitingForGetBalance = false; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    engine::Ref<PlayerManager> subscribedPlayer_;
};
