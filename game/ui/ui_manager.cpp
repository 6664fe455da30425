#include "game/ui/ui_manager.h"

#include "engine/core/app.h"
#include "game/net/game_network_manager.h"
#include "game/player/player_manager.h"
#include "game/ui/error_popup.h"

namespace {
bool IsNetworkError(GlobalEnums::UIPopupId popupId, const GenericPopupProperties* properties) {
    if (popupId != GlobalEnums::UIPopupId::ErrorPopup || !properties) return false;
    auto* specific = dynamic_cast<const ErrorPopupSpecificProperties*>(properties->specificProperties.get());
    return specific && (specific->activeType == ErrorType::InternetConnection ||
                        specific->activeType == ErrorType::ServerError);
}
}  // namespace

void UIManager::OnEnable() {
    if (!IsInstance()) return;
    if (auto* app = engine::App::Current())
        sceneLoadedToken_ = app->sceneLoaded.Add([this](const std::string& name) { OnSceneLoaded(name); });
    // Only managers that exist now are subscribed to: the start-up order creates them first.
    if (auto* network = GameNetworkManager::Instance()) {
        network->OnConnectionStart.Add(this, &UIManager::OnConnectionStart);
        network->OnConnectionEnd.Add(this, &UIManager::OnConnectionEnd);
        subscribedToNetwork_ = true;
    }
}

void UIManager::OnDisable() {
    if (auto* app = engine::App::Current(); app && sceneLoadedToken_)
        app->sceneLoaded.Remove(sceneLoadedToken_);
    sceneLoadedToken_ = 0;
    if (auto* network = GameNetworkManager::Instance(); network && subscribedToNetwork_) {
        network->OnConnectionStart.Remove(this, &UIManager::OnConnectionStart);
        network->OnConnectionEnd.Remove(this, &UIManager::OnConnectionEnd);
    }
    subscribedToNetwork_ = false;
}

void UIManager::OnSceneLoaded(const std::string& sceneName) {
    DebugLogs::Log("OnSceneLoaded() scene = " + sceneName);
    Init();
    auto screens = std::move(nextScreenIds);
    nextScreenIds.clear();
    for (auto id : screens) ShowScreen(id, true, true);
    auto popups = std::move(nextPopupIds);
    nextPopupIds.clear();
    for (auto id : popups) ShowPopup(id, false, false);
    RestoreNetworkErrorIfNeeded();
}

void UIManager::Init() {
    engine::GameObject* canvas = nullptr;
    auto* app = engine::App::Current();
    if (auto* holder = app ? app->FindObjectOfType<UIManagerCanvasRefHolder>(true) : nullptr)
        canvas = holder->canvasReference.Get();
    if (!canvas && canvasTemplate) canvas = engine::Instantiate(canvasTemplate);
    if (!canvas) canvas = engine::GameObject::Create("Canvas");
    uiCanvas_ = canvas;
    screenObjs_.clear();
    popupObjs_.clear();
    previousScreenIds_.clear();
    currentScreenId = GlobalEnums::UIScreenId::None;
    currentPopupId = GlobalEnums::UIPopupId::None;
    previousPopupId = GlobalEnums::UIPopupId::None;
    currentPopup_.Reset();
    connectingWidget_.Reset();
    if (connectingSpinnerTemplate) {
        auto* spinner = engine::Instantiate(connectingSpinnerTemplate, canvas);
        spinner->SetActive(false);
        connectingWidget_ = spinner;
    }
}

void UIManager::ShowScreen(UIScreenId screenId, bool keepPrevious, bool keepPreviousVisible) {
    if (screenId == GlobalEnums::UIScreenId::None || screenId == currentScreenId) return;
    if (keepPrevious)
        previousScreenIds_.push_back(currentScreenId);
    else
        previousScreenIds_.clear();
    if (!GetScreen(screenId) && uiCanvas_) {
        for (auto& data : screensData) {
            if (data.id != screenId) continue;
            if (!data.screenTemplate) break;
            // The copy is made inactive, as the template is deactivated before it is copied.
            engine::ObjectTemplate inactive{data.screenTemplate.name, [&data](engine::GameObject& root) {
                                                data.screenTemplate.build(root);
                                                root.SetActive(false);
                                            }};
            auto* object = engine::Instantiate(inactive, uiCanvas_.Get());
            if (auto* screen = object->GetComponent<UIScreen>()) {
                screen->screenId = screenId;
                screenObjs_[screenId] = screen;
            }
            break;
        }
    }
    ChangeScreen(screenId, currentScreenId, keepPreviousVisible);
}

void UIManager::ChangeScreen(UIScreenId screenId, UIScreenId previous, bool keepPreviousVisible) {
    if (!keepPreviousVisible)
        if (auto* old = GetScreen(previous)) old->gameObject()->SetActive(false);
    if (auto* screen = GetScreen(screenId)) screen->gameObject()->SetActive(true);
    currentScreenId = screenId;
}

void UIManager::HideScreen(UIScreenId screenId) {
    UIScreenId back = GlobalEnums::UIScreenId::None;
    if (!previousScreenIds_.empty()) {
        back = previousScreenIds_.back();
        previousScreenIds_.pop_back();
    }
    ChangeScreen(back, screenId, false);
    OnCloseScreen.Raise(screenId);
}

UIScreen* UIManager::GetScreen(UIScreenId screenId) const {
    auto it = screenObjs_.find(screenId);
    return it == screenObjs_.end() ? nullptr : it->second.Get();
}

UIPopup* UIManager::GetPopup(UIPopupId popupId) const {
    auto it = popupObjs_.find(popupId);
    return it == popupObjs_.end() ? nullptr : it->second.Get();
}

std::vector<UIScreen*> UIManager::GetActiveScreens() const {
    std::vector<UIScreen*> active;
    for (auto& [id, ref] : screenObjs_)
        if (auto* s = ref.Get(); s && s->gameObject()->activeSelf()) active.push_back(s);
    return active;
}

UIPopup* UIManager::GetOrCreatePopup(UIPopupId popupId) {
    if (auto* popup = GetPopup(popupId)) return popup;
    if (!uiCanvas_) return nullptr;
    for (auto& data : popupsData) {
        if (data.id != popupId) continue;
        if (!data.popupTemplate) return nullptr;
        auto* object = engine::Instantiate(data.popupTemplate, uiCanvas_.Get());
        auto* popup = object->GetComponent<UIPopup>();
        if (!popup) return nullptr;
        popup->popupId = popupId;
        popupObjs_[popupId] = popup;
        return popup;
    }
    return nullptr;
}

UIPopup* UIManager::ShowPopup(UIPopupId popupId, bool hideCurrent, bool) {
    if (popupId == GlobalEnums::UIPopupId::None || popupId == currentPopupId) return nullptr;
    previousPopupId = currentPopupId;
    if (hideCurrent)
        if (auto* current = currentPopup_.Get()) HidePopup(current->popupId, true);
    auto* popup = GetOrCreatePopup(popupId);
    if (!popup) return nullptr;
    popup->gameObject()->SetActive(true);
    popup->gameObject()->SetAsLastSibling();
    currentPopupId = popupId;
    currentPopup_ = popup;
    return popup;
}

void UIManager::HidePopup(UIPopupId popupId, bool forced) {
    bool wasActive = false;
    // Closed by the player, a network error is being answered: its action sends what it held.
    bool answersNetworkError = false;
    if (auto* popup = GetPopup(popupId)) {
        if (auto* generic = dynamic_cast<GenericPopup*>(popup))
            answersNetworkError = IsNetworkError(popupId, generic->popupProperties.get());
        popup->DisableHighlights();
        wasActive = popup->gameObject()->activeSelf();
        if (wasActive) popup->gameObject()->SetActive(false);
    }
    if (popupId == currentPopupId) currentPopupId = GlobalEnums::UIPopupId::None;
    currentPopup_.Reset();
    if (wasActive) OnClosePopup.Raise(popupId, forced);
    if (wasActive && !forced && !answersNetworkError) RestoreNetworkErrorIfNeeded();
}

void UIManager::ShowGenericPopup(UIPopupId popupId, std::shared_ptr<const GenericPopupProperties> properties,
                                 bool hideCurrent, bool hideAll) {
    previousPopupId = currentPopupId;
    if (hideAll && !popupObjs_.empty()) {
        std::vector<UIPopupId> ids;
        for (auto& [id, ref] : popupObjs_) ids.push_back(id);
        for (auto id : ids) HidePopup(id, true);
    } else if (hideCurrent) {
        if (auto* current = currentPopup_.Get()) HidePopup(current->popupId, true);
    }
    auto* generic = dynamic_cast<GenericPopup*>(GetOrCreatePopup(popupId));
    if (!generic) return;
    generic->Clear();
    generic->gameObject()->SetActive(true);
    generic->gameObject()->SetAsLastSibling();
    RememberNetworkError(popupId, properties);
    generic->SetProperties(std::move(properties));
    currentPopupId = popupId;
    currentPopup_ = generic;
}

void UIManager::RememberNetworkError(UIPopupId popupId,
                                     const std::shared_ptr<const GenericPopupProperties>& properties) {
    if (IsNetworkError(popupId, properties.get())) lastNetworkError_ = properties;
}

void UIManager::RestoreNetworkErrorIfNeeded() {
    if (!lastNetworkError_ || currentPopupId != GlobalEnums::UIPopupId::None) return;
    auto* player = PlayerManager::Instance();
    if (!player || !player->HasRequestsAwaitingPlayer()) return;
    ShowGenericPopup(GlobalEnums::UIPopupId::ErrorPopup, lastNetworkError_, false, false);
}

void UIManager::ShowConnectingWidget() {
    if (auto* spinner = connectingWidget_.Get()) {
        spinner->SetActive(true);
        spinner->SetAsLastSibling();
    }
}

void UIManager::HideConnectingWidget() {
    if (auto* spinner = connectingWidget_.Get()) spinner->SetActive(false);
}

bool UIManager::IsConnectingWidgetShown() const {
    auto* spinner = connectingWidget_.Get();
    return spinner && spinner->activeSelf();
}
