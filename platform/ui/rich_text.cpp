/*
 * Escapes plain text for rich labels and reduces markup to the characters a reader sees. The two
 * are inverses: escaping a string and then taking its plain text gives the string back. Both make
 * one pass from left to right and never rescan what they have written.
 */
#include "platform/ui/rich_text.h"

#include <array>
#include <cctype>

namespace wy {
namespace {

bool is_hex(std::string_view s) {
  for (char c : s)
    if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

bool is_digits(std::string_view s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!std::isdigit(static_cast<unsigned char>(c))) return false;
  return true;
}

// The body of a tag between '<' and '>' that the label interprets.
bool known_tag(std::string_view body) {
  // Dropping the slash lets closing tags share the checks below, which is also why a bare "color"
  // or "size" is accepted.
  if (!body.empty() && body.front() == '/') body.remove_prefix(1);
  for (std::string_view simple : {"b", "i", "u", "s", "color", "size"})
    if (body == simple) return true;
  if (body.starts_with("color=#")) {
    std::string_view hex = body.substr(7);
    // Six digits are RGB and eight add alpha; any other length makes the tag show as written.
    return (hex.size() == 6 || hex.size() == 8) && is_hex(hex);
  }
  if (body.starts_with("size=")) return is_digits(body.substr(5));
  return false;
}

struct Entity {
  std::string_view code;
  char ch;
};
constexpr std::array kEntities = {Entity{"&lt;", '<'}, Entity{"&gt;", '>'}, Entity{"&amp;", '&'}};

}  // namespace

std::string escape_rich_text(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '&': out += "&amp;"; break;
      default: out += c;
    }
  }
  return out;
}

std::string rich_text_plain(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    if (s[i] == '<') {
      size_t close = s.find('>', i + 1);
      // When the tag is unknown or unclosed, only the '<' is copied and scanning resumes right
      // after it. In "1 < 2 <b>x</b>" the first '<' therefore stays while the later tags are still
      // removed.
      if (close != std::string_view::npos && known_tag(s.substr(i + 1, close - i - 1))) {
        i = close + 1;
        continue;
      }
    } else if (s[i] == '&') {
      bool matched = false;
      for (const Entity& e : kEntities)
        if (s.substr(i).starts_with(e.code)) {
          out += e.ch;
          // Skipping the whole entity keeps its output from being decoded twice: "&amp;lt;"
          // becomes "&lt;", not '<'.
          i += e.code.size();
          matched = true;
          break;
        }
      if (matched) continue;
    }
    out += s[i++];
  }
  return out;
}

}  // namespace wy
