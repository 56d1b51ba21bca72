#pragma once
// Draws the interface over the world: every shown canvas in sort order, its widgets in
// hierarchy order, clipped to their rectangles; then the software cursor.
#include <string>
#include <vector>

#include "platform/core/math.h"
#include "platform/render/detail/gl_program.h"
#include "platform/render/detail/text.h"

namespace wy {
class SceneObject;
class World;
struct Rect;
}  // namespace wy

namespace wy::detail {

// One quad batch: solid fills, glyphs from the atlas and discs share one program.
class Quads {
 public:
  enum Mode { solid = 0, glyph = 1, disc = 2 };
  bool init(std::string& error);
  ~Quads();
  void begin(int width, int height);
  void add(float x0, float y0, float x1, float y1, Color c, Mode mode, float u0 = 0, float v0 = 0, float u1 = 0, float v1 = 0);
  // Pixels, origin bottom-left; an empty clip draws nothing.
  void clip(float x, float y, float w, float h);
  void no_clip();
  void flush();
  GLuint atlas = 0;

 private:
  Program program_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<float> data_;
  int width_ = 0, height_ = 0;
};

struct TextStyle {
  Color color;
  int size = 14;
  bool bold = false;
  bool strike = false;
  bool rich = false;
  int max_lines = 0;
  int h_align = 1;  // 0 left, 1 centre, 2 right
  int v_align = 1;  // 0 top, 1 middle, 2 bottom
};

class UiDraw {
 public:
  bool init(const std::string& font_file, std::string& error);
  void draw(World& w, int width, int height);
  int widgets_drawn() const { return widgets_; }
  int missing_glyphs() const { return missing_; }

 private:
  void draw_object(World& w, SceneObject& o, float alpha);
  // Cut to its rectangle, and to `outer` too when given.
  void draw_text(const std::string& text, const Rect& r, const TextStyle& style, const Rect* outer = nullptr);
  void draw_stand_ins(World& w, int width, int height);
  void draw_gui(World& w, int height);
  void draw_cursor(World& w);
  Quads quads_;
  Fonts fonts_;
  int widgets_ = 0;
  int missing_ = 0;
};

}  // namespace wy::detail
