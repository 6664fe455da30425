#pragma once
#include <vector>

#include "game/core/global_enums.h"
#include "game/core/singleton.h"

// Owner of every screen and popup. Screens and popups queued here are shown after the next scene load.
class UIManager : public Singleton<UIManager> {
public:
    std::vector<GlobalEnums::UIScreenId> nextScreenIds;
    std::vector<GlobalEnums::UIPopupId> nextPopupIds;

protected:
    void Awake() override { AwakePersistent(); }
};
