#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/event.h"
#include "engine/core/object_template.h"
#include "game/core/global_enums.h"
#include "game/core/singleton.h"
#include "game/ui/generic_popup.h"
#include "game/ui/ui_popup.h"
#include "game/ui/ui_screen.h"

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
};
