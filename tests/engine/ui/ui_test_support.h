#pragma once
// A screen, a root canvas and small builders for UI tests.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/input/event_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_scaler.h"
#include "engine/ui/rect_transform.h"

namespace ui_test {

inline void ExpectNear(engine::Vector2 a, engine::Vector2 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}
inline void ExpectNear(engine::Vector3 a, engine::Vector3 b, float tolerance = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}
inline void ExpectRect(engine::Rect r, engine::Rect e, float tolerance = 1e-3f) {
    EXPECT_NEAR(r.x, e.x, tolerance);
    EXPECT_NEAR(r.y, e.y, tolerance);
    EXPECT_NEAR(r.width, e.width, tolerance);
    EXPECT_NEAR(r.height, e.height, tolerance);
}

// An element under parent: anchors, pivot, size delta and anchored position.
inline engine::RectTransform* Element(const std::string& name, engine::GameObject* parent,
                                      engine::Vector2 anchorMin, engine::Vector2 anchorMax,
                                      engine::Vector2 sizeDelta, engine::Vector2 anchoredPosition = {},
                                      engine::Vector2 pivot = {0.5f, 0.5f}) {
    auto* go = engine::GameObject::Create(name, parent);
    auto* rect = go->AddComponent<engine::RectTransform>();
    rect->SetPivot(pivot);
    rect->SetPlacement(anchorMin, anchorMax, sizeDelta, anchoredPosition);
    return rect;
}
// Stretched over its parent.
inline engine::RectTransform* Fill(const std::string& name, engine::GameObject* parent) {
    return Element(name, parent, {0, 0}, {1, 1}, {0, 0});
}
// A centred element of a fixed size at a position relative to the parent's centre.
inline engine::RectTransform* Box(const std::string& name, engine::GameObject* parent, engine::Vector2 size,
                                  engine::Vector2 position = {}) {
    return Element(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
}

// An app with a 1080 x 1920 screen and a root canvas that scales a 1080 x 1920 reference to it.
class UITest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Screen::SetResolution(1080, 1920);
        canvasObject = engine::GameObject::Create("Canvas");
        canvas = canvasObject->AddComponent<engine::Canvas>();
        auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
        scaler->uiScaleMode = engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1080, 1920};
        engine::Canvas::ForceUpdateCanvases();
    }
    void TearDown() override { engine::Screen::SetResolution(1080, 1920); }
    engine::EventSystem& events() { return app.Extension<engine::EventSystem>(); }
    void Frame() { app.RunFrame(1.0 / 60.0); }

    engine::App app;
    engine::GameObject* canvasObject = nullptr;
    engine::Canvas* canvas = nullptr;
};

}  // namespace ui_test
