/*
 * Turns the panel's text fields, toggles and drop-downs into calls on the bound tester and shows
 * the tester's current layout as text. The button handlers read the widgets at click time;
 * PassSeed copies the seed into the tester ahead of the create, add and crown actions. The way
 * back runs through OnLayoutChanged, which SetBoardTester subscribes to and which ends in
 * UpdateLayoutText. OnEnable and OnDisable pair up the subscriptions through tokens, where 0 means
 * none is held. Widgets and tester are tested before use, so a panel with unassigned parts still
 * runs.
 */
#include "game/homepage/board_tester_ui.h"

#include <charconv>
#include <cstdint>

#include "engine/core/app.h"
#include "engine/data/enum_names.h"
#include "game/core/global_enums.h"
#include "game/homepage/board_tester.h"
#include "game/ui/ui_manager.h"

namespace {

std::string TextOf(const engine::Ref<engine::InputField>& field) {
    auto* f = field.Get();
    return f ? f->text() : std::string();
}

// An unassigned toggle counts as on, so without these widgets an add asks for all objects and
// checks occupancy.
bool IsOn(const engine::Ref<engine::Toggle>& toggle) {
    auto* t = toggle.Get();
    return t ? t->isOn() : true;
}

}  // namespace

// The option texts double as arguments: SelectedOption hands the chosen one to the tester
// unchanged as its objects type.
std::vector<std::string> BoardTesterUI::TypeOptions() {
    std::vector<std::string> options{"ALL"};
    for (const auto& [value, name] : engine::EnumNames<GlobalEnums::BoardObjectType>::Table())
        if (value != GlobalEnums::BoardObjectType::EMPTY) options.emplace_back(name);
    return options;
}

std::optional<int64_t> BoardTesterUI::ParseWholeNumber(const std::string& text) {
    int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [at, error] = std::from_chars(text.data(), end, value);
    // from_chars accepts no leading space or plus sign, and the end check rejects trailing
    // characters. "42" gives 42 and "-7" gives -7, while "", " 42", "42x" and a number beyond 64
    // bits give none.
    if (text.empty() || error != std::errc() || at != end) return std::nullopt;
    return value;
}

void BoardTesterUI::OnEnable() {
    if (auto* toggle = showGridToggle.Get())
        gridToken_ = toggle->onValueChanged.AddListener([this](bool on) { OnShowGridToggle(on); });
    if (auto* toggle = showObjectsBoundsToggle.Get())
        boundsToken_ = toggle->onValueChanged.AddListener([this](bool on) { OnShowObjectsBoundsToggle(on); });
    const auto options = TypeOptions();
    for (auto* dropdown : {objTypeAddDropdown.Get(), objTypeRemDropdown.Get()}) {
        if (!dropdown) continue;
        // Clearing first keeps the entries from piling up each time the panel is enabled.
        dropdown->ClearOptions();
        dropdown->AddOptions(options);
    }
    // Binds again to the tester already assigned: OnDisable dropped the layout subscription, and
    // this restores it and redraws the text.
    SetBoardTester(boardTester.Get());
}

void BoardTesterUI::OnDisable() {
    if (auto* toggle = showGridToggle.Get(); toggle && gridToken_)
        toggle->onValueChanged.RemoveListener(gridToken_);
    if (auto* toggle = showObjectsBoundsToggle.Get(); toggle && boundsToken_)
        toggle->onValueChanged.RemoveListener(boundsToken_);
    gridToken_ = boundsToken_ = 0;
    // Goes through listenedTester_ because boardTester is public and can be reassigned without
    // SetBoardTester, while the token belongs to the tester that issued it.
    if (auto* tester = listenedTester_.Get(); tester && layoutToken_)
        tester->OnLayoutChanged.Remove(layoutToken_);
    layoutToken_ = 0;
    listenedTester_.Reset();
}

void BoardTesterUI::SetBoardTester(BoardTester* tester) {
    boardTester = tester;
    // A repeated call with the same tester keeps the one subscription, so a layout change does not
    // redraw the text twice.
    if (listenedTester_.Get() != tester) {
        if (auto* old = listenedTester_.Get(); old && layoutToken_) old->OnLayoutChanged.Remove(layoutToken_);
        layoutToken_ = tester ? tester->OnLayoutChanged.Add([this] { UpdateLayoutText(); }) : 0;
        listenedTester_ = tester;
    }
    UpdateLayoutText();
}

void BoardTesterUI::UpdateLayoutText() {
    auto* text = layoutText.Get();
    if (!text) return;
    auto* tester = boardTester.Get();
    const std::string layout = tester ? tester->DescribeCurrentLayout() : std::string();
    text->SetText(layout.empty() ? "No layout" : layout);
}

std::string BoardTesterUI::SelectedOption(const engine::Ref<engine::Dropdown>& dropdown) {
    auto* d = dropdown.Get();
    // A missing drop-down or a selection outside the options falls back to "ALL", the first entry
    // of TypeOptions.
    if (!d || d->value() < 0 || d->value() >= static_cast<int>(d->options.size())) return "ALL";
    return d->options[static_cast<size_t>(d->value())].text;
}

void BoardTesterUI::PassSeed() {
    auto* tester = boardTester.Get();
    if (!tester) return;
    auto number = ParseWholeNumber(TextOf(seedIF));
    // The cast keeps negative numbers usable as seeds: -1 becomes 2^64 - 1. Empty or unparsable
    // text clears the seed, so an earlier one does not linger.
    tester->seed = number ? std::optional<uint64_t>(static_cast<uint64_t>(*number)) : std::nullopt;
}

void BoardTesterUI::OnLoadSceneBtn() {
    if (auto* tester = boardTester.Get()) tester->LoadWorldScene(TextOf(sceneNameIF));
}

void BoardTesterUI::OnUnloadSceneBtn() {
    if (auto* tester = boardTester.Get()) tester->UnLoadWorldScene(TextOf(sceneNameIF));
}

void BoardTesterUI::OnLoadWorldBtn() {
    if (auto* tester = boardTester.Get()) tester->GetWorldLayout(TextOf(worldIdIF));
}

void BoardTesterUI::OnCreateUserLayout() {
    PassSeed();
    if (auto* tester = boardTester.Get()) tester->AddAllUsedObjectsToWorldLayout();
}

void BoardTesterUI::OnAddToLayoutBtn() {
    PassSeed();
    auto* tester = boardTester.Get();
    if (!tester) return;
    const auto count = ParseWholeNumber(TextOf(randomObjCountIF));
    // The range test comes before the narrowing cast, so 3000000000 becomes 0 instead of wrapping
    // to a negative count. Text that is no whole number gives 0 as well.
    const int32_t randomCount =
        count && *count >= INT32_MIN && *count <= INT32_MAX ? static_cast<int32_t>(*count) : 0;
    tester->AddObjectsTypeToWorldLayout(SelectedOption(objTypeAddDropdown), IsOn(allObjToggle), randomCount,
                                        IsOn(checkOccToggle));
}

void BoardTesterUI::OnRemFromLayoutBtn() {
    if (auto* tester = boardTester.Get())
        tester->RemoveObjectsTypeFromWorldLayout(SelectedOption(objTypeRemDropdown), true, 0);
}

void BoardTesterUI::OnCreateObjectsBtn() {
    if (auto* tester = boardTester.Get()) tester->CreateWorldObjects();
}

void BoardTesterUI::OnClearLayoutBtn() {
    if (auto* tester = boardTester.Get()) tester->ClearCurrentLayout();
}

void BoardTesterUI::OnChangeSuperCrownLocationBtn() {
    PassSeed();
    if (auto* tester = boardTester.Get()) tester->ChangeSuperCrownLocation();
}

void BoardTesterUI::OnExitBtn() {
    // The tester runs without a sign-in: the way back to the game is the landing screen, which
    // signs the player in, never a homepage with nobody behind it.
    if (auto* ui = UIManager::Instance()) ui->nextScreenIds.push_back(GlobalEnums::UIScreenId::Landing);
    // The screen is queued before the load, so it is already in nextScreenIds when the new scene
    // starts.
    engine::SceneManager::LoadScene(std::string(GlobalEnums::SceneName(GlobalEnums::Scenes::GameMenu)));
}

void BoardTesterUI::OnShowGridToggle(bool on) {
    if (auto* tester = boardTester.Get()) tester->ShowGridToggle(on);
}

void BoardTesterUI::OnShowObjectsBoundsToggle(bool on) {
    if (auto* tester = boardTester.Get()) tester->ShowObjectsBoundsToggle(on);
}
