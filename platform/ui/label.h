#pragma once
// Text labels: plain (text, colour, font size) and rich (markup, 8-bit colour, font size,
// font style, maximum visible lines).
#include <string>
#include <vector>

#include "platform/ui/graphic.h"

namespace wy {

class Label : public Graphic {
  WY_COMPONENT(Label)
 public:
  static void describe(TypeBuilder<Label>& t);
  Label() { raycastTarget = false; }
  std::string text;
  int fontSize = 14;
};

// Font styles of a rich label; they combine as bits.
enum FontStyle : int {
  font_normal = 0,
  font_bold = 1 << 0,
  font_italic = 1 << 1,
  font_underline = 1 << 2,
  font_lower_case = 1 << 3,
  font_upper_case = 1 << 4,
  font_small_caps = 1 << 5,
  font_strikethrough = 1 << 6,
};

class RichLabel : public Graphic {
  WY_COMPONENT(RichLabel)
 public:
  static void describe(TypeBuilder<RichLabel>& t);
  RichLabel() { raycastTarget = false; }

  std::string text;        // with markup, kept as written
  float fontSize = 36;
  int fontStyle = font_normal;
  int maxVisibleLines = 0;  // 0: no limit

  Color32 color32() const { return to_color32(color); }
  void set_color32(Color32 c) { color = to_color(c); }
  bool has_style(FontStyle s) const { return (fontStyle & s) != 0; }
  // Replaces every other style.
  void set_style(int styles) { fontStyle = styles; }

  // The lines shown: the text split at line breaks, cut to maxVisibleLines.
  std::vector<std::string> visible_lines() const;
  // What a reader sees: markup removed, entities decoded.
  std::string plain_text() const;
};

}  // namespace wy
