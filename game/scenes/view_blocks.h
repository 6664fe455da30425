#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/coroutine.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/object_template.h"
#include "engine/math/color.h"
#include "engine/math/vector2.h"
#include "engine/render/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/core/global_enums.h"

class UIManager;

// Building blocks of the views, in reference units of a 1080 x 1920 canvas.
namespace GameScenes::Views {

inline const engine::Color kBackground{0.07f, 0.09f, 0.16f, 1};
inline const engine::Color kPanel{0.16f, 0.19f, 0.30f, 1};
inline const engine::Color kButton{0.96f, 0.73f, 0.15f, 1};
inline const engine::Color kDark{0.05f, 0.05f, 0.08f, 1};

// Fills the parent.
void Stretch(engine::GameObject& go);
// A centred rectangle at an offset from the parent's centre.
engine::GameObject* Box(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                        engine::Vector2 position);
engine::Text* Label(engine::GameObject* parent, const std::string& name, const std::string& text, float size,
                    engine::Color color = engine::Color::White());
engine::Button* ButtonWithLabel(engine::GameObject* parent, const std::string& name, const std::string& text,
                                engine::Vector2 size, engine::Vector2 position,
                                engine::Text** label = nullptr);
// A one-pixel picture of a colour, for the stand-in looks.
std::shared_ptr<engine::Sprite> ColourSprite(const std::string& name, engine::Color color);
// The popup's template, in place of one already listed under its id.
void SetPopupTemplate(UIManager& ui, GlobalEnums::UIPopupId id, engine::ObjectTemplate popupTemplate);
// A popup's shade over the views below (it takes their taps) and its panel; returns the panel.
engine::GameObject* PopupFrame(engine::GameObject& root, engine::Vector2 panelSize);

// Keeps a label showing a value that the view's component holds as plain state.
class LabelBinding : public engine::Component {
public:
    engine::Ref<engine::Text> label;
    std::function<std::string()> value;

protected:
    void LateUpdate() override;
};

void Bind(engine::GameObject& owner, engine::Text* label, std::function<std::string()> value);

// Stands in for an animation clip: after its length it calls back, as the clip's end event would.
class TimedAnimation : public engine::Component {
public:
    void Play(float seconds, std::function<void()> done) { StartCoroutine(Run(seconds, std::move(done))); }

private:
    engine::Coroutine Run(float seconds, std::function<void()> done) {
        co_await engine::WaitForSeconds(seconds);
        if (done) done();
    }
};

}  // namespace GameScenes::Views
