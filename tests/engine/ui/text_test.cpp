/*
 * Checks the path from a marked-up string to parsed text, per-character data, mesh vertices and
 * finally the uploaded mesh. Setters mark a label as changed, and a rebuild, forced directly or
 * through the canvases, produces the geometry that the tests compare with hand-worked numbers.
 * Further tests cover links, wrapping, automatic sizing, edits to the vertices and the change
 * callback. The last one drives a label through a localization component, whose terms are static
 * and so are cleared before and after use.
 */
#include "engine/ui/text.h"

#include <gtest/gtest.h>

#include "engine/core/localization.h"
#include "engine/ui/localize.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using namespace ui_test;

namespace {

class TextTest : public ::testing::Test {
protected:
    // A label on a root object: its local coordinates are the screen's.
    Text* Label(Vector2 size, float fontSize = 10) {
        auto* go = GameObject::Create("label");
        // The pivot is in the middle, so a label 200 wide starts its text at x = -100 and one 50
        // high has its top at y = 25.
        go->AddComponent<RectTransform>()->SetSizeDelta(size);
        auto* text = go->AddComponent<Text>();
        text->SetFontSize(fontSize);
        return text;
    }
    App app;
};

TEST_F(TextTest, PerCharacterGeometryOfAStringWithMarkup) {
    auto* text = Label({200, 50});
    text->SetText("<b>Hi</b> <color=#FF0000>you</color>");
    text->ForceMeshUpdate();
    const TextInfo& info = text->textInfo();
    EXPECT_EQ(text->GetParsedText(), "Hi you");
    ASSERT_EQ(info.characterCount, 6);
    // sourceIndex counts in the string with its tags: H is 3 because the opening tag takes 0 to 2,
    // and y is 25 after the 15 characters of the colour tag. vertexIndex is the first of a
    // character's four vertices. The space adds none, so it shows 8, the same index that y then
    // uses.
    struct Expected {
        char32_t character;
        int sourceIndex;
        bool visible;
        int vertexIndex;
        float left, right;
        Color32 color;
    };
    const Color32 white{255, 255, 255, 255}, red{255, 0, 0, 255};
    // 10 points: bold capital 6.5 + 0.5, bold narrow 2.5 + 0.5, space 2.5, lower case 5.
    const Expected expected[] = {
        {'H', 3, true, 0, -100, -93, white},      {'i', 4, true, 4, -93, -90, white},
        {' ', 9, false, 8, -90, -87.5f, white},   {'y', 25, true, 8, -87.5f, -82.5f, red},
        {'o', 26, true, 12, -82.5f, -77.5f, red}, {'u', 27, true, 16, -77.5f, -72.5f, red},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        const TextCharacterInfo& c = info.characterInfo[static_cast<size_t>(i)];
        const Expected& e = expected[i];
        EXPECT_EQ(c.character, e.character);
        EXPECT_EQ(c.index, e.sourceIndex);
        EXPECT_EQ(c.isVisible, e.visible);
        EXPECT_EQ(c.vertexIndex, e.vertexIndex);
        EXPECT_EQ(c.materialReferenceIndex, 0);
        EXPECT_NEAR(c.baseLine, 17, 1e-4f);  // top 25, ascender 8
        // Corner heights come from the font size, not the glyph: 8 above the baseline and 2 below
        // it, so 15 to 25 for capital and small letters alike.
        ExpectNear(c.bottomLeft, {e.left, 15, 0});
        ExpectNear(c.topLeft, {e.left, 25, 0});
        ExpectNear(c.topRight, {e.right, 25, 0});
        ExpectNear(c.bottomRight, {e.right, 15, 0});
        EXPECT_EQ(c.color, e.color);
        // An invisible character has no quad of its own, and its vertexIndex would lead to the
        // quad of the next one.
        if (!e.visible) continue;
        const TextMeshInfo& mesh = info.meshInfo[0];
        for (int k = 0; k < 4; ++k) EXPECT_EQ(mesh.colors32[static_cast<size_t>(e.vertexIndex + k)], e.color);
        ExpectNear(mesh.vertices[static_cast<size_t>(e.vertexIndex)], c.bottomLeft);
        // Vertices run from the bottom-left to the top-left, top-right and bottom-right, so offset
        // 2 is the corner opposite the first.
        ExpectNear(mesh.vertices[static_cast<size_t>(e.vertexIndex + 2)], c.topRight);
    }
    EXPECT_TRUE(info.characterInfo[0].bold);
    EXPECT_FALSE(info.characterInfo[3].bold);
    // Five visible characters with four vertices make 20; the space is left out.
    EXPECT_EQ(info.meshInfo[0].vertexCount, 20);
    // UVs: the glyph's atlas cell, corners in the vertex order.
    Vector2 uvMin, uvMax;
    text->font()->GlyphUV('H', uvMin, uvMax);
    ExpectNear(info.meshInfo[0].uvs0[0], uvMin);
    ExpectNear(info.meshInfo[0].uvs0[2], uvMax);
    // The widths add up to 7 + 3 + 2.5 + 15 = 27.5, so the text ends at -72.5.
    ExpectNear(text->mesh().bounds.Min(), {-100, 15, 0});
    ExpectNear(text->mesh().bounds.Max(), {-72.5f, 25, 0});
}

TEST_F(TextTest, SpritesUseTheirOwnMaterialAndLinksAreFoundUnderAPoint) {
    auto* text = Label({400, 50});
    text->SetText("a<sprite=3>b <link=\"tos\">Terms</link>");
    text->ForceMeshUpdate();
    const TextInfo& info = text->textInfo();
    // The sprite counts as one character: a, sprite, b, space and the five letters of the link.
    ASSERT_EQ(info.characterCount, 9);
    EXPECT_EQ(info.characterInfo[1].elementType, TextElementType::Sprite);
    EXPECT_EQ(info.characterInfo[1].materialReferenceIndex, 1);
    // Vertex indices count within the mesh of the character's own material, so the sprite starts
    // again at 0.
    EXPECT_EQ(info.characterInfo[1].vertexIndex, 0);
    EXPECT_EQ(info.characterInfo[2].vertexIndex, 4) << "b follows a in the font's mesh";
    EXPECT_EQ(info.meshInfo.size(), 2u);
    EXPECT_EQ(info.meshInfo[1].vertexCount, 4);
    ASSERT_EQ(info.linkCount, 1);
    EXPECT_EQ(info.linkInfo[0].GetLinkID(), "tos");
    EXPECT_EQ(info.linkInfo[0].linkTextfirstCharacterIndex, 4);
    EXPECT_EQ(info.linkInfo[0].linkTextLength, 5);

    const TextCharacterInfo& e = info.characterInfo[5];
    Vector2 onE{(e.bottomLeft.x + e.topRight.x) / 2, (e.bottomLeft.y + e.topRight.y) / 2};
    EXPECT_EQ(text->FindIntersectingLink(onE), 0);
    const TextCharacterInfo& a = info.characterInfo[0];
    // This point lies on visible text outside the link, so -1 here does not just mean that the
    // point missed the text.
    EXPECT_EQ(text->FindIntersectingLink({a.bottomLeft.x + 1, a.baseLine + 1}), -1);
    EXPECT_EQ(text->GetParsedText(), "a*b Terms");
}

TEST_F(TextTest, UnknownTagsAndPlainTextStayText) {
    auto* text = Label({400, 50});
    text->SetText("<wave>x</wave> <b>y</b>");
    EXPECT_EQ(text->GetParsedText(), "<wave>x</wave> y");
    text->SetRichText(false);
    // Turning rich text off changes the parsed text without a new SetText, and known tags are then
    // kept as well.
    EXPECT_EQ(text->GetParsedText(), "<wave>x</wave> <b>y</b>");
}

TEST_F(TextTest, WordsWrapToTheWidthAndAutoSizeReadsBackTheFittedSize) {
    auto* text = Label({45, 100});
    text->SetText("aaa bbb ccc");
    text->ForceMeshUpdate();
    // "aaa bbb" is 32.5 wide, and another space and word would make it 50, more than the 45
    // available. The second line starts at index 8 because the space before it still counts as a
    // character.
    ASSERT_EQ(text->textInfo().lineCount, 2);
    EXPECT_EQ(text->textInfo().lineInfo[1].firstCharacterIndex, 8);
    EXPECT_NEAR(text->textInfo().characterInfo[8].bottomLeft.x, -22.5f, 1e-4f);
    EXPECT_NEAR(text->textInfo().characterInfo[8].baseLine, 50 - 8 - 2 - 2 - 8, 1e-4f);

    auto* fitted = Label({100, 20});
    fitted->SetText("Hello world");  // 4.85 ems wide: one line up to 20 points, then two lines
    fitted->SetEnableAutoSizing(true);
    fitted->SetFontSizeMin(5);
    fitted->SetFontSizeMax(40);
    fitted->ForceMeshUpdate();
    // At 20 points the text is 97 wide and one line is 20 high, so it just fills the height of the
    // box.
    EXPECT_FLOAT_EQ(fitted->fontSize(), 20);
    fitted->SetEnableAutoSizing(false);
    fitted->ForceMeshUpdate();
    EXPECT_FLOAT_EQ(fitted->fontSize(), 20) << "the chosen size stays after automatic sizing is off";
}

TEST_F(TextTest, EditedVerticesAreUploadedAndChangesAreReported) {
    auto* text = Label({200, 50});
    int changed = 0;
    // The callback refers to locals of this test, so it has to be removed by its token before they
    // go out of scope.
    auto token = Text::TextChanged().Add([&](Object* o) { changed += o == text ? 1 : 0; });
    text->SetText("ab");
    EXPECT_TRUE(text->havePropertiesChanged());
    text->ForceMeshUpdate();
    EXPECT_FALSE(text->havePropertiesChanged());
    EXPECT_EQ(changed, 1);

    // These arrays are the label's working copy. Editing them does not touch the uploaded mesh
    // until UpdateVertexData sends the parts named by its flags.
    TextMeshInfo& mesh = text->textInfo().meshInfo[0];
    for (auto& v : mesh.vertices) v.y += 10;
    mesh.colors32[0] = Color32(0, 0, 255, 255);
    EXPECT_NEAR(text->mesh().bounds.Max().y, 25, 1e-4f) << "not uploaded yet";
    text->UpdateVertexData(Text::Position | Text::Colors32);
    EXPECT_NEAR(text->mesh().bounds.Max().y, 35, 1e-4f);
    EXPECT_EQ(text->mesh().colors32[0], Color32(0, 0, 255, 255));

    // The next rebuild after a change starts from fresh geometry.
    text->SetColor(Color::Green());
    EXPECT_TRUE(text->havePropertiesChanged());
    // The label has no canvas above it and is rebuilt by this call all the same.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(text->mesh().bounds.Max().y, 25, 1e-4f);
    // One report for either rebuild, and none for the vertex upload in between.
    EXPECT_EQ(changed, 2);
    Text::TextChanged().Remove(token);
}

TEST_F(TextTest, LocalizeShowsTheTermThroughItsHooksAndLeavesEmptyTranslationsAlone) {
    Localization::Clear();
    Localization::SetTerm("TXT_BONUS", "Get {RL} rolls");
    Localization::SetTerm("TXT_EMPTY", "");
    int rolls = 5;
    auto* text = Label({200, 50});
    text->SetText("before");
    auto* localize = text->gameObject()->AddComponent<Localize>();
    // The hook edits the translation in place each time the term is applied and reads rolls at
    // that moment, so a new count shows after OnLocalize without setting the term again. The
    // search can restart from the beginning because digits never form another placeholder.
    localize->onLocalize.Add([&](std::string& translation) {
        if (translation.empty()) return;
        for (size_t at = translation.find("{RL}"); at != std::string::npos; at = translation.find("{RL}"))
            translation.replace(at, 4, std::to_string(rolls));
    });
    localize->SetTerm("TXT_BONUS");
    EXPECT_EQ(text->text(), "Get 5 rolls");
    rolls = 7;
    localize->OnLocalize();
    EXPECT_EQ(text->text(), "Get 7 rolls");

    text->gameObject()->SetActive(false);
    rolls = 9;
    localize->OnLocalize();
    EXPECT_EQ(text->text(), "Get 7 rolls") << "not forced: an inactive label is left";
    localize->OnLocalize(true);
    EXPECT_EQ(text->text(), "Get 9 rolls");
    text->gameObject()->SetActive(true);

    // A term with an empty translation and one that was never set are treated alike: the label
    // keeps its last text.
    for (const char* term : {"TXT_EMPTY", "TXT_MISSING"}) {
        localize->SetTerm(term);
        EXPECT_EQ(text->text(), "Get 9 rolls") << term;
    }
    Localization::Clear();
}

}  // namespace
