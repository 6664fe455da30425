#include "game/scenes/game_scenes.h"

#include "game/core/start_scene.h"
#include "game/ui/ui_manager.h"

namespace GameScenes {

namespace {
template <class T>
engine::ObjectTemplate ManagerTemplate(const char* name) {
    return {name, [](engine::GameObject& root) { root.AddComponent<T>(); }};
}
}  // namespace

std::vector<engine::ObjectTemplate> ManagerTemplates() {
    return {
        ManagerTemplate<UIManager>("UIManager"),
    };
}

void RegisterAll(engine::App& app) {
    for (auto& t : ManagerTemplates()) app.RegisterTemplate(t.name, t);
    app.RegisterScene(kStartScene, [] {
        auto* root = engine::GameObject::Create("StartScene");
        root->AddComponent<StartScene>()->objectsToLoad = ManagerTemplates();
    });
    app.RegisterScene("GameMenu", [] { engine::GameObject::Create("GameMenu"); });
}

}  // namespace GameScenes
