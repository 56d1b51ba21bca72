#pragma once
// The markup of rich text labels: <b>, <i>, <u>, <s>, <color=#RRGGBB[AA]>, <size=N> and their
// closing tags; "&lt;", "&gt;" and "&amp;" stand for the characters themselves. Anything else
// in angle brackets shows as written.
#include <string>
#include <string_view>

namespace wy {

// Text from outside (chat lines, nicknames) made to show literally in a rich label.
std::string escape_rich_text(std::string_view text);
// The characters a rich label shows: known tags removed, entities decoded.
std::string rich_text_plain(std::string_view markup);

}  // namespace wy
