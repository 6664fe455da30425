#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/math/color.h"
#include "engine/ui/image.h"
#include "engine/ui/localize.h"

// Sets the multiplier colours ("_ColorDark", "_ColorLight") on each image's material.
void TintMultiplierImages(const std::vector<engine::Ref<engine::Image>>& images, engine::Color dark,
                          engine::Color light);

// A badge with the roll multiplier in use ("{MP}" in its text), hidden while it is 1.
class RollMultiplierWidget : public engine::Component {
public:
    std::vector<engine::Ref<engine::Image>> multiplierColorImages;
    engine::Ref<engine::Localize> multiplierText;  // its translation holds "{MP}"

    virtual void UpdateMultiplier();
    virtual void UpdateMultiplierText();
    virtual void UpdateMultiplierColors();
    virtual int GetMultiplierValue() const;
    virtual engine::Color GetMultiplierColor() const;
    void OnUpdateMultiplierText(std::string& translation);

protected:
    void Awake() override;
    void OnEnable() override { UpdateMultiplier(); }
};
