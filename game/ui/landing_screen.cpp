/*
 * Takes the player from the loading animation to the first world. The animation's event, or
 * OnEnable when there is no animator, calls SetupPlugins, whose completion leads to StartGame;
 * that either logs a linked account in or shows the sign-in buttons. The game data of the login
 * then starts a chain of numbered links: a link typically sends a request, and the completion
 * event, bound in SubscribeChain, calls the next. EnterLink and chainLink_ keep the order, and
 * chainLink_ goes back to 0 before a login.
 */
#include "game/ui/landing_screen.h"

#include "engine/core/app.h"
#include "engine/core/localization.h"
#include "game/core/static_data_manager.h"
#include "game/player/player_manager.h"
#include "game/services/in_app_updates_manager.h"
#include "game/services/plugins_manager.h"
#include "game/store/iap_manager.h"
#include "game/ui/text/text_placeholders.h"
#include "game/ui/ui_manager.h"
#include "game/ui/web_links.h"
#include "game/worlds/worlds_manager.h"

namespace {

// Serves both directions, so the pairs that SubscribeChain adds and removes cannot drift apart.
template <class Event, class Method>
void Subscribe(bool subscribe, Event& event, LandingScreen* screen, Method method) {
    if (subscribe)
        event.Add(screen, method);
    else
        event.Remove(screen, method);
}

}  // namespace

LandingScreen::LandingScreen() {
    // The animation reaches SetupPlugins by this string, so it must match the event name in the
    // animation.
    AddAnimationEvent("SetupPlugins", &LandingScreen::SetupPlugins);
}

void LandingScreen::Awake() {
    // The screen's own animator plays the loading animation unless the assets name another.
    if (!landingAnimator) landingAnimator = GetComponent<engine::Animator>();
}

void LandingScreen::OnEnable() {
    auto* player = PlayerManager::Instance();
    // Services that are already up need neither the animation nor SetupPlugins, so the start goes
    // straight on.
    if (player && player->plugingsInitComplete()) {
        StartGame();
    } else if (auto* animator = landingAnimator.Get()) {
        animator->Play(kLoadingAnimationState);
        HideUI();
    } else {
        // Without an animation nothing else would start the services.
        HideUI();
        SetupPlugins();
    }
    SubscribeChain(true);
}

void LandingScreen::OnDisable() {
    SubscribeChain(false);
    // True only while the two listeners from SetupPlugins are attached; otherwise there is nothing
    // to remove.
    if (!subscribedToPlugins_) return;
    if (auto* plugins = PluginsManager::Instance()) {
        plugins->OnUpdateStep.Remove(this, &LandingScreen::UpdateUI);
        plugins->OnInitComplete.Remove(this, &LandingScreen::OnPluginsInitComplete);
    }
    subscribedToPlugins_ = false;
}

// The pairs are grouped by the manager that raises the event, not by link order: link 4 hangs on
// the store's event and link 10 on the worlds manager's. An event must be bound to the link that
// follows the one whose request raises it.
void LandingScreen::SubscribeChain(bool on) {
    if (auto* player = PlayerManager::Instance()) {
        Subscribe(on, player->OnGetGameDataComplete, this, &LandingScreen::StartTournamentResetFlow);
        Subscribe(on, player->OnTournamentResetApiFlowComplete, this, &LandingScreen::InitOfferWallAndGetUnclaimed);
        Subscribe(on, player->OnUnclaimedOffersRetrievedComplete, this, &LandingScreen::GetIapProducts);
        Subscribe(on, player->OnClaimWelcomeBonusComplete, this, &LandingScreen::GetVarnel);
        Subscribe(on, player->OnRetrieveVarnelComplete, this, &LandingScreen::GetAttacksList);
        Subscribe(on, player->OnGetAttacksListComplete, this, &LandingScreen::GetTourneyHistory);
        Subscribe(on, player->OnGetTourneyHistory, this, &LandingScreen::GetWorldsCatalog);
    }
    if (auto* statics = StaticDataManager::Instance()) {
        Subscribe(on, statics->OnWorldsCatalogComplete, this, &LandingScreen::GetWorldsMapTemplate);
        Subscribe(on, statics->OnDailyRewardWorldDataComplete, this, &LandingScreen::GetDailyRewardObjectsConfig);
        Subscribe(on, statics->OnDailyRewardObjectsConfigDataComplete, this, &LandingScreen::GetGameSettings);
        Subscribe(on, statics->OnGameSettingsComplete, this, &LandingScreen::ShowNextScreen);
    }
    if (auto* store = IAPManager::Instance())
        Subscribe(on, store->OnIapGetProductsComplete, this, &LandingScreen::GetWelcomeRolls);
    if (auto* worlds = WorldsManager::Instance())
        Subscribe(on, worlds->OnGetWorldsCatalogTemplateApiComplete, this, &LandingScreen::GetDailyRewardWorldData);
}

// ------------------------------------------------------------------ services and sign-in

void LandingScreen::SetupPlugins() {
    auto* player = PlayerManager::Instance();
    auto* plugins = PluginsManager::Instance();
    // Without one of the managers, or with the services already up, there is nothing to initialise
    // here; StartGame handles a missing player by showing the sign-in buttons.
    if (!player || player->plugingsInitComplete() || !plugins) {
        StartGame();
        return;
    }
    if (subscribedToPlugins_) return;  // already starting
    // The listeners go on before the coroutine starts, so that an early completion is not missed.
    plugins->OnUpdateStep.Add(this, &LandingScreen::UpdateUI);
    plugins->OnInitComplete.Add(this, &LandingScreen::OnPluginsInitComplete);
    subscribedToPlugins_ = true;
    StartCoroutine(plugins->InitializePlugins());
}

void LandingScreen::OnPluginsInitComplete() {
    if (auto* player = PlayerManager::Instance()) {
        player->OnPluginsInitComplete();
        player->TrackEvent("App Launch");
    }
    StartGame();
}

void LandingScreen::StartGame() {
    // A new sign-in: its game data starts the chain from the first link.
    chainLink_ = 0;
    if (auto* updates = InAppUpdatesManager::Instance()) {
        updates->TryInstallUpate();
        if (updates->HasUpdateForced()) {
            // Nothing else of the start-up runs until the app is updated.
            updates->ShowForcedPopup();
            return;
        }
    }
    auto* player = PlayerManager::Instance();
    // A silent login needs both ids; if either is empty, the player has to choose a way to sign
    // in.
    if (!player || player->GetPlayerId().empty() || player->GetSocialId().empty()) {
        ShowUI();
        if (player) player->TrackEvent("Arrived at Landing Page");
        return;
    }
    HideUI();
    // The linked account signs in silently: no provider sign-in again.
    player->Login(PlayerManager::SocialType::None);
}

void LandingScreen::ShowUI() {
    auto* player = PlayerManager::Instance();
    auto* plugins = PluginsManager::Instance();
    const bool unlinked = !player || player->GetSocialId().empty();
    auto* facebook = plugins ? plugins->GetPluginAs<FacebookPlugin>(PluginsManager::PluginType::Facebook) : nullptr;
    auto* google =
        plugins ? plugins->GetPluginAs<GoogleSignInPlugin>(PluginsManager::PluginType::GoogleSignIn) : nullptr;
    auto* apple = plugins ? plugins->GetPluginAs<AppleSignInPlugin>(PluginsManager::PluginType::AppleSignIn) : nullptr;
    signInButtonsShown = true;
    // A provider's button needs an account without a social id and an enabled kit. Without the
    // plugins manager the plugin pointers are null, so no provider button is shown and the guest
    // button remains.
    facebookButtonShown = unlinked && facebook && facebook->Kit().Enabled();
    googleButtonShown = unlinked && google && google->Kit().Enabled();
    // Here Kit() can be null, unlike in the two lines above, so it is checked before use.
    appleButtonShown = unlinked && apple && apple->Kit() && apple->Kit()->Enabled();
    if (auto* holder = facebookButtonParent.Get()) holder->SetActive(facebookButtonShown);
    if (auto* holder = googleButtonParent.Get()) holder->SetActive(googleButtonShown);
    if (auto* holder = appleButtonParent.Get()) holder->SetActive(appleButtonShown);
    if (auto* guest = guestButton.Get()) guest->gameObject()->SetActive(true);
    if (auto* legal = legalText.Get()) legal->gameObject()->SetActive(true);
}

void LandingScreen::HideUI() {
    signInButtonsShown = facebookButtonShown = googleButtonShown = appleButtonShown = false;
    for (auto* holder : {facebookButtonParent.Get(), googleButtonParent.Get(), appleButtonParent.Get()})
        if (holder) holder->SetActive(false);
    if (auto* guest = guestButton.Get()) guest->gameObject()->SetActive(false);
    if (auto* legal = legalText.Get()) legal->gameObject()->SetActive(false);
}

void LandingScreen::OnUpdateLegalText(std::string& translation) {
    if (!legalText || translation.empty()) return;
    // The placeholders are replaced in the caller's string itself.
    TextPlaceholders::Fill(translation, "{TOS}", WebLinks::TermsOfService());
    TextPlaceholders::Fill(translation, "{PP}", WebLinks::PrivacyPolicy());
}

void LandingScreen::SignInWith(const char* socialType) {
    auto* player = PlayerManager::Instance();
    if (!player) return;
    // Hidden before the login so that no second sign-in is tapped while it runs.
    HideUI();
    // Must come before Login: with an old value left, the new game data would not match link 1 and
    // the chain would not start.
    chainLink_ = 0;
    player->Login(socialType);
}

void LandingScreen::FacebookSignIn() { SignInWith(PlayerManager::SocialType::Facebook); }
void LandingScreen::GoogleSignIn() { SignInWith(PlayerManager::SocialType::Google); }
void LandingScreen::AppleSignIn() { SignInWith(PlayerManager::SocialType::Apple); }
void LandingScreen::GuestSignIn() { SignInWith(PlayerManager::SocialType::None); }

// ------------------------------------------------------------------ the start-up chain

bool LandingScreen::EnterLink(int link) {
    // Only the link after the last one run goes on. A completion that arrives again (a game-data
    // reload while linking an account) or late (an answer for the sign-in before an account switch)
    // starts nothing.
    if (link != chainLink_ + 1) return false;
    // Set before the link sends its request, so even a completion raised during that call finds
    // the right number. With chainLink_ at 3, only link 4 passes; a repeated 3 or a stray 6 is
    // refused and leaves the value at 3.
    chainLink_ = link;
    return true;
}

void LandingScreen::StartTournamentResetFlow() {
    if (!EnterLink(1)) return;
    if (auto* player = PlayerManager::Instance()) player->StartTournamentResetApiFlow();
}

void LandingScreen::InitOfferWallAndGetUnclaimed() {
    if (!EnterLink(2)) return;
    auto* player = PlayerManager::Instance();
    // The completion of this request leads to link 3. The offer wall set up below is not waited
    // for, so a missing plugin does not hold up the chain.
    if (player) player->OfferWallGetUnclaimed();
    auto* plugins = PluginsManager::Instance();
    auto* offerWall = plugins ? plugins->GetPluginAs<FyberOfferWallPlugin>(PluginsManager::PluginType::Fyber) : nullptr;
    if (!offerWall) return;
    if (player && !player->GetPlayerId().empty()) offerWall->InitializeOfferWall(player->GetPlayerId());
    offerWall->CreateOfferWall();
}

void LandingScreen::GetIapProducts() {
    if (!EnterLink(3)) return;
    if (auto* store = IAPManager::Instance()) {
        store->GetProductsAPI();
        return;
    }
    // No store means no products event, so the next link is called directly; chainLink_ is 3 by
    // now, and link 4 passes.
    GetWelcomeRolls();
}

void LandingScreen::GetWelcomeRolls() {
    if (!EnterLink(4)) return;
    auto* player = PlayerManager::Instance();
    if (!player) return;
    // With nothing to claim, no claim event would come to start link 5, so it is called here.
    if (player->userAppStatus && player->userAppStatus->welcomeBonusRolls) {
        GetVarnel();
        return;
    }
    player->ClaimWelcomeBonus();
}

void LandingScreen::GetVarnel() {
    if (!EnterLink(5)) return;
    // Without the manager no request is sent and no event follows, so the chain rests at this
    // link; the same goes for the other links of this form.
    if (auto* player = PlayerManager::Instance()) player->GetVarnel();
}

void LandingScreen::GetAttacksList() {
    if (!EnterLink(6)) return;
    if (auto* player = PlayerManager::Instance()) player->GetAttacksList();
}

void LandingScreen::GetTourneyHistory() {
    if (!EnterLink(7)) return;
    // A locked tourney or a missing player manager skips the history request, and link 8 is called
    // directly.
    if (auto* player = PlayerManager::Instance(); player && player->TourneyUnlocked()) {
        player->GetTourneyHistory();
        return;
    }
    GetWorldsCatalog();
}

void LandingScreen::GetWorldsCatalog() {
    if (!EnterLink(8)) return;
    if (auto* statics = StaticDataManager::Instance()) statics->GetWorldsCatalogApi();
}

void LandingScreen::GetWorldsMapTemplate() {
    if (!EnterLink(9)) return;
    if (auto* worlds = WorldsManager::Instance()) worlds->GetWorldsCatalogTemplateApi();
}

void LandingScreen::GetDailyRewardWorldData() {
    if (!EnterLink(10)) return;
    if (auto* statics = StaticDataManager::Instance()) statics->GetDailyRewardWorldDataApi();
}

void LandingScreen::GetDailyRewardObjectsConfig() {
    if (!EnterLink(11)) return;
    if (auto* statics = StaticDataManager::Instance()) statics->GetDailyRewardObjectsConfigApi();
}

void LandingScreen::GetGameSettings() {
    if (!EnterLink(12)) return;
    if (auto* statics = StaticDataManager::Instance()) statics->GetGameSettingsApi();
}

void LandingScreen::ShowNextScreen() {
    // After this link chainLink_ is 13 and no handler asks for 14, so repeated events do nothing
    // until a new sign-in resets it.
    if (!EnterLink(13)) return;
    auto* player = PlayerManager::Instance();
    auto* ui = UIManager::Instance();
    if (!player || !ui) return;
    // The starting board's id serves both as the world to enter and as the scene to load.
    const std::string worldId = player->GetStartingBoardID();
    player->EnterWorld(worldId);
    // The world and the next screen are recorded before the scene load is requested, so that the
    // change of scene finds them in place.
    ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::Gameplay);
    engine::SceneManager::LoadScene(worldId);
}
