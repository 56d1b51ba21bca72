/*
 * Rasterizes characters on demand into one shared texture and remembers where each one went, keyed
 * by character, size and boldness. open() must succeed before glyph() is used, and both need a
 * current GL context. The atlas is filled in rows from left to right; when it runs out, the whole
 * cache is dropped and filling starts again. The UTF-8 decoder supplies the characters to look up.
 */
#include "platform/render/detail/text.h"

#include <algorithm>
#include <filesystem>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <vector>

namespace wy::detail {
namespace {
constexpr int kAtlas = 1024;
}

struct Fonts::Impl {
  FT_Library lib = nullptr;
  FT_Face regular = nullptr;
  FT_Face bold = nullptr;
  // Faces go before the library, because closing the library would free them as well.
  ~Impl() {
    if (bold) FT_Done_Face(bold);
    if (regular) FT_Done_Face(regular);
    if (lib) FT_Done_FreeType(lib);
  }
};

Fonts::Fonts() : impl_(std::make_unique<Impl>()) {}

Fonts::~Fonts() {
  if (texture_) glDeleteTextures(1, &texture_);
}

bool Fonts::open(const std::string& regular_file, std::string& error) {
  if (FT_Init_FreeType(&impl_->lib) != 0) {
    error = "the font library does not start";
    return false;
  }
  if (FT_New_Face(impl_->lib, regular_file.c_str(), 0, &impl_->regular) != 0) {
    error = "cannot open the font " + regular_file + " (install fonts-dejavu-core)";
    return false;
  }
  // "DejaVuSans.ttf" -> "DejaVuSans-Bold.ttf"; without it bold is drawn regular.
  std::filesystem::path p(regular_file);
  const auto bold = p.parent_path() / (p.stem().string() + "-Bold" + p.extension().string());
  if (FT_New_Face(impl_->lib, bold.string().c_str(), 0, &impl_->bold) != 0) impl_->bold = nullptr;
  glGenTextures(1, &texture_);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Starting from zero keeps the gaps between glyphs blank, since linear filtering can read texels
  // next to a glyph.
  std::vector<unsigned char> zero(static_cast<size_t>(kAtlas) * kAtlas, 0);
  // Rows are one byte per pixel with no padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, kAtlas, kAtlas, 0, GL_RED, GL_UNSIGNED_BYTE, zero.data());
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  return true;
}

// The returned reference lasts until a later call wipes the cache. Sizes are clamped before the
// key is made, so 300 shares the entry of 256.
const Glyph& Fonts::glyph(char32_t c, int size, bool bold) {
  size = std::clamp(size, 1, 256);
  auto key = std::make_tuple(c, size, bold);
  if (auto it = cache_.find(key); it != cache_.end()) return it->second;
  FT_Face face = bold && impl_->bold ? impl_->bold : impl_->regular;
  Glyph g;
  FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
  const FT_UInt index = FT_Get_Char_Index(face, c);
  // Index 0 is the font's own placeholder shape, which is still drawn.
  g.missing = index == 0 && c != U' ';
  if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) == 0) {
    const FT_Bitmap& bm = face->glyph->bitmap;
    g.width = static_cast<int>(bm.width);
    g.height = static_cast<int>(bm.rows);
    g.left = face->glyph->bitmap_left;
    g.top = face->glyph->bitmap_top;
    // FreeType advances are in 1/64 pixel: 640 means 10 pixels.
    g.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    // A glyph 30 wide at pen 1000 needs 1031 of 1024 pixels, so it opens a new row below the
    // tallest glyph of this one. This comes before the height check, as it moves pen_y_.
    if (pen_x_ + g.width + 1 > kAtlas) {
      pen_x_ = 1;
      pen_y_ += row_h_ + 1;
      row_h_ = 0;
    }
    if (pen_y_ + g.height + 1 > kAtlas) {
      // Full: start over; the callers lay text out again each frame.
      cache_.clear();
      pen_x_ = pen_y_ = 1;
      row_h_ = 0;
      ++generation_;
    }
    // A space has no pixels but keeps its advance.
    if (g.width > 0 && g.height > 0 && g.width < kAtlas && g.height < kAtlas) {
      // The bitmap's pitch may differ from its width, so rows are packed tightly before upload.
      std::vector<unsigned char> rows(static_cast<size_t>(g.width) * static_cast<size_t>(g.height));
      for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
          rows[static_cast<size_t>(y * g.width + x)] = bm.buffer[y * bm.pitch + x];
      glBindTexture(GL_TEXTURE_2D, texture_);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
      glTexSubImage2D(GL_TEXTURE_2D, 0, pen_x_, pen_y_, g.width, g.height, GL_RED, GL_UNSIGNED_BYTE, rows.data());
      g.u0 = static_cast<float>(pen_x_) / kAtlas;
      g.v0 = static_cast<float>(pen_y_) / kAtlas;
      g.u1 = static_cast<float>(pen_x_ + g.width) / kAtlas;
      g.v1 = static_cast<float>(pen_y_ + g.height) / kAtlas;
      pen_x_ += g.width + 1;
      row_h_ = std::max(row_h_, g.height);
    }
  }
  // A glyph that failed to load is cached as well, with zero advance, and is not tried again until
  // the next wipe.
  return cache_.emplace(key, g).first->second;
}

float Fonts::width_of(std::u32string_view text, int size, bool bold) {
  float w = 0;
  for (char32_t c : text) w += glyph(c, size, bold).advance;
  return w;
}

std::u32string utf8_decode(std::string_view s) {
  std::u32string out;
  for (size_t i = 0; i < s.size();) {
    const auto b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 0;
    if (len == 0 || i + static_cast<size_t>(len) > s.size()) {
      // A bad lead byte or a cut-off sequence costs one byte, so decoding picks up again at the
      // next character.
      out.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The mask keeps the payload bits of the lead byte: E2 82 AC has length 3, so E2 & 0F = 2, and
    // two shifts by 6 give U+20AC.
    char32_t c = len == 1 ? b : b & (0x7F >> len);
    bool ok = true;
    for (int k = 1; k < len; ++k) {
      const auto cb = static_cast<unsigned char>(s[i + static_cast<size_t>(k)]);
      if ((cb >> 6) != 2) ok = false;
      c = (c << 6) | (cb & 0x3F);
    }
    out.push_back(ok ? c : U'\uFFFD');
    i += ok ? static_cast<size_t>(len) : 1;
  }
  return out;
}

}  // namespace wy::detail
