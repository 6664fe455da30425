#pragma once
#include <memory>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/ui/widgets/my_custom_data.h"

class Glidereel_Group;

// One element of the carousel: its picture, its texts, its button and where it stands. A carousel
// with elements of its own kind derives from it.
class MyCustomElementUI : public engine::Component {
public:
    engine::Ref<Glidereel_Group> actualGroup;  // none: not grouped
    int elementPos = 0;                        // place among the shown elements
    int elementID = 0;                         // index in the carousel's buttons
    engine::Ref<engine::Button> button;
    engine::Ref<engine::Image> image;
    engine::Ref<engine::Text> title;    // optional
    engine::Ref<engine::Text> version;  // optional
    engine::Ref<MyCustomData> myCustomData;

    // Bound to the element's button: selects the element, or opens it when it is the selection.
    void SelectThis_Click();
    void SelectThisImageOnly_Click();
    void SetID(int id) { elementID = id; }
    // The texts show the data: title from levelData, version from versionData (each when present).
    void UpdateTextsData();
    void SetTextsColor(engine::Color color);
    // Shows the picture, tinted grey (the unselected look).
    void SetImage(std::shared_ptr<engine::Sprite> picture);

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Start() override;
    void OnDestroy() override;

private:
    void BindButton();
    bool bound_ = false;
    void UpdateVisibility();
};
