/*
 * Checks substitution by what a label finally shows: Fill edits a translation in place, the result
 * goes into a rich-text label, and the label's parsed text is compared, so a value that looks like
 * a tag must come out as literal characters.
 */
#include "game/ui/text/text_placeholders.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/app.h"
#include "engine/ui/text.h"

namespace {

TEST(TextPlaceholdersTest, FillsEveryPlaceholderWithTheValueAsItReads) {
    struct Case {
        const char* translation;
        const char* placeholder;
        const char* value;
        const char* shown;  // what the rich-text label shows
    };
    // A value with its own closing noparse tag must still read literally, so plain wrapping in
    // noparse would fail that row. An empty placeholder leaves the text as it was.
    const Case cases[] = {
        {"{RL} rolls, {RL} more", "{RL}", "40", "40 rolls, 40 more"},
        {"no placeholder here", "{RL}", "40", "no placeholder here"},
        {"{NAME} ended", "{NAME}", "<b>Cup</b>", "<b>Cup</b> ended"},
        {"{NAME}", "{NAME}", "</noparse><i>x", "</noparse><i>x"},
        {"{NAME}!", "{NAME}", "{NAME}", "{NAME}!"},  // what was put in is not searched again
        {"{X}", "", "40", "{X}"},
    };
    engine::App app;
    auto* label = engine::GameObject::Create("label")->AddComponent<engine::Text>();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.translation);
        std::string text = c.translation;
        TextPlaceholders::Fill(text, c.placeholder, c.value);
        label->SetText(text);
        EXPECT_EQ(label->GetParsedText(), c.shown);
    }
}

TEST(TextPlaceholdersTest, EscapedTextOpensNoTag) {
    engine::App app;
    auto* label = engine::GameObject::Create("label")->AddComponent<engine::Text>();
    // Only the outer bold pair acts as markup and drops out of the parsed text.
    label->SetText("<b>" + TextPlaceholders::EscapeRichText("a<b>c</b>") + "</b>");
    EXPECT_EQ(label->GetParsedText(), "a<b>c</b>");
}

}  // namespace
