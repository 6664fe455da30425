#pragma once
#include <string>
#include <string_view>

// Placeholders such as "{RL}" filled into a translation about to be shown in rich text. What is
// put in may come from the server or a player (a tourney's name, a player's name), so it is
// escaped: it shows as it reads and never opens a tag.
namespace TextPlaceholders {

// The text as rich text shows it literally: every "<" is wrapped so it cannot start a tag.
std::string EscapeRichText(std::string_view text);

// Replaces every occurrence of the placeholder with the escaped value; text put in is not searched
// again. An empty placeholder changes nothing.
void Fill(std::string& text, std::string_view placeholder, std::string_view value);

}  // namespace TextPlaceholders
