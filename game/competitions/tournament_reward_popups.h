#pragma once
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/competitions/row_picture.h"
#include "game/core/global_enums.h"
#include "game/ui/ui_popup.h"

// What an ended period paid the player and its collect button. A cash or gift-card prize is
// collected through the redeem popup, anything else by the tier's claim; the page closes itself
// when that claim has been answered. While a claim is on its way the collect button sends nothing.
class TournamentPrizePage : public UIPopup {
public:
    using TournamentType = GlobalEnums::TournamentType;

    float collectDuration = 0.5f;  // seconds of the currency bar's count-up
    engine::Ref<engine::Button> collectButton;

    virtual TournamentType Tier() const = 0;
    void OnClaimBtn();
    // The tier's claim was answered.
    void OnClaimTournamentPrizeComplete();
    bool ClaimInFlight() const { return claimInFlight_; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    // Before the claim: what the page reports of its own.
    virtual void BeforeClaim() {}
    virtual bool CountsUpCurrencyBar() const { return true; }
    int32_t Amount(const char* currencyCode) const;

private:
    void SetCollectEnabled(bool enabled);
    bool claimInFlight_ = false;
    bool subscribed_ = false;
};

// Crown places 1 to 3: the prize picture, the cash or gift-card value, the tokens, rolls and ATM
// energy, and the place's animation.
class CrownTournamentRewardPopup : public TournamentPrizePage {
public:
    enum class AnimType { firstPlace = 0, secondPlace = 1, thirdPlace = 2 };
    static constexpr TournamentType tournamentType = TournamentType::CROWN;

    engine::Ref<engine::Image> rewardImage;
    engine::Ref<engine::Image> safeCashRewardImage;
    engine::Ref<engine::Image> paypalSafeImage;
    engine::Ref<engine::Image> paypalImage;
    engine::Ref<engine::Image> giftCardImage;
    engine::Ref<engine::Text> cashValueText;    // inside the group of a cash or gift-card prize
    engine::Ref<engine::Text> tokensValueText;  // each inside a group two levels up
    engine::Ref<engine::Text> tollsValueText;   // the rolls
    engine::Ref<engine::Text> energyValueText;
    engine::Ref<engine::GameObject> currenciesLayout;
    engine::Ref<engine::Animator> animator;
    std::vector<std::string> clipName;  // 0: first place; 1: second and third

    TournamentType Tier() const override { return tournamentType; }

    // The animation of a place; none outside the first three.
    static std::optional<AnimType> AnimTypeOf(int rank);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    RowPicture prizePicture_;
};

// The Royale tier's cash prize with its animation.
class RoyaleTournamentRewardPopup : public TournamentPrizePage {
public:
    static constexpr TournamentType tournamentType = TournamentType::ROYALE;

    engine::Ref<engine::Text> winnerCashValueText;
    engine::Ref<engine::Animator> animator;
    std::vector<std::string> clipName;

    TournamentType Tier() const override { return tournamentType; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    bool CountsUpCurrencyBar() const override { return false; }
};

// Crown places from 4 on: the tokens, rolls and ATM energy.
class CrownTournamentConsolationPopup : public TournamentPrizePage {
public:
    engine::Ref<engine::Text> rankedTextTokens;  // each inside a group two levels up
    engine::Ref<engine::Text> rankedTextRolls;
    engine::Ref<engine::Text> rankedTextEnergy;

    TournamentType Tier() const override { return TournamentType::CROWN; }

protected:
    void OnEnable() override;
    void BeforeClaim() override;
};
