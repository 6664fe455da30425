/*
 * Checks how a web view turns HTML into plain text, shows that text, writes the page to a file and
 * agrees to close. The conversion is a static call tested with a table of inputs, without a scene.
 * The other tests make a view on an 800 by 600 box, act on it, and read the result from a
 * snapshot, the file system or a reference to the view. The file test changes global settings and
 * resets them at its end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/core/settings.h"
#include "engine/data/file_io.h"
#include "engine/frontend/ui_snapshot.h"
#include "engine/ui/text.h"
#include "engine/ui/web_view.h"
#include "tests/engine/ui/ui_test_support.h"

using namespace engine;
using namespace ui_test;

namespace {

TEST(WebViewText, IsThePageAsAPlayerReadsItWithNothingRun) {
    struct Case {
        const char* name;
        const char* html;
        const char* text;
    };
    const Case cases[] = {
        // A line feed of the source and a paragraph after it leave one blank line.
        {"paragraphsAndBreaks", "<body><b>Card</b>\n<p>A<br>B</p></body>", "Card\n\nA\nB"},
        {"paragraphAfterText", "<b>Card</b><p>A</p>", "Card\nA"},
        {"entities", "Fish &amp; chips &lt;3 &#233;t&#xE9; &bogus; & more", "Fish & chips <3 \xC3\xA9t\xC3\xA9 &bogus; & more"},
        {"linkWithItsAddress", "<a href=\"https://x.test/r?a=1&amp;b=2\"><b>Redeem</b></a>",
         "Redeem (https://x.test/r?a=1&b=2)"},
        {"scriptAndStyleDropped", "a<script>alert('x')</script>b<STYLE>p{}</STYLE>c", "abc"},
        {"unfinishedScriptDropsTheRest", "a<script>alert(1)", "a"},
        {"commentDropped", "a<!-- hidden -->b", "ab"},
        {"unfinishedTag", "a<b", "a"},
        {"whiteSpaceCollapsed", "  a \t  b\n\n\n\nc  ", "a b\n\nc"},
    };
    for (const auto& c : cases) EXPECT_EQ(WebView::PageText(c.html), c.text) << c.name;
}

class WebViewTest : public UITest {
protected:
    WebView* MakeView() {
        auto* rect = Box("Page", canvasObject, {800, 600}, {0, 0});
        return rect->gameObject()->AddComponent<WebView>();
    }
};

TEST_F(WebViewTest, ShowsThePageAsTextOnItsRectangleOnceVisible) {
    auto* view = MakeView();
    view->LoadHTML("<b>Card</b><p><b>PIN</b>   1234</p>");
    EXPECT_EQ(view->pageText(), "Card\nPIN 1234");
    Frame();
    auto before = UISnapshot::Take(app).Render();
    EXPECT_EQ(before.find("PIN 1234"), std::string::npos) << "hidden until shown";
    view->SetVisibility(true, false, 0.4f);
    Frame();
    EXPECT_NE(UISnapshot::Take(app).Render().find("PIN 1234"), std::string::npos);
    // The page's characters are shown, never read as the label's markup.
    std::vector<Text*> labels;
    view->gameObject()->GetComponentsInChildren(labels, true);
    ASSERT_EQ(labels.size(), 1u);
    EXPECT_FALSE(labels[0]->richText());
}

TEST_F(WebViewTest, WritesThePageToTheNamedFileForItsOwnerOnly) {
    // The process id in the name keeps test processes that run at the same time from sharing one
    // file.
    const auto file = std::filesystem::temp_directory_path() / ("varnels-webview-" + std::to_string(::getpid()));
    Settings::Reset({{"webViewFile", file.string()}});
    MakeView()->LoadHTML("<p>secret</p>");
    auto text = ReadTextFile(file);
    ASSERT_TRUE(text);
    EXPECT_EQ(*text, "<p>secret</p>");
    struct stat info {};
    ASSERT_EQ(::stat(file.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds. What is left, 0600, is read and
    // write for the owner and nothing for group or others.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    std::filesystem::remove(file);
    Settings::Reset({});
}

TEST_F(WebViewTest, GoesOnTheBackGestureOnlyWhenItsOwnerAllows) {
    auto* view = MakeView();
    // Once the view closes, the raw pointer dangles, so the outcome is read through this Ref,
    // which turns false when its object is gone.
    Ref<WebView> handle(view);
    bool allow = false;
    // Captured by reference, so the one callback answers no to the first request and yes to the
    // second.
    view->onCloseRequested = [&allow] { return allow; };
    view->RequestClose();
    Frame();
    EXPECT_TRUE(handle);
    allow = true;
    handle->RequestClose();
    Frame();
    EXPECT_FALSE(handle);
}

}  // namespace
