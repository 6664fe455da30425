/*
 * Compares the order page with literal HTML, character by character, and then with the text a web
 * view shows of it. Build joins the item's name, the credentials and the claim instructions
 * between a fixed head and tail. Names and credentials are escaped completely, while the
 * instructions keep simple markup and lose what could run. IsWebAddress decides which addresses
 * may become links.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/ui/web_view.h"
#include "game/store/order_page_html.h"

namespace {

// Spaces and line breaks count: a change to the page's frame has to be made here too.
const std::string kHead =
    "<!DOCTYPE html><html>\n"
    "    <head><meta name=\"viewport\" content=\"width=device-width, initial-scale=1.0, maximum-scale=1.0\"></head>\n"
    "    <body>";
const std::string kTail = "</body>\n    </html>";

RewardData Item(const std::string& name) {
    RewardData item;
    item.rewardName = name;
    return item;
}

TEST(OrderPage, ShowsTheNameTheCredentialsAndTheInstructions) {
    Order order;
    order.credentials = {{"Card number", "4111 2222"}, {"Redemption URL", "https://gift.test/r/1"}};
    order.claimInstructions = "<p>Enter the number at checkout.</p>";
    // A credential named as a redemption URL becomes a link with its name as the text; the others
    // show the name in bold, three spaces and the value.
    EXPECT_EQ(OrderPageHtml::Build(order, Item("Book Store $10")),
              kHead + "<b>Book Store $10</b>\n<p><b>Card number</b>   4111 2222\n" +
                  "<a href=\"https://gift.test/r/1\"><b>Redemption URL</b></a>\n</p>" +
                  "<p>Enter the number at checkout.</p>" + kTail);
}

TEST(OrderPage, AnOrderWithoutCredentialsHasAnEmptyParagraph) {
    Order order;
    EXPECT_EQ(OrderPageHtml::Build(order, Item("Card")), kHead + "<b>Card</b>\n<p></p>" + kTail);
    order.rewardName = "Own name";
    EXPECT_EQ(OrderPageHtml::Build(order, std::nullopt), kHead + "<b>Own name</b>\n<p></p>" + kTail)
        << "without its catalogue item the page takes the order's name";
}

TEST(OrderPage, EscapesEveryServerTextAndLinksOnlyToWebAddresses) {
    Order order;
    // The first pair has markup in both name and value. The second has the right name for a link
    // but no web address, so it stays plain text. The third shows that the name need only contain
    // "Redemption URL", and that quotes and ampersands in the address are escaped inside the href.
    order.credentials = {{"<img src=x onerror=alert(1)>", "\"><script>steal()</script>"},
                         {"Redemption URL", "javascript:alert(1)"},
                         {"Your Redemption URL here", "https://ok.test/a?b=\"c\"&d"}};
    order.claimInstructions =
        "<p onclick=\"x()\">Go <a href=\"javascript:x()\">here</a> or <a href='https://ok.test'>there</a></p>"
        "<script>run()</script><iframe src=\"https://evil.test\"></iframe><b>done</b>";
    const std::string page = OrderPageHtml::Build(order, Item("Tom & <Jerry>"));
    // In the instructions the onclick is dropped, the javascript link keeps its tag without an
    // address, and single quotes become double ones. The script goes together with its content,
    // whereas the iframe stays as visible text.
    EXPECT_EQ(page,
              kHead + "<b>Tom &amp; &lt;Jerry&gt;</b>\n<p>" +
                  "<b>&lt;img src=x onerror=alert(1)&gt;</b>   &quot;&gt;&lt;script&gt;steal()&lt;/script&gt;\n" +
                  "<b>Redemption URL</b>   javascript:alert(1)\n" +
                  "<a href=\"https://ok.test/a?b=&quot;c&quot;&amp;d\"><b>Your Redemption URL here</b></a>\n</p>" +
                  "<p>Go <a>here</a> or <a href=\"https://ok.test\">there</a></p>" +
                  "&lt;iframe src=&quot;https://evil.test&quot;&gt;&lt;/iframe&gt;<b>done</b>" + kTail);
    // What the desktop's view shows of it: the texts, never a script.
    const std::string shown = engine::WebView::PageText(page);
    EXPECT_EQ(shown.find("run()"), std::string::npos) << shown;
    EXPECT_NE(shown.find("<img src=x onerror=alert(1)> \"><script>steal()</script>"), std::string::npos)
        << "a credential reads as the server wrote it: " << shown;
}

TEST(OrderPage, WebAddressesAreHttpOrHttpsWithAHost) {
    // The scheme may be in capitals, but a host must follow it, and a space or line break anywhere
    // rules the address out.
    const std::pair<const char*, bool> cases[] = {
        {"https://gift.test/r", true}, {"HTTP://gift.test", true},   {"http://", false},
        {"https:///path", false},      {"ftp://gift.test", false},   {"javascript:alert(1)", false},
        {"https://a.test/ b", false},  {"https://a.test/\n", false}, {"data:text/html,x", false}};
    for (const auto& [address, web] : cases) EXPECT_EQ(OrderPageHtml::IsWebAddress(address), web) << address;
}

}  // namespace
