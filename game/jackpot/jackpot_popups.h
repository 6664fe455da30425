#pragma once
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/math/vector3.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"
#include "game/jackpot/jackpot_widget.h"
#include "game/ui/generic_popup.h"
#include "game/ui/ui_popup.h"

// The jackpot of a world, opened from its widget. It only informs.
class JackpotPopup : public UIPopup {
public:
    engine::Ref<JackpotWidget> jackpotWidget;
    engine::Ref<engine::Image> jackpotImage;
    engine::Ref<engine::Image> worldImage;
    engine::Ref<engine::Image> nextWorldImage;
    std::string worldId;

    void SetData(const std::string& newWorldId);
    void UpdateUI() { SetWorldImages(); }
    void SetWorldImages();
};

// The won jackpot's prize: tokens fly to the bar from each start position, and the popup closes
// when the last flight lands.
class JackpotCollectPopup : public UIPopup {
public:
    std::vector<engine::Ref<engine::Localize>> jackpotValueTexts;  // translations hold "{TK}"
    int tokensCountCollectAnim = 10;
    std::vector<engine::Vector3> tokensCollectAnimStartTransform;  // in the canvas's space
    bool collectAnimStarted = false;

    void OnFinishedAnim();
    void StartCollectAnim();
    void ClosePopup();
    void OnUpdateJackpotValueText(std::string& translation);

protected:
    void Awake() override;
    void OnEnable() override;
};

// The jackpot's window is over: either button runs the session's callback, then closes. The texts
// are the asset's own.
class JackpotTimeUpPopup : public GenericPopup {
public:
    engine::Ref<engine::Button> button1;

protected:
    void SetUI() override;
    void ClearUI() override;
};
