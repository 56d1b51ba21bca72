#pragma once
// What one pass of the immediate interface drew, as plain values: the record a renderer draws
// from and tests read. Rectangles are interface pixels from the top-left corner, already
// moved by their layout area and scroll view; `clip` is the visible part of the screen the
// command was drawn under (a scroll view's inside), so what lies outside it is not shown and
// not pressable. A rotated command turns by `rotation` degrees (clockwise on screen) about
// `pivot`; the rectangle is the unrotated one.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/core/reflection.h"
#include "platform/ui/gui_event.h"

namespace wy {

struct GuiRect {
  float x = 0, y = 0, w = 0, h = 0;
  bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
  GuiRect moved(Vec2 by) const { return {x + by.x, y + by.y, w, h}; }
  GuiRect intersect(const GuiRect& o) const;
  bool operator==(const GuiRect&) const = default;
};

// Where a style puts its text inside the control.
enum class GuiAlign {
  UpperLeft, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight
};
std::span<const char* const> wy_enum_names(GuiAlign);

// A text style. The skin's own styles ("box", "button", "label", "toggle") are shared by every
// control that draws with them, so a change made through one reaches every later control and
// pass; custom styles are records in scene data.
struct GuiStyle {
  WY_RECORD(GuiStyle)
  static void describe(RecordBuilder<GuiStyle>& r);

  std::string name;
  GuiAlign alignment = GuiAlign::UpperLeft;
  int font_size = 14;
  bool bold = false;
  Color text_color{1, 1, 1, 1};
  std::string background;  // the image drawn behind the text; empty draws none
};

// A control's content: text, image and the tooltip it shows while the pointer is on it.
struct GuiContent {
  std::string text;
  std::string image;
  std::string tooltip;
  GuiContent() = default;
  GuiContent(std::string t) : text(std::move(t)) {}  // NOLINT: text is the usual content
  GuiContent(const char* t) : text(t) {}             // NOLINT
  static GuiContent picture(std::string img) { GuiContent c; c.image = std::move(img); return c; }
};

enum class GuiKind { Box, Label, Button, Toggle, GridCell, Texture, ScrollView, ScrollBar };
std::span<const char* const> wy_enum_names(GuiKind);
const char* to_string(GuiKind k);

struct GuiDrawCommand {
  GuiKind kind = GuiKind::Box;
  GuiRect rect;
  GuiRect clip;
  std::string text, image, tooltip;
  std::string style;  // the style's name
  GuiAlign alignment = GuiAlign::UpperLeft;
  int font_size = 14;
  bool bold = false;
  Color text_color{1, 1, 1, 1};
  Color background{1, 1, 1, 1};  // tint of the control's background
  Color content{1, 1, 1, 1};     // tint of its text and image
  float rotation = 0;            // degrees
  Vec2 pivot{};
  bool takes_press = false;  // buttons, toggles, grid cells, scroll views and their bars
  bool on = false;           // a toggle's value, a grid cell's selection
};

struct GuiPassRecord {
  GuiEvent::Type event = GuiEvent::Type::repaint;
  uint64_t frame = 0;
  int width = 0, height = 0;  // screen size of the pass
  std::vector<GuiDrawCommand> commands;
};

}  // namespace wy
