#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/ui/dropdown.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "engine/ui/toggle.h"

class BoardTester;

// The board tester's control panel: each button hands its fields to the tester.
class BoardTesterUI : public engine::Component {
public:
    engine::Ref<engine::InputField> sceneNameIF;
    engine::Ref<engine::InputField> worldIdIF;
    engine::Ref<engine::Toggle> showGridToggle;
    engine::Ref<engine::Dropdown> objTypeAddDropdown;
    engine::Ref<engine::Toggle> allObjToggle;
    engine::Ref<engine::InputField> randomObjCountIF;
    engine::Ref<engine::Toggle> checkOccToggle;
    engine::Ref<engine::Dropdown> objTypeRemDropdown;
    engine::Ref<engine::Toggle> showObjectsBoundsToggle;
    // The seed of the layout draws; empty: the game's own randomness.
    engine::Ref<engine::InputField> seedIF;
    // Shows the current layout as text.
    engine::Ref<engine::Text> layoutText;
    engine::Ref<BoardTester> boardTester;

    // The type names of the drop-downs: "ALL", then the board-object types without "EMPTY".
    static std::vector<std::string> TypeOptions();
    // A whole number in the text, or none.
    static std::optional<int64_t> ParseWholeNumber(const std::string& text);

    void SetBoardTester(BoardTester* tester);
    void OnLoadSceneBtn();
    void OnUnloadSceneBtn();
    void OnLoadWorldBtn();
    void OnCreateUserLayout();
    void OnAddToLayoutBtn();
    void OnRemFromLayoutBtn();
    void OnCreateObjectsBtn();
    void OnClearLayoutBtn();
    void OnChangeSuperCrownLocationBtn();
    void OnExitBtn();
    void OnShowGridToggle(bool on);
    void OnShowObjectsBoundsToggle(bool on);
    void UpdateLayoutText();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    static std::string SelectedOption(const engine::Ref<engine::Dropdown>& dropdown);
    // The seed field's number goes to the tester before each layout action.
    void PassSeed();

    uint64_t gridToken_ = 0;
    uint64_t boundsToken_ = 0;
    uint64_t layoutToken_ = 0;
    engine::Ref<BoardTester> listenedTester_;
};
