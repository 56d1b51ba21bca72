#include "platform/net/nickname.h"

#include <cstdint>

namespace wy::net {
namespace {

// The length of the UTF-8 sequence at `s[i]` and its code point; 0 for a malformed one.
size_t decode(std::string_view s, size_t i, char32_t& cp) {
  const auto b = [&](size_t k) { return static_cast<uint8_t>(s[k]); };
  const uint8_t lead = b(i);
  size_t n = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
  if (n == 0 || i + n > s.size()) return 0;
  cp = n == 1 ? lead : n == 2 ? (lead & 0x1F) : n == 3 ? (lead & 0x0F) : (lead & 0x07);
  for (size_t k = 1; k < n; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return 0;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  static constexpr char32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
  if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;  // overlong, surrogate
  return n;
}

bool dropped(char32_t cp) {
  return cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) ||  // C0, DEL, C1
         cp == 0x2028 || cp == 0x2029 ||              // line and paragraph separators
         cp == 0x061C || cp == 0x200E || cp == 0x200F || (cp >= 0x202A && cp <= 0x202E) ||
         (cp >= 0x2066 && cp <= 0x2069);              // bidirectional marks, embeddings, isolates
}

}  // namespace

std::string clean_nickname(std::string_view name, size_t max_chars) {
  std::string out;
  size_t chars = 0;
  for (size_t i = 0; i < name.size() && chars < max_chars;) {
    char32_t cp = 0;
    const size_t n = decode(name, i, cp);
    if (n == 0) {
      ++i;
      continue;
    }
    if (!dropped(cp)) {
      out.append(name.substr(i, n));
      ++chars;
    }
    i += n;
  }
  return out;
}

}  // namespace wy::net
