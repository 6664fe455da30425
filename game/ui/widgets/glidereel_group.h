#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

// One button of the carousel's letter-group panel ("0-9", a letter, or "Others"), or a return
// button that closes the open group.
class Glidereel_Group : public engine::Component {
public:
    bool returnButton = false;
    std::string groupName;
    int indexNumber = 0;  // place in the group row
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Text> groupTitle;
    engine::Ref<engine::Text> groupElementsCount;
    int elementsCount = 0;

    const std::string& GroupName() const { return groupName; }
    // Also names the group's object and shows the name on the title.
    void SetGroupName(const std::string& name);
    int ElementsCount() const { return elementsCount; }
    void SetElementsCount(int count);
    // "1 element", "{0} elements".
    void UpdateElementsCount();
    // No elements, and hidden.
    void ResetGroup();
    void IncreaseElementsCount(bool activate);
    // Bound to the group's button: the carousel opens this group.
    void OpenGroup_Click();

protected:
    void Awake() override;
    void Start() override;

private:
    void BindButton();
    bool bound_ = false;
};
