#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object_template.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "engine/render/texture.h"
#include "game/core/global_enums.h"
#include "game/core/singleton.h"
#include "game/ui/effects/currency_icon.h"
#include "game/ui/generic_popup.h"
#include "game/ui/ui_popup.h"
#include "game/ui/ui_screen.h"

class CurrenciesHud;
class FloatingObjectsEffect;
class MembershipCardButton;

struct UIScreenData {
    GlobalEnums::UIScreenId id = GlobalEnums::UIScreenId::None;
    engine::ObjectTemplate screenTemplate;
};
struct UIPopupData {
    GlobalEnums::UIPopupId id = GlobalEnums::UIPopupId::None;
    engine::ObjectTemplate popupTemplate;
};

// A component a scene may carry to name the canvas the UI manager uses there.
class UIManagerCanvasRefHolder : public engine::Component {
public:
    engine::Ref<engine::GameObject> canvasReference;
};

// Owner of every screen and popup, by id, across scene loads. Views are made on first show from the
// configured templates and then only hidden and shown until the next scene load.
class UIManager : public Singleton<UIManager> {
public:
    using UIScreenId = GlobalEnums::UIScreenId;
    using UIPopupId = GlobalEnums::UIPopupId;

    // Configuration (set with the manager's template).
    engine::ObjectTemplate canvasTemplate;
    std::vector<UIScreenData> screensData;
    std::vector<UIPopupData> popupsData;
    engine::ObjectTemplate connectingSpinnerTemplate;

    engine::GameObject* uiCanvas() const { return uiCanvas_.Get(); }
    UIScreenId CurrentScreenId() const { return currentScreenId; }
    UIPopupId CurrentPopupId() const { return currentPopupId; }
    UIPopupId PreviousPopupId() const { return previousPopupId; }

    std::vector<UIScreenId> nextScreenIds;
    std::vector<UIPopupId> nextPopupIds;

    engine::Event<UIScreenId> OnCloseScreen;
    engine::Event<UIPopupId, bool> OnClosePopup;

    void ShowScreen(UIScreenId screenId, bool keepPrevious, bool keepPreviousVisible);
    void HideScreen(UIScreenId screenId);
    UIPopup* ShowPopup(UIPopupId popupId, bool hideCurrent, bool hideAll = false);
    void HidePopup(UIPopupId popupId, bool forced);
    void ShowGenericPopup(UIPopupId popupId, std::shared_ptr<const GenericPopupProperties> properties,
                          bool hideCurrent, bool hideAll);
    UIScreen* GetScreen(UIScreenId screenId) const;
    UIPopup* GetPopup(UIPopupId popupId) const;
    UIScreen* GetCurrentScreen() const { return GetScreen(currentScreenId); }
    std::vector<UIScreen*> GetActiveScreens() const;
    void ShowConnectingWidget();
    void HideConnectingWidget();
    bool IsConnectingWidgetShown() const;

protected:
    void Awake() override { AwakePersistent(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnSceneLoaded(const std::string& sceneName);
    void Init();
    void ChangeScreen(UIScreenId screenId, UIScreenId previous, bool keepPreviousVisible);
    UIPopup* GetOrCreatePopup(UIPopupId popupId);
    void OnConnectionStart() { ShowConnectingWidget(); }
    void OnConnectionEnd() { HideConnectingWidget(); }
    // Requests held for the player need a popup to answer: when the connection or server error
    // that asked for them went away under another popup or a scene load, it comes back.
    void RememberNetworkError(UIPopupId popupId,
                              const std::shared_ptr<const GenericPopupProperties>& properties);
    void RestoreNetworkErrorIfNeeded();

    engine::Ref<engine::GameObject> uiCanvas_;
    engine::Ref<engine::GameObject> connectingWidget_;
    std::map<UIScreenId, engine::Ref<UIScreen>> screenObjs_;
    UIScreenId currentScreenId = UIScreenId::None;
    std::vector<UIScreenId> previousScreenIds_;
    std::map<UIPopupId, engine::Ref<UIPopup>> popupObjs_;
    UIPopupId currentPopupId = UIPopupId::None;
    UIPopupId previousPopupId = UIPopupId::None;
    engine::Ref<UIPopup> currentPopup_;
    engine::Event<const std::string&>::Token sceneLoadedToken_ = 0;
    std::shared_ptr<const GenericPopupProperties> lastNetworkError_;
    bool subscribedToNetwork_ = false;

    // ================================================================ collect animations
    // Icons that fly to the current screen's currency bar, or to the membership card, when a reward
    // arrives (ui_manager_collect.cpp). Every call ends in onEffectDone: when the icons have
    // landed, or at once when nothing flies.
public:
    engine::ObjectTemplate collectRollsTemplate;
    engine::ObjectTemplate collectTokensTemplate;
    engine::ObjectTemplate collectTokensSimpleTemplate;
    engine::ObjectTemplate endGamePuzzlePieceTemplate;  // a centre-first effect
    engine::ObjectTemplate collectGenericTemplate;
    std::vector<CurrencyIcon> currencyIcons;
    engine::Event<> OnCollectDiceRollTokensAnimEndedAction;

    // rewardAmount icons fly from startPos (in the canvas's space) after effectDelay seconds; the
    // started effect, or none. iconSprite is not used: each effect keeps its template's icon.
    FloatingObjectsEffect* ShowCollectAnim(GlobalEnums::CollectAnimRewardType rewardType, int rewardAmount,
                                           engine::Vector3 startPos, std::function<void()> onEffectDone,
                                           std::shared_ptr<engine::Sprite> iconSprite, float effectDelay);
    FloatingObjectsEffect* ShowCollectAnim_Rolls(int rewardAmount, engine::Vector3 startPos,
                                                 std::function<void()> onEffectDone,
                                                 std::shared_ptr<engine::Sprite> iconSprite = nullptr,
                                                 float effectDelay = 0);
    FloatingObjectsEffect* ShowCollectAnim_Tokens(int rewardAmount, engine::Vector3 startPos,
                                                  std::function<void()> onEffectDone,
                                                  std::shared_ptr<engine::Sprite> iconSprite = nullptr,
                                                  float effectDelay = 0);
    // Several can fly at once.
    FloatingObjectsEffect* ShowCollectAnim_TokensSimple(int rewardAmount, engine::Vector3 startPos,
                                                        std::function<void()> onEffectDone,
                                                        std::shared_ptr<engine::Sprite> iconSprite = nullptr,
                                                        float effectDelay = 0);
    FloatingObjectsEffect* ShowCollectAnim_EndGamePuzzle(int rewardAmount, engine::Vector3 startPos,
                                                         std::function<void()> onEffectDone,
                                                         std::shared_ptr<engine::Sprite> iconSprite = nullptr,
                                                         float effectDelay = 0);
    FloatingObjectsEffect* ShowCollectAnim_GenericCurrency(GlobalEnums::CurrencyType currencyType,
                                                           int rewardAmount, engine::Vector3 startPos,
                                                           std::function<void()> onEffectDone,
                                                           float effectDelay = 0);
    std::shared_ptr<engine::Sprite> GetCurrencySprite(GlobalEnums::CurrencyType currencyType) const;
    // The current screen's currency bar, looked up afresh on every call.
    CurrenciesHud* GetCurrentCurrenciesHud();
    // The gameplay screen's membership card, kept until the next scene load.
    MembershipCardButton* GetMembershipCardButton();
    void OnCollectDiceRollTokensAnimEnded() { OnCollectDiceRollTokensAnimEndedAction.Raise(); }
    // Per scene: a fresh holder for the effects over the whole canvas, empty pools.
    void InitCollectAnims();
    engine::Transform* floatingObjectsHolder() const { return floatingObjectsHolder_.Get(); }

private:
    FloatingObjectsEffect* SingleEffect(engine::Ref<FloatingObjectsEffect>& slot,
                                        const engine::ObjectTemplate& t);
    FloatingObjectsEffect* PooledEffect(std::vector<engine::Ref<FloatingObjectsEffect>>& pool,
                                        const engine::ObjectTemplate& t);
    FloatingObjectsEffect* CopyEffect(const engine::ObjectTemplate& t);
    // Flies an effect to a counter of the current bar, wired to its start, pulse and end.
    FloatingObjectsEffect* FlyToCounter(FloatingObjectsEffect* effect, GlobalEnums::CurrencyType currency,
                                        int rewardAmount, engine::Vector3 startPos,
                                        std::function<void()> onEffectDone,
                                        std::shared_ptr<engine::Sprite> icon, float effectDelay);

    engine::Ref<engine::Transform> floatingObjectsHolder_;
    engine::Ref<FloatingObjectsEffect> collectRollsObject;
    engine::Ref<FloatingObjectsEffect> collectTokensObject;
    std::vector<engine::Ref<FloatingObjectsEffect>> collectTokensSimpleObjects;
    engine::Ref<FloatingObjectsEffect> endGamePuzzlePieceObject;
    std::vector<engine::Ref<FloatingObjectsEffect>> collectGenericObjects;
    engine::Ref<CurrenciesHud> currentCurrenciesHud_;
    engine::Ref<MembershipCardButton> membershipCardButton_;
};
