#include "engine/frontend/terminal_frontend.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/core/app.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using namespace ui_test;

namespace {

Text* Label(GameObject* parent, const std::string& text, Vector2 size, Vector2 position) {
    auto* rect = Box("Label", parent, size, position);
    auto* label = rect->gameObject()->AddComponent<Text>();
    label->SetText(text);
    label->SetFontSize(30);
    label->raycastTarget = false;
    return label;
}

template <class T>
T* Widget(GameObject* parent, const std::string& name, const std::string& text, Vector2 position,
          Vector2 size = {400, 80}) {
    auto* rect = Box(name, parent, size, position);
    rect->gameObject()->AddComponent<Image>();
    auto* widget = rect->gameObject()->template AddComponent<T>();
    if (!text.empty()) Label(rect->gameObject(), text, size, {});
    return widget;
}

// Closes the settings popup on the back key, as screens do.
class BackCloses : public Component {
protected:
    void Update() override {
        if (Input::GetKeyDown(KeyCode::Escape)) gameObject()->SetActive(false);
    }
};

// A home screen and a settings popup that the home screen's button opens.
class TerminalFrontendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetResolution(1080, 1920);
        auto* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>();
        auto* scaler = canvasObject->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1080, 1920};

        auto* home = Fill("HomeScreen", canvasObject)->gameObject();
        Label(home, "Welcome back", {800, 60}, {0, 600});
        Label(home, "<b>Rolls:</b> <color=#FFD700>12</color>", {800, 60}, {0, 500});
        auto* open = Widget<Button>(home, "SettingsButton", "Settings", {0, 0});

        settings = Fill("SettingsPopup(Clone)", canvasObject)->gameObject();
        settings->AddComponent<Image>()->SetColor({0, 0, 0, 0.5f});  // blocks the screen below
        settings->AddComponent<BackCloses>();
        Label(settings, "Settings", {800, 60}, {0, 400});
        auto* sound = Widget<Toggle>(settings, "SoundToggle", "Sound", {0, 200});
        sound->SetIsOnWithoutNotify(true);
        auto* volume = Widget<Slider>(settings, "Volume", "", {0, 100});
        volume->SetWholeNumbers(true);
        volume->SetMaxValue(10);
        volume->SetValueWithoutNotify(5);
        auto* name = Widget<InputField>(settings, "NameField", "", {0, 0});
        name->textComponent = Label(name->gameObject(), "", {400, 80}, {});
        name->placeholder = Label(name->gameObject(), "Your name", {400, 80}, {});
        auto* close = Widget<Button>(settings, "CloseButton", "Close", {0, -200});
        close->AddListener([this] { settings->SetActive(false); });
        settings->SetActive(false);
        open->AddListener([this] {
            settings->SetActive(true);
            settings->SetAsLastSibling();
        });
    }

    App app;
    GameObject* settings = nullptr;
    TerminalFrontend frontend{app, [this](double s) { app.RunFrames(static_cast<int>(std::ceil(s * 60))); }};
};

TEST_F(TerminalFrontendTest, AScriptTapsThroughTheScreensAndPrintsEachOne) {
    std::istringstream script(
        "# open the settings, change them, close them\n"
        "tap settings\n"
        "tap 1\n"
        "type 3 Ada Lovelace\n"
        "drag 2 -150 0\n"
        "back\n"
        "tap 7\n"
        "tap Settings\n"
        "tap close\n"
        "quit\n");
    std::ostringstream out;
    int status = frontend.RunScript(script, out);
    EXPECT_EQ(status, 1) << "tap 7 names nothing";
    EXPECT_EQ(out.str(),
              "== HomeScreen ==\n"
              "  Welcome back\n"
              "  Rolls: 12\n"
              "  [1] Settings\n"
              "> tap settings\n"
              "== SettingsPopup ==\n"
              "  Settings\n"
              "  [1] (x) Sound\n"
              "  [2] Volume: 5 of 0..10\n"
              "  [3] input (Your name)\n"
              "  [4] Close\n"
              "== HomeScreen ==\n"
              "  Welcome back\n"
              "  Rolls: 12\n"
              "  [~] Settings\n"
              "> tap 1\n"
              "== SettingsPopup ==\n"
              "  Settings\n"
              "  [1] ( ) Sound\n"
              "  [2] Volume: 5 of 0..10\n"
              "  [3] input (Your name)\n"
              "  [4] Close\n"
              "== HomeScreen ==\n"
              "  Welcome back\n"
              "  Rolls: 12\n"
              "  [~] Settings\n"
              "> type 3 Ada Lovelace\n"
              "== SettingsPopup ==\n"
              "  Settings\n"
              "  [1] ( ) Sound\n"
              "  [2] Volume: 5 of 0..10\n"
              "  [3] input \"Ada Lovelace\"\n"
              "  [4] Close\n"
              "== HomeScreen ==\n"
              "  Welcome back\n"
              "  Rolls: 12\n"
              "  [~] Settings\n"
              "> drag 2 -150 0\n"
              "== SettingsPopup ==\n"
              "  Settings\n"
              "  [1] ( ) Sound\n"
              "  [2] Volume: 1 of 0..10\n"
              "  [3] input \"Ada Lovelace\"\n"
              "  [4] Close\n"
              "== HomeScreen ==\n"
              "  Welcome back\n"
              "  Rolls: 12\n"
              "  [~] Settings\n"
              "> back\n"
              "== HomeScreen ==\n"
              "  Welcome back\n"
              "  Rolls: 12\n"
              "  [1] Settings\n"
              "> tap 7\n"
              "no element 7 on the screen\n"
              "== HomeScreen ==\n"
              "  Welcome back\n"
              "  Rolls: 12\n"
              "  [1] Settings\n"
              "> tap Settings\n"
              "== SettingsPopup ==\n"
              "  Settings\n"
              "  [1] ( ) Sound\n"
              "  [2] Volume: 1 of 0..10\n"
              "  [3] input \"Ada Lovelace\"\n"
              "  [4] Close\n"
              "== HomeScreen ==\n"
              "  Welcome back\n"
              "  Rolls: 12\n"
              "  [~] Settings\n"
              "> tap close\n"
              "== HomeScreen ==\n"
              "  Welcome back\n"
              "  Rolls: 12\n"
              "  [1] Settings\n"
              "> quit\n");
    EXPECT_TRUE(app.QuitRequested());
}

TEST_F(TerminalFrontendTest, CommandsThatCannotRunSayWhy) {
    frontend.Screen();
    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"jump 1", "unknown command \"jump\""},
        {"tap", "tap what? (a number or a label)"},
        {"tap nothing here", "nothing to tap is labelled \"nothing here\""},
        {"drag 1 5", "drag takes an element and two distances: drag N dx dy"},
        {"wait soon", "wait takes a number of seconds"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto r = frontend.Execute(c.line);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message.substr(0, std::string(c.message).size()), c.message);
    }
}

}  // namespace
