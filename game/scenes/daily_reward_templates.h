#pragma once
#include "engine/core/app.h"
#include "engine/core/object_template.h"

class UIManager;

// The daily-reward box game's assets: the scene "DailyReward" (terrain with its stop wall, the box
// holder and spot, the dice holder, the manager), the die, the box object and the box models at the
// built-in data's addresses, the hit effect, the screen and the next-box popup.
namespace DailyRewardTemplates {

inline constexpr const char* kSceneName = "DailyReward";

engine::ObjectTemplate BoxObjectTemplate();
engine::ObjectTemplate DailyRewardScreenTemplate();
engine::ObjectTemplate WatchAnotherAdPopupTemplate();

void BuildDailyRewardScene();
void RegisterAll(engine::App& app);
void Configure(UIManager& ui);

}  // namespace DailyRewardTemplates
