#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/app.h"
#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/text/bulge_text_helper.h"
#include "game/ui/text/color_text_helper.h"
#include "game/ui/text/text_helper_combinator.h"
#include "game/ui/text/warp_text_helper.h"
#include "tests/engine/ui/ui_test_support.h"

using engine::Vector3;
using ui_test::ExpectNear;

namespace {

// Labels on root objects with their effects; time runs in frames of 1/60 s.
class TextEffectsTest : public ::testing::Test {
protected:
    engine::Text* Label(const std::string& text, float fontSize) {
        auto* go = engine::GameObject::Create("Label");
        go->AddComponent<engine::RectTransform>()->SetSizeDelta({400, 80});
        auto* label = go->AddComponent<engine::Text>();
        label->SetFontSize(fontSize);
        label->SetText(text);
        label->ForceMeshUpdate();
        return label;
    }
    // The unbent corners of a label's characters, per material.
    static std::vector<std::vector<Vector3>> Corners(engine::Text& label) {
        std::vector<std::vector<Vector3>> out;
        for (auto& m : label.textInfo().meshInfo) out.push_back(m.vertices);
        return out;
    }
    static std::vector<Vector3> CharCorners(engine::Text& label, int character) {
        const auto& c = label.textInfo().characterInfo[static_cast<size_t>(character)];
        const auto& mesh = label.textInfo().meshInfo[static_cast<size_t>(c.materialReferenceIndex)];
        auto vi = static_cast<size_t>(c.vertexIndex);
        return {mesh.vertices.begin() + static_cast<long>(vi),
                mesh.vertices.begin() + static_cast<long>(vi + 4)};
    }
    // What the label draws: the uploaded mesh of the character's material.
    static Vector3 Drawn(engine::Text& label, int character, int corner) {
        const auto& c = label.textInfo().characterInfo[static_cast<size_t>(character)];
        const auto& mesh = label.textInfo().meshInfo[static_cast<size_t>(c.materialReferenceIndex)].mesh;
        return mesh.vertices[static_cast<size_t>(c.vertexIndex + corner)];
    }
    static void ExpectLifted(engine::Text& label, int character, const std::vector<Vector3>& unbent,
                             float lift) {
        SCOPED_TRACE("character " + std::to_string(character));
        for (int k = 0; k < 4; ++k)
            ExpectNear(Drawn(label, character, k), unbent[static_cast<size_t>(k)] + Vector3{0, lift, 0},
                       2e-2f);
    }
    // The height of a character's middle as drawn.
    static float MeanY(engine::Text& label, int character) {
        float sum = 0;
        for (int k = 0; k < 4; ++k) sum += Drawn(label, character, k).y;
        return sum / 4;
    }
    void Run(int frames = 8) { app.RunFrames(frames); }

    engine::App app;
};

// The default curve is 0 at the text's ends and middle and 2 at its quarters, flat at every key.
TEST_F(TextEffectsTest, WarpLiftsEachCharacterByTheCurveAtItsMiddleScaledByTheFontSize) {
    struct Case {
        const char* text;
        float fontSize;
        std::vector<float> lifts;  // per character
    };
    const Case cases[] = {
        {"AA", 18, {2, 2}},        // middles at a quarter and three quarters of the width
        {"AA", 36, {4, 4}},        // twice the base size: twice the lift
        {"AAA", 18, {-1, 0, -1}},  // the middle one sits on the line (-1: on the slope, checked below)
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + " at " + std::to_string(c.fontSize));
        auto* label = Label(c.text, c.fontSize);
        auto unbent = Corners(*label);
        label->gameObject()->AddComponent<WarpTextHelper>();
        Run();
        for (int i = 0; i < static_cast<int>(c.lifts.size()); ++i)
            if (c.lifts[static_cast<size_t>(i)] >= 0)
                ExpectLifted(*label, i, {unbent[0].begin() + 4 * i, unbent[0].begin() + 4 * i + 4},
                             c.lifts[static_cast<size_t>(i)]);
        if (c.lifts[0] < 0) {
            // The first of three characters stands on the rising flank: lifted and turned up to the
            // right, keeping its shape.
            Vector3 bl = Drawn(*label, 0, 0), tl = Drawn(*label, 0, 1), tr = Drawn(*label, 0, 2),
                    br = Drawn(*label, 0, 3);
            EXPECT_GT(br.y, bl.y);
            EXPECT_NEAR((br - bl).Magnitude(), (unbent[0][3] - unbent[0][0]).Magnitude(), 1e-3f);
            EXPECT_NEAR((tl - bl).Magnitude(), (unbent[0][1] - unbent[0][0]).Magnitude(), 1e-3f);
            ExpectNear(tr - tl, br - bl, 1e-3f);
            EXPECT_GT((bl.y + br.y) / 2, unbent[0][0].y + 1.0f);
        }
    }
}

TEST_F(TextEffectsTest, WarpPassesFollowTheScaleAndTheSecondKeyButNotOtherKeys) {
    auto* label = Label("AAA", 18);
    auto unbent = Corners(*label);
    std::vector<Vector3> middle(unbent[0].begin() + 4, unbent[0].begin() + 8);
    auto* warp = label->gameObject()->AddComponent<WarpTextHelper>();
    Run();
    ExpectLifted(*label, 1, middle, 0);

    // The middle key is not looked at: no pass, the middle character stays where it was.
    warp->VertexCurve.MoveKey(2, {0.5f, 5});
    Run();
    ExpectLifted(*label, 1, middle, 0);

    // A new scale is: the pass uses the whole current curve.
    warp->CurveScale = 2;
    Run();
    ExpectLifted(*label, 1, middle, 10);

    // So is the second key.
    auto* two = Label("AA", 18);
    auto twoUnbent = Corners(*two);
    auto* twoWarp = two->gameObject()->AddComponent<WarpTextHelper>();
    Run();
    twoWarp->VertexCurve.MoveKey(1, {0.25f, 4});
    Run();
    ExpectLifted(*two, 0, twoUnbent[0], 4);
}

TEST_F(TextEffectsTest, WarpTakesTheNewTextsGeometryWhenTheTextChanges) {
    auto* label = Label("AAA", 18);
    label->gameObject()->AddComponent<WarpTextHelper>();
    Run();
    // The label regenerates at the next UI update, between two looks of the effect.
    label->SetText("AA");
    Run();
    auto* reference = Label("AA", 18);
    auto unbent = Corners(*reference);
    ExpectLifted(*label, 0, {unbent[0].begin(), unbent[0].begin() + 4}, 2);
    ExpectLifted(*label, 1, {unbent[0].begin() + 4, unbent[0].begin() + 8}, 2);
}

TEST_F(TextEffectsTest, WarpBendsEveryMaterialFromItsOwnUnbentGeometry) {
    // A sprite is drawn with a material of its own: its corners come from that material's copy.
    auto* label = Label("A<sprite=0>A", 18);
    ASSERT_EQ(label->textInfo().characterInfo[1].materialReferenceIndex, 1);
    auto sprite = CharCorners(*label, 1);
    auto first = CharCorners(*label, 0);
    label->gameObject()->AddComponent<WarpTextHelper>();
    Run();
    // The sprite's middle lies at the middle of the text: not lifted.
    ExpectLifted(*label, 1, sprite, 0);
    EXPECT_GT(MeanY(*label, 0), (first[0].y + first[1].y) / 2 + 0.5f);
}

TEST_F(TextEffectsTest, ATextWithoutAreaIsLeftAlone) {
    auto* label = Label("AA", 0);
    label->gameObject()->AddComponent<WarpTextHelper>();
    label->gameObject()->AddComponent<ColorTextHelper>()->vertical = true;
    Run();
    for (const auto& v : label->textInfo().meshInfo[0].mesh.vertices) {
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y));
    }
    EXPECT_EQ(label->textInfo().meshInfo[0].mesh.colors32[0], engine::Color32(255, 255, 255, 255));
}

TEST_F(TextEffectsTest, HidingAndShowingAnEffectRestartsItsLoopAndForcesAPass) {
    auto* label = Label("AA", 18);
    auto unbent = Corners(*label);
    auto* warp = label->gameObject()->AddComponent<WarpTextHelper>();
    Run();
    warp->SetEnabled(false);
    EXPECT_FALSE(warp->loopRunning());
    // Something else puts the unbent corners back meanwhile.
    label->textInfo().meshInfo[0].vertices = unbent[0];
    label->UpdateVertexData(engine::Text::Position);
    Run();
    ExpectLifted(*label, 0, {unbent[0].begin(), unbent[0].begin() + 4}, 0);
    warp->SetEnabled(true);
    Run();
    EXPECT_TRUE(warp->loopRunning());
    ExpectLifted(*label, 0, {unbent[0].begin(), unbent[0].begin() + 4}, 2);
}

TEST_F(TextEffectsTest, BulgeBendsTheTopsAndTheBottomsAlongTheirOwnCurves) {
    auto* label = Label("AA", 18);
    auto unbent = Corners(*label);
    auto* bulge = label->gameObject()->AddComponent<BulgeTextHelper>();
    bulge->BottomVertexCurve = engine::AnimationCurve{{0, 0}, {0.25f, 0}, {1, 0}};
    Run();
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        auto at = [&](int k) { return unbent[0][static_cast<size_t>(4 * i + k)]; };
        ExpectNear(Drawn(*label, i, 0), at(0), 2e-2f);
        ExpectNear(Drawn(*label, i, 3), at(3), 2e-2f);
        ExpectNear(Drawn(*label, i, 1), at(1) + Vector3{0, 2, 0}, 2e-2f);
        ExpectNear(Drawn(*label, i, 2), at(2) + Vector3{0, 2, 0}, 2e-2f);
    }
}

TEST_F(TextEffectsTest, ColourPaintsTheCornersFromTheGradientsByPositionInTheText) {
    const engine::Color32 white{255, 255, 255, 255}, black{0, 0, 0, 255}, red{255, 0, 0, 255};
    engine::Gradient blackToWhite({{engine::Color::Black(), 0}, {engine::Color::White(), 1}}, {});
    engine::Gradient red_({{engine::Color::Red(), 0}, {engine::Color::Red(), 1}}, {});
    struct Case {
        bool horizontal, vertical;
        engine::Color32 bottomLeftOfFirst, topLeftOfFirst, topRightOfLast;
    };
    const Case cases[] = {
        {false, true, black, white, white},
        {true, false, red, red, red},
        {false, false, white, white, white},
        // Half and half: red and black, then red and white.
        {true, true, {127, 0, 0, 255}, {255, 127, 127, 255}, {255, 127, 127, 255}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.horizontal) + std::to_string(c.vertical));
        auto* label = Label("AB", 18);
        label->SetColor(engine::Color::Gray());
        label->ForceMeshUpdate();
        auto* colour = label->gameObject()->AddComponent<ColorTextHelper>();
        colour->horizontal = c.horizontal;
        colour->vertical = c.vertical;
        colour->horizontalGradient = red_;
        colour->verticalGradient = blackToWhite;
        Run();
        const auto& colors = label->textInfo().meshInfo[0].mesh.colors32;
        ASSERT_EQ(colors.size(), 8u);
        EXPECT_EQ(colors[0], c.bottomLeftOfFirst);
        EXPECT_EQ(colors[1], c.topLeftOfFirst);
        EXPECT_EQ(colors[6], c.topRightOfLast);
    }
}

TEST_F(TextEffectsTest, TwoEffectsShareOneRegenerationThroughTheCombinator) {
    auto* label = Label("AA", 18);
    auto unbent = Corners(*label);
    label->gameObject()->AddComponent<TextHelperCombinator>();
    label->gameObject()->AddComponent<WarpTextHelper>();
    auto* colour = label->gameObject()->AddComponent<ColorTextHelper>();
    colour->vertical = true;
    colour->verticalGradient =
        engine::Gradient({{engine::Color::Black(), 0}, {engine::Color::White(), 1}}, {});
    Run(12);
    ExpectLifted(*label, 0, {unbent[0].begin(), unbent[0].begin() + 4}, 2);
    const auto& colors = label->textInfo().meshInfo[0].mesh.colors32;
    EXPECT_GE(colors[1].r, 250);  // the top of the bent text
    EXPECT_LE(colors[0].r, 5);    // its bottom
    // A new text is bent and painted again.
    label->SetText("AAA");
    Run(12);
    EXPECT_EQ(label->textInfo().meshInfo[0].mesh.vertexCount(), 12);
    EXPECT_LE(label->textInfo().meshInfo[0].mesh.colors32[0].r, 5);
    const auto& first = label->textInfo().characterInfo[0];
    EXPECT_GT(MeanY(*label, 0), (first.bottomLeft.y + first.topLeft.y) / 2 + 1.0f);
}

}  // namespace
