#include "engine/frontend/terminal_frontend.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <iostream>
#include <sstream>
#include <thread>

#include "engine/core/app.h"
#include "engine/core/screen.h"
#include "engine/core/time.h"
#include "engine/input/event_handlers.h"
#include "engine/input/input.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/caption.h"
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

// Hides its object after a while of game time.
class HidesAfter : public Component {
public:
    float seconds = 1;

protected:
    void OnEnable() override { left_ = seconds; }
    void Update() override {
        left_ -= Time::DeltaTime();
        if (left_ <= 0) gameObject()->SetActive(false);
    }

private:
    float left_ = 0;
};

// Counts clicks that reach its object, as a text's link opener does.
class ClickCounter : public Component, public IPointerClickHandler {
public:
    int clicks = 0;
    void OnPointerClick(PointerEventData&) override { ++clicks; }
};

// A home screen and a settings popup that the home screen's button opens.
class TerminalFrontendTest : public ::testing::Test {
protected:
    void SetUp() override {
        Screen::SetResolution(1080, 1920);
        canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>();
        auto* scaler = canvasObject->AddComponent<CanvasScaler>();
        scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1080, 1920};

        home = Fill("HomeScreen", canvasObject)->gameObject();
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

    // A view of its own over the others.
    GameObject* View(const std::string& name) {
        auto* view = Fill(name, canvasObject)->gameObject();
        view->SetAsLastSibling();
        return view;
    }

    App app;
    GameObject* canvasObject = nullptr;
    GameObject* home = nullptr;
    GameObject* settings = nullptr;
    int frames = 0;
    TerminalFrontend frontend{app, [this](double s) {
                                  const int n = static_cast<int>(std::ceil(s * 60 - 1e-6));
                                  app.RunFrames(n);
                                  frames += n;
                              }};
};

TEST_F(TerminalFrontendTest, AScriptTapsThroughTheScreensAndPrintsEachOne) {
    std::istringstream script(
        "# open the settings, change them, close them\n"
        "tap settings\n"
        "tap 2\n"
        "type 4 Ada Lovelace\n"
        "type 2 Ada\n"
        "drag 3 -150 0\n"
        "back\n"
        "tap 7\n"
        "tap Settings\n"
        "tap 1\n"
        "tap close\n"
        "quit\n");
    std::ostringstream out;
    int status = frontend.RunScript(script, out);
    EXPECT_EQ(status, 1) << "three commands cannot be carried out";
    const std::string homeShown =
        "== HomeScreen ==\n"
        "  Welcome back\n"
        "  Rolls: 12\n"
        "  [1] Settings\n";
    const std::string homeCovered =
        "== HomeScreen ==\n"
        "  Welcome back\n"
        "  Rolls: 12\n"
        "  [~] Settings\n";
    auto popup = [&](const char* sound, const char* volume, const char* name) {
        return std::string("== SettingsPopup ==\n  Settings\n  [2] (") + sound + ") Sound\n  [3] Volume: " + volume +
               " of 0..10\n  [4] " + name + "\n  [5] Close\n" + homeCovered;
    };
    // The popup's controls take the numbers after the one the home screen's button keeps below it.
    EXPECT_EQ(out.str(), homeShown + "> tap settings\n" + popup("x", "5", "input (Your name)") + "> tap 2\n" +
                             popup(" ", "5", "input (Your name)") + "> type 4 Ada Lovelace\n" +
                             popup(" ", "5", "input \"Ada Lovelace\"") + "> type 2 Ada\n" +
                             "element 2 is not a text field\n" + popup(" ", "5", "input \"Ada Lovelace\"") +
                             "> drag 3 -150 0\n" + popup(" ", "1", "input \"Ada Lovelace\"") + "> back\n" + homeShown +
                             "> tap 7\n" + "no element 7 on the screen\n" + homeShown + "> tap Settings\n" +
                             popup(" ", "1", "input \"Ada Lovelace\"") + "> tap 1\n" + "element 1 is covered\n" +
                             popup(" ", "1", "input \"Ada Lovelace\"") + "> tap close\n" + homeShown + "> quit\n");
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
        {"type 1 hello", "element 1 is not a text field"},
        {"type", "type takes an element and the text: type N text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        auto r = frontend.Execute(c.line);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.message.substr(0, std::string(c.message).size()), c.message);
    }
    EXPECT_FALSE(settings->activeSelf()) << "typing into a button does not press it";
}

// A control keeps its number while it is on screen, wherever it moves, and gets it back when it
// comes back within its view; controls that appear meanwhile take numbers no one holds.
TEST_F(TerminalFrontendTest, ControlsKeepTheirNumbersWhileTheyAreOnScreen) {
    auto* list = View("List");
    auto* a = Widget<Button>(list, "A", "Alpha", {0, 300});
    auto* b = Widget<Button>(list, "B", "Bravo", {0, 200});
    auto* c = Widget<Button>(list, "C", "Charlie", {0, 100});
    auto numberOf = [&](const std::string& label) {
        const std::string screen = frontend.Screen();
        const size_t at = screen.find("] " + label + "\n");
        if (at == std::string::npos) return -1;
        const size_t open = screen.rfind('[', at);
        return std::stoi(screen.substr(open + 1, at - open - 1));
    };
    ASSERT_EQ(numberOf("Alpha"), 1) << frontend.Screen();
    EXPECT_EQ(numberOf("Bravo"), 2);
    EXPECT_EQ(numberOf("Charlie"), 3);
    EXPECT_EQ(numberOf("Settings"), 4);
    // Reordered on the screen (a carousel moved): the numbers go with the controls.
    RectTransform::Of(a->transform())->SetAnchoredPosition({0, -300});
    EXPECT_EQ(numberOf("Alpha"), 1) << frontend.Screen();
    EXPECT_EQ(numberOf("Bravo"), 2);
    // Hidden for a while (a throw) while a new control appears: the new one does not take its number.
    b->gameObject()->SetActive(false);
    frontend.Screen();
    Widget<Button>(list, "D", "Delta", {0, 0});
    EXPECT_EQ(numberOf("Delta"), 5) << frontend.Screen();
    b->gameObject()->SetActive(true);
    EXPECT_EQ(numberOf("Bravo"), 2) << frontend.Screen();
    EXPECT_EQ(numberOf("Charlie"), 3);
    // Controls hidden in a view (a screen loading) leave their numbers to a view over it.
    for (auto* button : {a, b, c}) button->gameObject()->SetActive(false);
    frontend.Screen();
    auto* popup = View("Popup");
    Widget<Button>(popup, "Retry", "Try again", {0, 0});
    EXPECT_EQ(numberOf("Try again"), 1) << frontend.Screen();
    popup->SetActive(false);
    // Gone with its view, a control is forgotten: the numbers are free for the next view.
    list->SetActive(false);
    frontend.Screen();
    auto* next = View("Next");
    Widget<Button>(next, "E", "Echo", {0, 300});
    EXPECT_EQ(numberOf("Echo"), 1) << frontend.Screen();
    EXPECT_EQ(numberOf("Settings"), 4);
}

// A screen shown only for a moment between two commands is printed before the one that stays.
TEST_F(TerminalFrontendTest, AScreenShownForAMomentIsPrintedBeforeTheOneThatStays) {
    auto* toast = View("Toast");
    Label(toast, "Saved", {400, 60}, {0, 0});
    toast->AddComponent<HidesAfter>()->seconds = 0.3f;
    toast->SetActive(false);
    home->GetComponentInChildren<Button>()->RemoveAllListeners();
    home->GetComponentInChildren<Button>()->AddListener([toast] {
        toast->SetActive(true);
        toast->SetAsLastSibling();
    });
    std::istringstream script("tap Settings\n");
    std::ostringstream out;
    EXPECT_EQ(frontend.RunScript(script, out), 0);
    const std::string text = out.str();
    const size_t command = text.find("> tap Settings\n");
    ASSERT_NE(command, std::string::npos) << text;
    EXPECT_EQ(text.substr(command),
              "> tap Settings\n"
              "== Toast ==\n"
              "  Saved\n"
              "== HomeScreen ==\n"
              "  Welcome back\n"
              "  Rolls: 12\n"
              "  [1] Settings\n"
              "--\n"
              "== HomeScreen ==\n"
              "  Welcome back\n"
              "  Rolls: 12\n"
              "  [1] Settings\n");
}

// The screen stays the same while the client is busy (dice in the air): settling waits for the end.
TEST_F(TerminalFrontendTest, SettlingWaitsWhileTheClientIsBusy) {
    frontend.Screen();
    const int until = frames + 3 * 60;
    frontend.busy = [&] { return frames < until; };
    frontend.Settle();
    EXPECT_GE(frames, until);
    EXPECT_LT(frames, until + 60) << "then it settles as soon as the screen is quiet";
}

// A countdown that changes form (a day in words becoming a clock) is only ticking: settling does not
// wait longer for it, while a text that really changes starts the quiet time again.
struct CountdownCase {
    const char* name;
    const char* before;
    const char* after;
    bool waitsAgain;
};

TEST_F(TerminalFrontendTest, SettlingWaitsAgainForAChangedTextButNotForACountdownChangingForm) {
    const CountdownCase cases[] = {
        {"DayBecomesClock", "Jackpot 500 1 day", "Jackpot 500 23:59:59", false},
        {"DaysBecomeADay", "Ends in 2 days", "Ends in 1 day", false},
        {"ClockWithoutSeconds", "Ends in 01:00", "Ends in 1 day", false},
        {"WordsChange", "Jackpot 500 1 day", "Jackpot won", true},
    };
    frontend.countdownForms = {"2 day", "2 days"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto* label = Label(home, c.before, {600, 60}, {0, 300});
        frontend.Screen();
        const int start = frames;
        frontend.busy = [&] {
            if (frames - start == 12) label->SetText(c.after);
            return false;
        };
        frontend.Settle();
        // Quiet for 0.5 s in steps of 6 frames: 30 frames, or 30 after the step that saw the change.
        EXPECT_EQ(frames - start, c.waitsAgain ? 48 : 30);
        app.DestroyImmediate(label->gameObject());
    }
}

// Captions name views and widgets that show no words, read a group of texts as one line, and
// mark the selected item; a text's links are controls.
TEST_F(TerminalFrontendTest, CaptionsNameWhatShowsNoWordsAndLinksCanBeTapped) {
    auto* results = View("ResultsScreen(Clone)");
    results->AddComponent<Caption>()->Set("Results");
    auto* tile = Box("TokensTile", results, {300, 200}, {0, 400})->gameObject();
    tile->AddComponent<Caption>();
    Label(tile, "Tokens", {280, 40}, {0, 20});
    Label(tile, "11", {280, 60}, {0, -40});
    auto* life = Widget<Slider>(results, "Slider", "", {0, 200});
    life->gameObject()->AddComponent<Caption>()->Set("Life");
    life->interactable = false;
    life->SetValueWithoutNotify(0.8f);
    auto* world = Widget<Button>(results, "world_1", "", {0, 100});
    auto* worldCaption = world->gameObject()->AddComponent<Caption>();
    worldCaption->Set("Zozuzar Udeve");
    worldCaption->selected = true;
    auto* legal = Label(results, "Read our <link=\"https://t.test/terms\">Terms</link> today.", {900, 60}, {0, -100});
    legal->raycastTarget = true;
    auto* opener = legal->gameObject()->AddComponent<ClickCounter>();
    EXPECT_EQ(frontend.Screen().substr(0, frontend.Screen().find("== HomeScreen")),
              "== Results ==\n"
              "  Tokens 11\n"
              "  [-] Life: 0.80 of 0..1\n"
              "  [1] Zozuzar Udeve (selected)\n"
              "  Read our Terms today.\n"
              "  [2] Terms (link)\n")
        << "a bar that cannot be moved takes no number";
    ASSERT_TRUE(frontend.Execute("tap Terms").ok);
    EXPECT_EQ(opener->clicks, 1);
}

// At the terminal the screen is drawn again after each command and when it changes (a count on it
// included), but not when only a countdown ticks or a wait indicator flashes, so what the player
// types stays in view.
TEST_F(TerminalFrontendTest, TheTerminalIsRedrawnForAChangedCountButNotForATickingCountdown) {
    auto* clock = Label(home, "0:10", {300, 60}, {0, 300});
    auto* rolls = Label(home, "Rolls 5", {300, 60}, {0, 200});
    auto* jackpot = Label(home, "Jackpot 1 day", {300, 60}, {0, 100});
    auto* spinner = View("Spinner");
    spinner->AddComponent<Caption>()->indicator = true;
    Label(spinner, "Connecting...", {400, 60}, {0, -300});
    spinner->SetActive(false);
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::ostringstream out;
    int ticks = 0;
    TerminalFrontend timed{app, [&](double s) {
                               app.RunFrames(static_cast<int>(std::ceil(s * 60 - 1e-6)));
                               if (++ticks % 30 == 0) clock->SetText("0:" + std::to_string(10 - ticks / 30));
                               if (ticks == 60 || ticks == 120) spinner->SetActive(ticks == 60);
                               if (ticks == 90) jackpot->SetText("Jackpot 23:59:59");
                               if (ticks == 150) rolls->SetText("Rolls 4");
                               if (ticks == 200) {
                                   const std::string commands = "tap Settings\n";
                                   ASSERT_EQ(write(fds[1], commands.data(), commands.size()),
                                             static_cast<ssize_t>(commands.size()));
                                   close(fds[1]);
                               }
                           }};
    timed.countdownForms = {"2 days", "2 day"};
    EXPECT_EQ(timed.RunInteractive(fds[0], out, false), 0);
    close(fds[0]);
    const std::string text = out.str();
    size_t draws = 0;
    for (size_t at = 0; (at = text.find("== HomeScreen ==", at)) != std::string::npos; ++at) ++draws;
    EXPECT_EQ(draws, 3u) << "at the start, when a roll was spent, with the popup over it\n" << text;
    EXPECT_LT(text.find("Rolls 4"), text.find("== SettingsPopup ==")) << text;
    EXPECT_EQ(text.find("Connecting"), std::string::npos) << text;
    EXPECT_NE(text.find("== SettingsPopup =="), std::string::npos);
}

// What the client writes itself when a command runs (a page it opened) is shown under the screen
// drawn after the command, not wiped by that drawing.
TEST_F(TerminalFrontendTest, WhatTheClientWritesStaysUnderTheScreenDrawnAfterTheCommand) {
    home->GetComponentInChildren<Button>()->AddListener([] { std::cout << "Opening https://t.test/terms" << std::endl; });
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const std::string commands = "tap Settings\n";
    ASSERT_EQ(write(fds[1], commands.data(), commands.size()), static_cast<ssize_t>(commands.size()));
    close(fds[1]);
    std::ostringstream out;
    EXPECT_EQ(frontend.RunInteractive(fds[0], out, true), 0);
    close(fds[0]);
    const std::string text = out.str();
    const size_t lastDrawing = text.rfind("\x1b[2J");
    ASSERT_NE(lastDrawing, std::string::npos) << text;
    EXPECT_NE(text.find("Opening https://t.test/terms\n", lastDrawing), std::string::npos) << text;
}

}  // namespace
