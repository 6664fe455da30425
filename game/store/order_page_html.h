#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "game/store/reward_order_records.h"

// The page of a claimed gift card: its name, its credentials and the server's claim instructions.
// Every text of the server goes in escaped; a "Redemption URL" entry becomes a link only for an
// http or https address; the instructions keep only plain formatting (paragraphs, breaks, bold,
// italics, lists and http/https links), so nothing on the page can run.
namespace OrderPageHtml {

std::string Build(const Order& order, const std::optional<RewardData>& item);

// The text as it reads in HTML, in an element or an attribute in double quotes.
std::string Escape(std::string_view text);
// An http or https address without spaces or control characters.
bool IsWebAddress(std::string_view address);
// Server HTML reduced to the formatting above; every other tag and its attributes show as text,
// script and style elements go with their contents.
std::string SafeInstructions(std::string_view html);

}  // namespace OrderPageHtml
