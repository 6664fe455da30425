/*
 * Checks what a tap on a link may open, how one text mirrors another, and how the legal and help
 * addresses are resolved. The fixture empties the record of opened addresses, loads a bare scene
 * and builds a canvas, so a test has only to add its texts. A link test lays a text out, turns a
 * character's box into a screen position, hands the HyperlinkOpener a click there and then reads
 * WebLinks::Opened. That record, the settings and the localization table are static state shared
 * between tests, so they are reset around the tests that use them.
 */
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "engine/core/app.h"
#include "engine/core/localization.h"
#include "engine/core/settings.h"
#include "engine/input/pointer_event_data.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/ui/copy_text.h"
#include "game/ui/hyperlink_opener.h"
#include "game/ui/web_links.h"

namespace {

// A text on a canvas, its rectangle 1000 x 100 at the screen's bottom-left.
class TextLinksTest : public ::testing::Test {
protected:
    void SetUp() override {
        WebLinks::ForgetOpened();
        app.RegisterScene("links", [] {});
        app.LoadSceneNow("links");
        canvas = engine::GameObject::Create("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::Canvas>();
    }
    engine::Text* AddText(const std::string& name, const std::string& content) {
        auto* go = engine::GameObject::Create(name, canvas);
        // A size of 1000 x 100 about the point (500, 50) spans 0 to 1000 across and 0 to 100 up,
        // so a test can pick a screen position such as (990, 95) by hand.
        go->AddComponent<engine::RectTransform>()->SetPlacement({0, 0}, {0, 0}, {1000, 100}, {500, 50});
        auto* text = go->AddComponent<engine::Text>();
        text->SetText(content);
        text->SetFontSize(40);
        // No frame is run before the click, so the layout has to be built here: ClickLink reads
        // linkInfo and characterInfo straight away.
        text->ForceMeshUpdate();
        return text;
    }
    // Clicks the middle of the first character of the link.
    void ClickLink(engine::Text& text, int link) {
        // at() throws when the layout lacks the link or the character, so unparsed markup fails
        // the test instead of reading out of bounds.
        const auto& info = text.textInfo().linkInfo.at(static_cast<size_t>(link));
        const auto& ch = text.textInfo().characterInfo.at(static_cast<size_t>(info.linkTextfirstCharacterIndex));
        engine::Vector3 local{(ch.bottomLeft.x + ch.topRight.x) / 2, (ch.bottomLeft.y + ch.topRight.y) / 2, 0};
        // The corners are in the text's own space while a pointer event carries a screen position.
        // Corners (80, 20) and (100, 60) give the middle (90, 40), which is then transformed.
        engine::Vector3 screen = text.rectTransform()->TransformPoint(local);
        engine::PointerEventData click;
        click.position = {screen.x, screen.y};
        text.gameObject()->GetComponent<HyperlinkOpener>()->OnPointerClick(click);
    }
    engine::App app;
    engine::GameObject* canvas = nullptr;
};

struct LinkCase {
    const char* name;
    const char* address;
    bool opened;
};

void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }

class Hyperlinks : public TextLinksTest, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(Hyperlinks, OnlyWebAndMailAddressesAreOpened) {
    auto* text = AddText("Legal", std::string("Read <link=\"") + GetParam().address + "\">the terms</link> now");
    text->gameObject()->AddComponent<HyperlinkOpener>();
    // Needed before the click: the refused cases expect an empty record, which a text without a
    // link would give as well.
    ASSERT_EQ(text->textInfo().linkInfo.size(), 1u);
    ClickLink(*text, 0);
    if (GetParam().opened)
        EXPECT_EQ(WebLinks::Opened(), std::vector<std::string>{GetParam().address});
    else
        EXPECT_TRUE(WebLinks::Opened().empty());
}

// The names become part of the test names, so they must differ from one another and hold just
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(, Hyperlinks,
                         ::testing::Values(LinkCase{"https", "https://legal.test/terms", true},
                                           LinkCase{"http", "http://legal.test/terms", true},
                                           LinkCase{"mail", "mailto:help@legal.test", true},
                                           LinkCase{"upperCaseScheme", "HTTPS://legal.test/", true},
                                           LinkCase{"file", "file:///etc/passwd", false},
                                           LinkCase{"script", "javascript:alert(1)", false},
                                           LinkCase{"appScheme", "market://details?id=x", false},
                                           LinkCase{"placeholder", "{TOS}", false},
                                           LinkCase{"noHost", "https://", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TextLinksTest, AClickBesideTheLinksOpensNothing) {
    auto* text = AddText("Legal", "Read <link=\"https://legal.test/\">the terms</link> now");
    text->gameObject()->AddComponent<HyperlinkOpener>();
    engine::PointerEventData click;
    // Inside the text's rectangle but at its far top right corner, well past the short line, so
    // the opener gets a click that lies on no link.
    click.position = {990, 95};
    text->gameObject()->GetComponent<HyperlinkOpener>()->OnPointerClick(click);
    EXPECT_TRUE(WebLinks::Opened().empty());
}

TEST_F(TextLinksTest, ACopyFollowsItsSourceWhileShown) {
    auto* source = AddText("Source", "12");
    auto* copyText = AddText("Copy", "");
    auto* copy = copyText->gameObject()->AddComponent<CopyText>();
    // The copy is switched off while its source is set, so that the next activation is the first
    // one that has something to copy.
    copy->gameObject()->SetActive(false);
    copy->copyFrom = source;
    copy->gameObject()->SetActive(true);
    EXPECT_EQ(copyText->text(), "12") << "copied once when shown";

    source->SetText("345");
    // No frame runs before the checks, so the copy has to take the new text and rebuild within
    // these two calls.
    source->ForceMeshUpdate();
    EXPECT_EQ(copyText->text(), "345");
    EXPECT_FALSE(copyText->havePropertiesChanged()) << "its geometry is rebuilt at once";

    copy->gameObject()->SetActive(false);
    source->SetText("6");
    source->ForceMeshUpdate();
    EXPECT_EQ(copyText->text(), "345") << "hidden, it no longer follows";
}

// The legal and help pages named from "/" on, in the table or the settings, are pages of the server
// in use; a full address is kept as it is.
TEST(WebLinksPages, AnAddressFromTheRootIsOnTheServerInUse) {
    // The server address ends in a slash and the paths begin with one; the expected result has a
    // single slash where they meet.
    engine::Settings::Reset({{"serverAddress", "http://127.0.0.1:41234/"},
                             {"privacyPolicyUrl", "/legal/privacy"},
                             {"helpCentreUrl", "https://help.example/"}});
    engine::Localization::SetTerm("TXT_TERMS_OF_SERVICE", "/legal/terms");
    EXPECT_EQ(WebLinks::TermsOfService(), "http://127.0.0.1:41234/legal/terms");
    EXPECT_EQ(WebLinks::PrivacyPolicy(), "http://127.0.0.1:41234/legal/privacy") << "the setting, where the table has none";
    EXPECT_EQ(WebLinks::HelpCentre(), "https://help.example/");
    // Both tables outlive the test, so they are emptied for the tests that run after it.
    engine::Localization::Clear();
    engine::Settings::Reset({});
}

}  // namespace
