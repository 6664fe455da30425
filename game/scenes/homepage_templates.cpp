#include "game/scenes/homepage_templates.h"

#include <functional>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/bounds.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "game/core/local_data_manager.h"
#include "game/homepage/board_tester.h"
#include "game/homepage/board_tester_ui.h"
#include "game/scenes/board_templates.h"
#include "game/ui/ui_manager.h"

namespace HomepageTemplates {

namespace {

using engine::GameObject;
using engine::Vector2;

const engine::Color kBackground{0.07f, 0.09f, 0.16f, 1};
const engine::Color kPanel{0.16f, 0.19f, 0.30f, 1};
const engine::Color kButton{0.96f, 0.73f, 0.15f, 1};
const engine::Color kDark{0.05f, 0.05f, 0.08f, 1};

void Stretch(GameObject& go) { go.AddComponent<engine::RectTransform>()->SetPlacement({0, 0}, {1, 1}, {0, 0}, {0, 0}); }

GameObject* Box(const std::string& name, GameObject* parent, Vector2 size, Vector2 position) {
    auto* go = GameObject::Create(name, parent);
    go->AddComponent<engine::RectTransform>()->SetPlacement({0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
    return go;
}

engine::Text* Label(GameObject* parent, const std::string& name, const std::string& text, float size,
                    engine::Color color = engine::Color::White()) {
    auto* go = GameObject::Create(name, parent);
    Stretch(*go);
    auto* label = go->AddComponent<engine::Text>();
    label->SetText(text);
    label->SetFontSize(size);
    label->SetColor(color);
    label->SetAlignment(engine::TextAnchor::MiddleCenter);
    label->raycastTarget = false;
    return label;
}

engine::Button* ButtonWithLabel(GameObject* parent, const std::string& name, const std::string& text, Vector2 size,
                                Vector2 position, std::function<void()> onClick) {
    auto* go = Box(name, parent, size, position);
    go->AddComponent<engine::Image>()->SetColor(kButton);
    auto* button = go->AddComponent<engine::Button>();
    Label(go, "Label", text, 40, kDark);
    if (onClick) button->AddListener(std::move(onClick));
    return button;
}

engine::InputField* Field(GameObject* parent, const std::string& name, const std::string& hint,
                          const std::string& text, Vector2 size, Vector2 position) {
    auto* go = Box(name, parent, size, position);
    go->AddComponent<engine::Image>()->SetColor(kPanel);
    auto* field = go->AddComponent<engine::InputField>();
    field->textComponent = Label(go, "Text", "", 40);
    field->placeholder = Label(go, "Placeholder", hint, 40, {0.6f, 0.6f, 0.6f, 1});
    field->SetTextWithoutNotify(text);
    return field;
}

engine::Toggle* Switch(GameObject* parent, const std::string& name, const std::string& text, bool on, Vector2 size,
                       Vector2 position) {
    auto* go = Box(name, parent, size, position);
    go->AddComponent<engine::Image>()->SetColor(kPanel);
    auto* toggle = go->AddComponent<engine::Toggle>();
    Label(go, "Label", text, 36);
    toggle->SetIsOnWithoutNotify(on);
    return toggle;
}

engine::Dropdown* Choice(GameObject* parent, const std::string& name, Vector2 size, Vector2 position) {
    auto* go = Box(name, parent, size, position);
    go->AddComponent<engine::Image>()->SetColor(kPanel);
    auto* dropdown = go->AddComponent<engine::Dropdown>();
    dropdown->captionText = Label(go, "Caption", "", 36);
    return dropdown;
}

// ---------------------------------------------------------------- board tester

engine::ObjectTemplate GridCellTemplate() {
    return {"GridCell", [](GameObject& root) {
                // A square of 1 x 1 hundredths of a unit: the tester scales it to the cell.
                auto* sprite = root.AddComponent<engine::SpriteRenderer>();
                sprite->transform()->localRotation = engine::Quaternion::Euler({90, 0, 0});
            }};
}

engine::ObjectTemplate DebugColliderBoundsTemplate() {
    return {"DebugColliderBounds", [](GameObject& root) {
                root.AddComponent<engine::MeshRenderer>()->localBounds = engine::Bounds({0, 0, 0}, {1, 1, 1});
            }};
}

engine::ObjectTemplate WorldBoardTemplate() {
    return {"WorldBoard", [](GameObject& root) { BoardTemplates::BuildBoard(root); }};
}

}  // namespace

engine::ObjectTemplate BoardTesterUITemplate() {
    return {"BoardTesterUI", [](GameObject& root) {
                Stretch(root);
                auto* ui = root.AddComponent<BoardTesterUI>();
                auto* panel = Box("Panel", &root, {1040, 1880}, {0, 0});
                panel->AddComponent<engine::Image>()->SetColor({kBackground.r, kBackground.g, kBackground.b, 0.85f});
                Label(Box("Title", panel, {1000, 80}, {0, 880}), "Text", "<b>Board tester</b>", 56, kButton);

                ui->sceneNameIF = Field(panel, "SceneName", "scene", "world_0", {420, 90}, {-290, 770});
                ButtonWithLabel(panel, "LoadScene", "Load scene", {260, 90}, {70, 770}, [ui] { ui->OnLoadSceneBtn(); });
                ButtonWithLabel(panel, "UnloadScene", "Unload scene", {260, 90}, {350, 770},
                                [ui] { ui->OnUnloadSceneBtn(); });
                ui->worldIdIF = Field(panel, "WorldId", "world id", "world_0", {420, 90}, {-290, 660});
                ButtonWithLabel(panel, "LoadWorld", "Load template", {540, 90}, {210, 660},
                                [ui] { ui->OnLoadWorldBtn(); });
                ui->seedIF = Field(panel, "Seed", "seed", "", {420, 90}, {-290, 550});
                ButtonWithLabel(panel, "CreateUserLayout", "Player layout", {540, 90}, {210, 550},
                                [ui] { ui->OnCreateUserLayout(); });

                ui->objTypeAddDropdown = Choice(panel, "AddType", {300, 90}, {-360, 440});
                ui->allObjToggle = Switch(panel, "AddAll", "All", true, {160, 90}, {-120, 440});
                ui->randomObjCountIF = Field(panel, "AddCount", "count", "", {160, 90}, {50, 440});
                ui->checkOccToggle = Switch(panel, "CheckOccupancy", "Occupancy", true, {220, 90}, {250, 440});
                ButtonWithLabel(panel, "AddToLayout", "Add", {120, 90}, {440, 440}, [ui] { ui->OnAddToLayoutBtn(); });
                ui->objTypeRemDropdown = Choice(panel, "RemoveType", {300, 90}, {-360, 330});
                ButtonWithLabel(panel, "RemoveFromLayout", "Remove", {260, 90}, {-60, 330},
                                [ui] { ui->OnRemFromLayoutBtn(); });
                ButtonWithLabel(panel, "MoveCrown", "Move crown", {300, 90}, {300, 330},
                                [ui] { ui->OnChangeSuperCrownLocationBtn(); });

                ButtonWithLabel(panel, "CreateObjects", "Build objects", {320, 90}, {-340, 220},
                                [ui] { ui->OnCreateObjectsBtn(); });
                ButtonWithLabel(panel, "ClearLayout", "Clear layout", {320, 90}, {0, 220},
                                [ui] { ui->OnClearLayoutBtn(); });
                ButtonWithLabel(panel, "Exit", "Exit", {320, 90}, {340, 220}, [ui] { ui->OnExitBtn(); });
                ui->showGridToggle = Switch(panel, "ShowGrid", "Show grid", false, {480, 90}, {-260, 110});
                ui->showObjectsBoundsToggle =
                    Switch(panel, "ShowBounds", "Show bounds", false, {480, 90}, {260, 110});

                auto* layout = Label(Box("Layout", panel, {1000, 900}, {0, -400}), "Text", "", 40);
                layout->SetAlignment(engine::TextAnchor::UpperCenter);
                ui->layoutText = layout;
            }};
}

void BuildBoardTesterScene() {
    auto* root = GameObject::Create("BoardTester");
    auto* cameraObject = GameObject::Create("Main Camera", root);
    cameraObject->tag = "MainCamera";
    cameraObject->AddComponent<engine::Camera>();
    cameraObject->transform()->localPosition = {0, 12, -8};
    cameraObject->transform()->localRotation = engine::Quaternion::Euler({55, 0, 0});

    auto* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* scaler = canvas->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1080, 1920};
    scaler->matchWidthOrHeight = 0.5f;
    root->AddComponent<UIManagerCanvasRefHolder>()->canvasReference = canvas;

    auto* tester = root->AddComponent<BoardTester>();
    if (auto* local = LocalDataManager::Instance()) tester->boardObjectsCatalogDataSO = local->boardObjectsCatalogDataSO;
    tester->boardTesterUITemplate = BoardTesterUITemplate();
    tester->visualGridCellTemplate = GridCellTemplate();
    tester->gridColor1 = {0.85f, 0.85f, 0.85f, 1};
    tester->gridColor2 = {0.35f, 0.35f, 0.35f, 1};
    tester->boardObjectTemplate = BoardTemplates::BoardObjectTemplate();
    tester->debugColliderBoundsTemplate = DebugColliderBoundsTemplate();
    tester->worldBoardTemplate = WorldBoardTemplate();
}

void RegisterAll(engine::App& app) { app.RegisterScene(kBoardTesterScene, [] { BuildBoardTesterScene(); }); }

}  // namespace HomepageTemplates
