#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/net/effect_proof.h"
#include "game/player/player_records.h"
#include "game/store/reward_order_records.h"

class PlayerManager;

// The proofs the calls that are not idempotent name, by the state read that shows their change.

// A claim that adds rolls shows in the balance: after it, the rolls are up by at least what one
// claim brings (any rise when that is not known). The balance read is stored as the player's.
class RollsRaisedProof final : public EffectProof {
public:
    using Expected = std::function<int32_t(const PlayerManager&)>;
    using Answer = std::function<std::string(const Balance& found, const PlayerManager&)>;

    RollsRaisedProof(Expected expected, Answer answer)
        : expected_(std::move(expected)), answer_(std::move(answer)) {}

    void NoteBefore() override;
    bool Read(Done done) override;

private:
    Expected expected_;
    Answer answer_;
    std::optional<int32_t> rollsBefore_;
};

// A call that moves one order on shows in the order history: the order it names has reached the
// state it asks for. The history read is stored as the player's. A call whose answer also carries
// the balance (a refund gives tokens back) has the balance read too once the change shows, so the
// answer made from the state carries the balance as it is.
class OrderStateProof final : public EffectProof {
public:
    using Reached =
        std::function<bool(const std::vector<Order>& orders, const std::vector<CashOrderData>& cash)>;
    using Answer = std::function<std::string(const std::vector<Order>& orders, const PlayerManager&)>;
    enum class AlsoRead { Nothing, Balance };

    OrderStateProof(Reached reached, Answer answer, AlsoRead alsoRead = AlsoRead::Nothing)
        : reached_(std::move(reached)), answer_(std::move(answer)), alsoRead_(alsoRead) {}

    bool Read(Done done) override;

private:
    Reached reached_;
    Answer answer_;
    AlsoRead alsoRead_;
};

// A new gift-card order shows in the order history as an order of that reward to that address that
// was not there before the first send: the references the device knew then are noted, and an order
// must be newer than that send (some minutes allowed for the device's clock). The balance is read
// too, for the tokens the order took.
class NewGiftOrderProof final : public EffectProof {
public:
    NewGiftOrderProof(std::string rewardId, std::string email)
        : rewardId_(std::move(rewardId)), email_(std::move(email)) {}

    void NoteBefore() override;
    bool Read(Done done) override;

private:
    std::string rewardId_;
    std::string email_;
    bool noted_ = false;
    std::vector<std::string> knownRefs_;
    int64_t sentAfter_ = 0;
    std::unique_ptr<OrderStateProof> read_;
};
