/*
 * Plays the part of an ad service by following a script read from the settings. Requests are noted
 * in a call list and their outcomes are raised as events through Later, so a caller's own code
 * finishes before its result arrives. A show request that passes its checks goes to Play, which
 * puts up the ad screen and may set a timer; the timer and the screen's buttons all finish in End.
 * The optional playing_ record and its id make sure one ad runs at a time and ends once.
 */
#include "game/services/ad_mediation_kit.h"

#include <sstream>

#include "engine/core/app.h"
#include "engine/core/settings.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/services/service_timers.h"

namespace {

// Text that matches none of the three names, a misspelling included, falls back to Watched.
AdMediationKit::Video VideoSetting(const std::string& text) {
    if (text == "skipped") return AdMediationKit::Video::Skipped;
    if (text == "fails") return AdMediationKit::Video::Fails;
    if (text == "screen") return AdMediationKit::Video::Screen;
    return AdMediationKit::Video::Watched;
}

// Splits at commas, trims spaces and drops blank items, so " a, b ,," gives the set {"a", "b"}.
// Empty text gives an empty set, and a repeated name is kept once.
std::set<std::string> ListSetting(const std::string& text) {
    std::set<std::string> items;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');) {
        const auto first = item.find_first_not_of(' ');
        const auto last = item.find_last_not_of(' ');
        if (first != std::string::npos) items.insert(item.substr(first, last - first + 1));
    }
    return items;
}

engine::GameObject* Box(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                        engine::Vector2 position) {
    auto* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::RectTransform>()->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
    return go;
}

engine::Text* Label(engine::GameObject* parent, const std::string& text, float size) {
    auto* go = engine::GameObject::Create("Text", parent);
    go->AddComponent<engine::RectTransform>()->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    // The caption must not catch taps, or it would cover the button it is drawn on.
    label->raycastTarget = false;
    return label;
}

}  // namespace

AdMediationKit::AdMediationKit() {
    script.rewardedVideoAvailable = engine::Settings::GetBool("ads.rewardedVideoAvailable", true);
    script.unavailablePlacements = ListSetting(engine::Settings::GetString("ads.unavailablePlacements"));
    script.interstitialLoads = engine::Settings::GetBool("ads.interstitialLoads", true);
    script.loadSeconds = engine::Settings::GetFloat("ads.loadSeconds", 1);
    script.playSeconds = engine::Settings::GetFloat("ads.playSeconds", 3);
    script.video = VideoSetting(engine::Settings::GetString("ads.video", "watched"));
    script.showFails = engine::Settings::GetBool("ads.showFails", false);
    script.errorCode = static_cast<int>(engine::Settings::GetInt("ads.errorCode", 509));
}

// The timer gets a weak handle, so a pending report does not keep the kit alive. This needs the
// kit to be owned by a shared_ptr; otherwise weak_from_this is empty. The reports capture a plain
// this and rely on that handle.
void AdMediationKit::Later(double seconds, std::function<void()> report) {
    ServiceTimers::After(seconds, weak_from_this(), std::move(report));
}

void AdMediationKit::SetClientSideRewards(bool enabled) {
    calls_.push_back(enabled ? "SetClientSideRewards true" : "SetClientSideRewards false");
}

void AdMediationKit::Init(const std::string& appKey, const std::vector<std::string>& adUnits) {
    // The call list notes whether a key was given but not the key itself: two units "a" and "b"
    // give "Init with key a b".
    std::string call = std::string("Init ") + (appKey.empty() ? "without key" : "with key");
    for (auto& unit : adUnits) call += " " + unit;
    calls_.push_back(std::move(call));
    // Rewarded videos count as available only after this; interstitial loads do not look at the
    // flag.
    initialized_ = true;
}

void AdMediationKit::ShouldTrackNetworkState(bool track) {
    calls_.push_back(track ? "ShouldTrackNetworkState true" : "ShouldTrackNetworkState false");
}

bool AdMediationKit::IsPlacementCapped(const std::string& placement) const {
    // An empty placement name means no particular placement and is never capped.
    return !placement.empty() && script.unavailablePlacements.count(placement) > 0;
}

void AdMediationKit::LoadInterstitial() {
    calls_.push_back("LoadInterstitial");
    // Repeated requests are counted and listed even when they join a load already under way, which
    // still ends in a single report.
    ++interstitialLoads_;
    if (interstitialLoading_) return;
    interstitialLoading_ = true;
    Later(script.loadSeconds, [this] {
        // Cleared before the events so that a handler can start the next load at once. A failed
        // load leaves interstitialReady_ as it was, so an ad loaded earlier stays ready.
        interstitialLoading_ = false;
        // Success is read from the script when the timer fires, while the delay was fixed at the
        // request; a script change in between affects the result but not the wait.
        if (script.interstitialLoads) {
            interstitialReady_ = true;
            OnInterstitialAdReady.Raise();
        } else {
            OnInterstitialAdLoadFailed.Raise(script.errorCode);
        }
    });
}

void AdMediationKit::ShowInterstitial(const std::string& placement) {
    calls_.push_back(placement.empty() ? "ShowInterstitial" : "ShowInterstitial " + placement);
    // A refusal here keeps a loaded ad: if the placement is capped or another ad is playing, the
    // same ad can be shown later.
    if (!IsInterstitialReady(placement) || playing_) {
        Later(0, [this] { OnInterstitialAdShowFailed.Raise(script.errorCode); });
        return;
    }
    // From here the loaded ad is used up, even if playing it fails, and the next show needs a new
    // LoadInterstitial.
    interstitialReady_ = false;
    if (Fails()) {
        Later(0, [this] { OnInterstitialAdShowFailed.Raise(script.errorCode); });
        return;
    }
    Later(0, [this] {
        OnInterstitialAdOpened.Raise();
        OnInterstitialAdShowSucceeded.Raise();
    });
    // The screen goes up within this call, while the opened and succeeded events follow on a later
    // frame.
    Play(false, placement);
}

void AdMediationKit::ShowRewardedVideo(const std::string& placement) {
    calls_.push_back(placement.empty() ? "ShowRewardedVideo" : "ShowRewardedVideo " + placement);
    // Availability stays true during playback because it follows the script, so playing_ is what
    // refuses a second video.
    if (!IsRewardedVideoAvailable(placement) || Fails() || playing_) {
        Later(0, [this] { OnRewardedVideoAdShowFailed.Raise(script.errorCode); });
        return;
    }
    Later(0, [this] {
        OnRewardedVideoAdOpened.Raise();
        OnRewardedVideoAdStarted.Raise();
        // Listeners hear that no video is available while this one plays; End raises the current
        // availability again after the close.
        OnRewardedVideoAvailabilityChanged.Raise(false);
    });
    Play(true, placement);
}

void AdMediationKit::Play(bool rewarded, const std::string& placement) {
    // Ids start at 1 and grow with each ad, which lets a late timer recognise that its ad is gone.
    // If ad 1 is closed early and ad 2 starts before ad 1's timer fires, End receives id 1, finds
    // 2 and does nothing.
    const uint64_t id = ++nextPlayId_;
    playing_ = Playing{rewarded, placement, id};
    ShowScreen(rewarded);
    // Without a timer the ad stays until WatchToTheEnd or CloseAd is called.
    if (script.video == Video::Screen) return;
    const bool watched = script.video != Video::Skipped;
    Later(script.playSeconds, [this, id, watched] { End(id, watched); });
}

void AdMediationKit::WatchToTheEnd() {
    if (!playing_) return;
    calls_.push_back("Watched to the end");
    // The id is taken at the tap, so if this ad ends before the deferred call runs, the call
    // cannot end a later one.
    const uint64_t id = playing_->id;
    Later(0, [this, id] { End(id, true); });
}

void AdMediationKit::CloseAd() {
    if (!playing_) return;
    calls_.push_back("Closed");
    const uint64_t id = playing_->id;
    Later(0, [this, id] { End(id, false); });
}

void AdMediationKit::End(uint64_t id, bool watched) {
    // A tap and the ad's own end may both ask: the first one ends it.
    if (!playing_ || playing_->id != id) return;
    // The kind is copied because the record is cleared next. Clearing the record and the screen
    // before the events lets a handler see no ad playing and show another straight away.
    const bool rewarded = playing_->rewarded;
    playing_.reset();
    if (auto* screen = screen_.Get()) engine::Destroy(screen);
    screen_ = nullptr;
    if (!rewarded) {
        OnInterstitialAdClosed.Raise();
        return;
    }
    // The ended event marks a video watched through and comes before the closed event; a video
    // closed early raises closed without it. For interstitials the flag makes no difference.
    if (watched) OnRewardedVideoAdEnded.Raise();
    OnRewardedVideoAdClosed.Raise();
    OnRewardedVideoAvailabilityChanged.Raise(IsRewardedVideoAvailable());
}

// ---------------------------------------------------------------- the ad screen

void AdMediationKit::ShowScreen(bool rewarded) {
    auto* root = engine::GameObject::Create("AdScreenCanvas");
    auto* canvas = root->AddComponent<engine::Canvas>();
    canvas->sortingOrder = 32000;  // an ad covers everything the game draws
    auto* scaler = root->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    // Keeps the ad on screen if the game changes scene while it plays.
    engine::DontDestroyOnLoad(root);

    auto* view = engine::GameObject::Create("AdScreen", root);
    view->AddComponent<engine::RectTransform>()->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0});
    // The ad takes every tap meant for the game below.
    view->AddComponent<engine::Image>()->SetColor({0.02f, 0.02f, 0.02f, 1});
    Label(Box("Heading", view, {1000, 120}, {0, 400}), rewarded ? "Rewarded video" : "Advertisement", 60);
    Label(Box("Body", view, {1000, 100}, {0, 250}), "An ad is playing", 44);
    // The buttons hold the kit weakly, so the screen does not extend its life, and a tap after the
    // kit is gone does nothing.
    std::weak_ptr<AdMediationKit> self = weak_from_this();
    auto addButton = [&](const std::string& name, engine::Vector2 position, bool toTheEnd) {
        auto* go = Box(name, view, {460, 130}, position);
        go->AddComponent<engine::Image>()->SetColor(toTheEnd ? engine::Color{0.1f, 0.55f, 0.3f, 1}
                                                             : engine::Color{0.6f, 0.6f, 0.6f, 1});
        go->AddComponent<engine::Button>()->AddListener([self, toTheEnd] {
            if (auto kit = self.lock()) toTheEnd ? kit->WatchToTheEnd() : kit->CloseAd();
        });
        Label(go, name, 46);
    };
    addButton("Watch to the end", {0, -150}, true);
    addButton("Close", {0, -350}, false);
    // The root canvas is remembered, not the inner view, so that End removes the whole screen.
    screen_ = root;
}
