#pragma once
// Glyphs through FreeType into one alpha atlas, laid out along a baseline.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/render/detail/gl.h"

namespace wy::detail {

struct Glyph {
  float u0 = 0, v0 = 0, u1 = 0, v1 = 0;  // in the atlas
  int width = 0, height = 0;             // pixels
  int left = 0, top = 0;                 // bearing from the pen
  float advance = 0;
  bool missing = false;                  // the font has no such character
};

class Fonts {
 public:
  Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;
  ~Fonts();
  // The regular face, and the bold one next to it when there is one.
  bool open(const std::string& regular_file, std::string& error);
  const Glyph& glyph(char32_t c, int pixel_size, bool bold);
  float line_height(int pixel_size) const { return static_cast<float>(pixel_size) * 1.2f; }
  float ascent(int pixel_size) const { return static_cast<float>(pixel_size) * 0.93f; }
  float width_of(std::u32string_view text, int pixel_size, bool bold);
  GLuint texture() const { return texture_; }
  // Rises when the atlas was wiped to make room: cached coordinates are stale after it.
  uint64_t generation() const { return generation_; }

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
  GLuint texture_ = 0;
  uint64_t generation_ = 0;
  std::map<std::tuple<char32_t, int, bool>, Glyph> cache_;
  int pen_x_ = 1, pen_y_ = 1, row_h_ = 0;
};

std::u32string utf8_decode(std::string_view s);

}  // namespace wy::detail
