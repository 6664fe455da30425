#include "game/core/start_scene.h"

#include "engine/core/app.h"
#include "game/core/global_enums.h"
#include "game/ui/ui_manager.h"

void StartScene::Start() {
    // Each manager wakes while it is created, so later ones can rely on the earlier ones.
    for (auto& t : objectsToLoad) {
        if (t) engine::Instantiate(t);
    }
    UIManager::Instance()->nextScreenIds.push_back(GlobalEnums::UIScreenId::Landing);
    engine::SceneManager::LoadScene(std::string(GlobalEnums::SceneName(GlobalEnums::Scenes::GameMenu)));
}
