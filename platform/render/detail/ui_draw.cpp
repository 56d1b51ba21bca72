#include "platform/render/detail/ui_draw.h"

#include <algorithm>
#include <charconv>

#include "platform/core/world.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"
#include "platform/render/cursor.h"
#include "platform/render/minimap_overlay.h"
#include "platform/render/post_process_layer.h"
#include "platform/render/sprite_colors.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/input_field.h"
#include "platform/ui/joystick.h"
#include "platform/ui/label.h"
#include "platform/ui/slider.h"
#include "platform/ui/ui_system.h"

namespace wy::detail {
namespace {

// Maps pixels to clip space: x = 400 on a screen 800 wide becomes 0. The mode travels as a float
// like the other attributes, so 0.5 is added before it is cut to an int.
const char* kQuadVertex = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_mode;
uniform vec2 u_screen;
out vec2 v_uv;
out vec4 v_color;
flat out int v_mode;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  v_mode = int(a_mode + 0.5);
  gl_Position = vec4(a_pos / u_screen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// One program covers all quads, so text and shapes can share a draw call. Mode 1 uses the atlas's
// red channel as coverage, mode 2 cuts a soft-edged disc out of the 0 to 1 uv square, and the rest
// is flat colour. The numbers are cast from Quads::Mode in add(), so the enum and this shader have
// to agree.
const char* kQuadFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
flat in int v_mode;
uniform sampler2D u_atlas;
out vec4 frag;
void main() {
  if (v_mode == 1) { frag = vec4(v_color.rgb, v_color.a * texture(u_atlas, v_uv).r); return; }
  if (v_mode == 2) {
    vec2 d = v_uv * 2.0 - 1.0;
    float edge = 1.0 - smoothstep(0.94, 1.0, length(d));
    frag = vec4(v_color.rgb, v_color.a * edge);
    return;
  }
  frag = v_color;
}
)";

// Darkening leaves alpha alone, so a dimmed button does not turn see-through.
Color tinted(Color c, float k, float alpha) { return {c.r * k, c.g * k, c.b * k, c.a * alpha}; }

// One character of laid-out text with the style it was written in.
struct StyledChar {
  char32_t c;
  TextStyle style;
};

// Takes #RRGGBB or #RRGGBBAA; without the last pair alpha stays 255. "#FF8000" gives about (1,
// 0.5, 0, 1). On failure out is left untouched.
bool parse_color(std::string_view hex, Color& out) {
  if (hex.empty() || hex[0] != '#' || (hex.size() != 7 && hex.size() != 9)) return false;
  unsigned v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i * 2 + 1 < hex.size(); ++i)
    if (std::from_chars(hex.data() + 1 + i * 2, hex.data() + 3 + i * 2, v[i], 16).ec != std::errc{}) return false;
  out = {static_cast<float>(v[0]) / 255, static_cast<float>(v[1]) / 255, static_cast<float>(v[2]) / 255, static_cast<float>(v[3]) / 255};
  return true;
}

// The rich-text subset that changes how characters look: bold, strikethrough, colour, size.
bool apply_tag(std::string_view tag, std::vector<TextStyle>& stack, const TextStyle& base) {
  // The new style starts as a copy of the current one, so nested tags add up. False means the tag
  // is unknown or malformed, and the caller then shows it as plain text.
  TextStyle next = stack.back();
  if (!tag.empty() && tag[0] == '/') {
    static constexpr std::string_view kClosers[] = {"/b", "/i", "/u", "/s", "/color", "/size"};
    if (std::find(std::begin(kClosers), std::end(kClosers), tag) == std::end(kClosers)) return false;
    // A closer drops the latest style whichever tag opened it. The base style stays at the bottom,
    // so a surplus closer changes nothing and back() remains valid.
    if (stack.size() > 1) stack.pop_back();
    return true;
  }
  if (tag == "b") next.bold = true;
  else if (tag == "s") next.strike = true;
  else if (tag == "i" || tag == "u") {}
  else if (tag.starts_with("color=")) {
    if (!parse_color(tag.substr(6), next.color)) return false;
    // The base alpha carries the fades of the parents, so coloured text has to fade along with the
    // rest.
    next.color.a *= base.color.a;
  } else if (tag.starts_with("size=")) {
    int n = 0;
    auto sv = tag.substr(5);
    if (std::from_chars(sv.data(), sv.data() + sv.size(), n).ec != std::errc{} || n <= 0) return false;
    // This is the same ceiling that Fonts::glyph() applies, which keeps line heights in step with
    // the glyphs drawn.
    next.size = std::min(n, 256);
  } else {
    return false;
  }
  // Italic and underline push an unchanged style too, so that their closers have an entry of their
  // own to remove.
  stack.push_back(next);
  return true;
}

// Turns text into characters that each carry their full style: with rich text on, "<b>Hi</b>"
// yields two bold characters and no trace of the tags.
std::vector<StyledChar> styled(const std::string& text, const TextStyle& base) {
  std::vector<StyledChar> out;
  std::vector<TextStyle> stack{base};
  const std::u32string s = utf8_decode(text);
  for (size_t i = 0; i < s.size(); ++i) {
    if (base.rich && s[i] == U'<') {
      const size_t end = s.find(U'>', i);
      // A '<' with no '>' after it is printed as it stands.
      if (end != std::u32string::npos) {
        std::string tag;
        // Characters beyond ASCII become '?', because cutting them to a byte could produce a valid
        // tag by accident.
        for (size_t k = i + 1; k < end; ++k) tag.push_back(s[k] < 128 ? static_cast<char>(s[k]) : '?');
        if (apply_tag(tag, stack, base)) {
          // The loop's own increment then steps past the '>'.
          i = end;
          continue;
        }
      }
    }
    if (base.rich && s[i] == U'&') {
      static constexpr std::pair<std::u32string_view, char32_t> kEntities[] = {{U"&lt;", U'<'}, {U"&gt;", U'>'}, {U"&amp;", U'&'}};
      bool hit = false;
      for (auto [name, ch] : kEntities)
        if (std::u32string_view(s).substr(i, name.size()) == name) {
          // The decoded character goes straight to the output, so "&lt;b>" shows as "<b>" and does
          // not start a tag.
          out.push_back({ch, stack.back()});
          // One less than the entity's length, as the loop adds the last step: "&lt;" moves i by 3
          // here.
          i += name.size() - 1;
          hit = true;
          break;
        }
      if (hit) continue;
    }
    out.push_back({s[i], stack.back()});
  }
  return out;
}

}  // namespace

bool Quads::init(std::string& error) {
  if (!program_.build(kQuadVertex, kQuadFragment, error)) return false;
  glGenVertexArrays(1, &vao_);
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // A vertex is 9 floats: position 2, uv 2, colour 4 and mode 1. The attribute offsets below, the
  // order in add() and the division in flush() depend on this layout.
  constexpr GLsizei stride = 9 * sizeof(float);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(2 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(4 * sizeof(float)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(8 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

Quads::~Quads() {
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

void Quads::begin(int width, int height) {
  width_ = width;
  height_ = height;
  // Must come before no_clip(), which flushes and would otherwise draw what an earlier frame left
  // behind.
  data_.clear();
  program_.use();
  glUniform2f(program_.at("u_screen"), static_cast<float>(width), static_cast<float>(height));
  program_.set("u_atlas", 0);
  glActiveTexture(GL_TEXTURE0);
  // The atlas name is set by UiDraw::init() and has to be valid by now.
  glBindTexture(GL_TEXTURE_2D, atlas);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_STENCIL_TEST);
  glEnable(GL_BLEND);
  // Alpha is blended with a source factor of one, so half-transparent ink on an empty target
  // leaves alpha 0.5 and not 0.25.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  no_clip();
}

void Quads::add(float x0, float y0, float x1, float y1, Color c, Mode mode, float u0, float v0, float u1, float v1) {
  // Empty and fully transparent quads are dropped, so callers may pass a zero fill or a blank
  // glyph without checking.
  if (x1 <= x0 || y1 <= y0 || c.a <= 0) return;
  const float m = static_cast<float>(mode);
  // Glyph rows run from the top, so v flips against y.
  const float corners[6][4] = {{x0, y0, u0, v1}, {x1, y0, u1, v1}, {x1, y1, u1, v0},
                               {x0, y0, u0, v1}, {x1, y1, u1, v0}, {x0, y1, u0, v0}};
  // Two triangles of three corners put 54 floats into the list.
  for (const auto& k : corners) data_.insert(data_.end(), {k[0], k[1], k[2], k[3], c.r, c.g, c.b, c.a, m});
}

void Quads::clip(float x, float y, float w, float h) {
  // GL applies the scissor when it draws, so quads gathered under the old clip must go out before
  // it changes.
  flush();
  glEnable(GL_SCISSOR_TEST);
  // Edges round outwards so that partly covered pixels are kept: x = 10.4 with w = 20 spans 10 to
  // 31.
  const int x0 = static_cast<int>(std::floor(x)), y0 = static_cast<int>(std::floor(y));
  const int x1 = static_cast<int>(std::ceil(x + w)), y1 = static_cast<int>(std::ceil(y + h));
  // GL rejects a negative size, so an inverted rectangle becomes an empty one.
  glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
}

void Quads::no_clip() {
  flush();
  glDisable(GL_SCISSOR_TEST);
}

void Quads::flush() {
  if (data_.empty()) return;
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data_.size() * sizeof(float)), data_.data(), GL_STREAM_DRAW);
  // Nine floats make a vertex, so one quad's 54 floats draw as 6 vertices.
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(data_.size() / 9));
  glBindVertexArray(0);
  data_.clear();
}

bool UiDraw::init(const std::string& font_file, std::string& error) {
  if (!fonts_.open(font_file, error)) return false;
  // The texture exists once the fonts are open, which is why they come first.
  quads_.atlas = fonts_.texture();
  return quads_.init(error);
}

// Draws text inside r, cut further to outer when one is given. A first pass measures the lines,
// since alignment needs their widths and total height before anything can be placed. It ends with
// clipping off, so a caller that wants its own clip has to set it again.
void UiDraw::draw_text(const std::string& text, const Rect& r, const TextStyle& style, const Rect* outer) {
  std::vector<std::vector<StyledChar>> lines(1);
  for (const StyledChar& sc : styled(text, style)) {
    if (sc.c == U'\n') lines.emplace_back();
    else if (sc.c != U'\r') lines.back().push_back(sc);
  }
  // Zero means no limit. Surplus lines go before measuring, so they do not push the visible ones
  // out of place.
  if (style.max_lines > 0 && static_cast<int>(lines.size()) > style.max_lines) lines.resize(static_cast<size_t>(style.max_lines));
  std::vector<float> widths, heights;
  float total = 0;
  for (const auto& line : lines) {
    // An empty line keeps the height of the base size, and larger characters raise it.
    float w = 0, h = fonts_.line_height(style.size);
    for (const StyledChar& sc : line) {
      w += fonts_.glyph(sc.c, sc.style.size, sc.style.bold).advance;
      h = std::max(h, fonts_.line_height(sc.style.size));
    }
    widths.push_back(w);
    heights.push_back(h);
    total += h;
  }
  // Placed by its alignment (centred unless told); what does not fit is cut at its edges.
  Rect cut = r;
  if (outer) {
    const float x0 = std::max(r.x, outer->x), y0 = std::max(r.y, outer->y);
    const float x1 = std::min(r.x + r.width, outer->x + outer->width), y1 = std::min(r.y + r.height, outer->y + outer->height);
    // Rectangles that do not overlap give a size of zero, which hides the text.
    cut = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  quads_.clip(cut.x, cut.y, cut.width, cut.height);
  // 0 is top, 2 is bottom and the rest is middle. For y 100, height 50 and 30 of text, the first
  // line's top is at 150, 130 or 140.
  float top = style.v_align == 0 ? r.y + r.height : style.v_align == 2 ? r.y + total : r.y + r.height * 0.5f + total * 0.5f;
  for (size_t li = 0; li < lines.size(); ++li) {
    // h_align scales half the spare width: with 40 to spare, 0, 1 and 2 shift the line by 0, 20
    // and 40.
    float pen = r.x + (r.width - widths[li]) * 0.5f * static_cast<float>(style.h_align);
    // At size 20 the line height is 24 and the baseline lies 18.72 below the line's top.
    const float baseline = top - heights[li] + (heights[li] - fonts_.line_height(style.size)) + fonts_.line_height(style.size) * 0.22f;
    for (const StyledChar& sc : lines[li]) {
      const Glyph& g = fonts_.glyph(sc.c, sc.style.size, sc.style.bold);
      // Counted for each character drawn, so one missing character used twice counts twice.
      if (g.missing) ++missing_;
      // FreeType's top bearing goes up from the baseline, which fits the upward y used here.
      const float x0 = pen + static_cast<float>(g.left), y1 = baseline + static_cast<float>(g.top);
      quads_.add(x0, y1 - static_cast<float>(g.height), x0 + static_cast<float>(g.width), y1, sc.style.color, Quads::glyph, g.u0, g.v0, g.u1, g.v1);
      if (sc.style.strike) {
        const float mid = baseline + static_cast<float>(sc.style.size) * 0.3f;
        // The stroke grows with the text but stays at least a pixel thick: size 28 gives 2 pixels.
        const float thick = std::max(1.0f, static_cast<float>(sc.style.size) / 14.0f);
        quads_.add(pen, mid, pen + g.advance, mid + thick, sc.style.color, Quads::solid);
      }
      pen += g.advance;
    }
    top -= heights[li];
  }
  quads_.no_clip();
}

// Draws one object and then its children, so children lie over their parent. An inactive object, a
// disabled canvas or an alpha of zero ends the walk here and hides the whole branch.
void UiDraw::draw_object(World& w, SceneObject& o, float alpha) {
  if (!o.active_in_hierarchy()) return;
  // Fades multiply on the way down: 0.5 inside 0.5 leaves 0.25.
  if (auto* fade = o.get_component<FadeGroup>(); fade && fade->enabled()) alpha *= fade->opacity();
  if (auto* c = o.get_component<Canvas>(); c && !c->enabled()) return;
  if (alpha <= 0) return;
  const Rect r = screen_rect_of(o);
  const Input& in = w.get<Input>();
  float tint = 1;
  if (auto* b = o.get_component<Button>(); b && b->enabled()) {
    // The tint darkens the image on this same object: half for a button that takes no input, three
    // quarters while it is pressed.
    if (!b->interactable) tint = 0.5f;
    else if (in.pointer_button(0) && r.contains(in.pointer_position())) tint = 0.75f;
  }
  if (auto* img = o.get_component<Image>(); img && img->enabled()) {
    // A sprite without a texture file draws as its flat colour; filled from the left.
    const Color flat = img->sprite.empty() ? Color{1, 1, 1, 1} : w.get<SpriteColors>().tint(img->sprite);
    const Color c = img->display_color();
    // The fill shortens the right side: 0.25 of a 200 pixel image draws 50.
    quads_.add(r.x, r.y, r.x + r.width * img->fill_amount(), r.y + r.height,
               tinted({c.r * flat.r, c.g * flat.g, c.b * flat.b, c.a * flat.a}, tint, alpha), Quads::solid);
    ++widgets_;
  }
  if (auto* s = o.get_component<Slider>(); s && s->enabled()) {
    // A slider 40 high gets a track 10 thick and, below, a knob 32 across; the minimums keep small
    // sliders visible.
    const float k = s->normalized_value(), cy = r.y + r.height * 0.5f, h = std::max(4.0f, r.height * 0.25f);
    quads_.add(r.x, cy - h / 2, r.x + r.width, cy + h / 2, Color{0.2f, 0.2f, 0.2f, 0.8f * alpha}, Quads::solid);
    quads_.add(r.x, cy - h / 2, r.x + r.width * k, cy + h / 2, Color{0.3f, 0.6f, 1.0f, alpha}, Quads::solid);
    const float knob = std::max(h * 2, r.height * 0.8f), x = r.x + r.width * k;
    // Discs need the uv square from 0 to 1, because the shader measures the distance from its
    // centre.
    quads_.add(x - knob / 2, cy - knob / 2, x + knob / 2, cy + knob / 2, Color{1, 1, 1, alpha}, Quads::disc, 0, 0, 1, 1);
    ++widgets_;
  }
  if (auto* j = o.get_component<Joystick>(); j && j->enabled()) {
    quads_.add(r.x, r.y, r.x + r.width, r.y + r.height, Color{1, 1, 1, 0.25f * alpha}, Quads::disc, 0, 0, 1, 1);
    const Vec2 c = r.centre();
    // At full deflection the handle's centre moves by half the width at most, since handleRange is
    // capped at 1.
    const float kx = c.x + j->horizontal() * r.width * 0.5f * std::min(1.0f, j->handleRange);
    const float ky = c.y + j->vertical() * r.height * 0.5f * std::min(1.0f, j->handleRange);
    const float kw = r.width * 0.2f, kh = r.height * 0.2f;
    quads_.add(kx - kw, ky - kh, kx + kw, ky + kh, Color{1, 1, 1, 0.8f * alpha}, Quads::disc, 0, 0, 1, 1);
    ++widgets_;
  }
  if (auto* l = o.get_component<Label>(); l && l->enabled()) {
    const Color c = l->display_color();
    // Rich text is off for this widget, so tags appear as typed characters.
    draw_text(l->text, r, {Color{c.r, c.g, c.b, c.a * alpha}, l->fontSize, false, false, false, 0});
    ++widgets_;
  }
  if (auto* l = o.get_component<RichLabel>(); l && l->enabled()) {
    const Color c = l->display_color();
    // Font sizes are whole pixels in the atlas, so the label's size is rounded and kept at 1 or
    // more.
    draw_text(l->text, r, {Color{c.r, c.g, c.b, c.a * alpha}, std::max(1, static_cast<int>(std::lround(l->fontSize))), l->has_style(font_bold),
                           l->has_style(font_strikethrough), true, l->maxVisibleLines});
    ++widgets_;
  }
  if (auto* f = o.get_component<TextField>(); f && f->enabled()) {
    // The field's own text with a caret at its end while it takes typing.
    const std::string shown = f->text() + (f->is_focused() ? "|" : "");
    // The text is half the field's height, at least 10 pixels, and limited to its first line.
    draw_text(shown, r, {Color{0.1f, 0.1f, 0.1f, alpha}, std::max(10, static_cast<int>(r.height * 0.5f)), false, false, false, 1});
    ++widgets_;
  }
  for (SceneObject* k : o.children()) draw_object(w, *k, alpha);
}

void UiDraw::draw_stand_ins(World& w, int width, int height) {
  // Post-processing on: a dark rim round the frame, as a vignette would leave.
  bool post = false;
  for (PostProcessLayer* p : w.find_components<PostProcessLayer>()) post = post || p->enabled();
  if (post) {
    const float b = static_cast<float>(std::min(width, height)) * 0.03f;
    const Color rim{0, 0, 0, 0.35f};
    const auto fw = static_cast<float>(width), fh = static_cast<float>(height);
    quads_.add(0, 0, fw, b, rim, Quads::solid);
    quads_.add(0, fh - b, fw, fh, rim, Quads::solid);
    // The side strips stop at the top and bottom bars; overlapping would darken the translucent
    // corners twice.
    quads_.add(0, b, b, fh - b, rim, Quads::solid);
    quads_.add(fw - b, b, fw, fh - b, rim, Quads::solid);
  }
  // The minimap: a dark square with the player's dot in the top-right corner, or the whole
  // screen when it is full-screen.
  for (MinimapOverlay* m : w.find_components<MinimapOverlay>()) {
    if (!m->enabled()) continue;
    // Full screen is a square of the shorter side, centred across and set against the top: in 1280
    // by 720 it spans x 280 to 1000. Otherwise the side is 22 percent of the height, 12 pixels
    // from the corner.
    const float side = m->is_full_screen() ? static_cast<float>(std::min(width, height)) : static_cast<float>(height) * 0.22f;
    const float x1 = m->is_full_screen() ? (static_cast<float>(width) + side) / 2 : static_cast<float>(width) - 12;
    const float y1 = m->is_full_screen() ? static_cast<float>(height) : static_cast<float>(height) - 12;
    quads_.add(x1 - side, y1 - side, x1, y1, Color{0.08f, 0.12f, 0.1f, 0.75f}, Quads::solid);
    const float cx = x1 - side / 2, cy = y1 - side / 2, dot = std::max(3.0f, side * 0.04f);
    quads_.add(cx - dot, cy - dot, cx + dot, cy + dot, Color{1, 0.85f, 0.2f, 1}, Quads::disc, 0, 0, 1, 1);
    // The first enabled overlay is enough; others are not drawn.
    break;
  }
}

void UiDraw::draw_gui(World& w, int height) {
  // The immediate interface's last repaint, over the canvases. Its rectangles count from the
  // top left; rotated commands draw unrotated.
  const Gui* gui = w.find<Gui>();
  // A world without the immediate interface simply draws none.
  if (!gui) return;
  const SpriteColors& sprites = w.get<SpriteColors>();
  const auto h = static_cast<float>(height);
  for (const GuiDrawCommand& c : gui->last_repaint().commands) {
    // Flips from top-left to bottom-left: in a window 720 high, y 10 with height 30 becomes 680.
    const Rect r{c.rect.x, h - c.rect.y - c.rect.h, c.rect.w, c.rect.h};
    const Rect clip{c.clip.x, h - c.clip.y - c.clip.h, c.clip.w, c.clip.h};
    if (clip.width <= 0 || clip.height <= 0) continue;
    quads_.clip(clip.x, clip.y, clip.width, clip.height);
    const std::string& image = c.kind == GuiKind::Texture ? c.image : c.style;
    // Labels get no background, textures get one in any case, and other kinds need a style name.
    const bool panel = c.kind != GuiKind::Label && (c.kind == GuiKind::Texture || !image.empty());
    if (panel) {
      // A background without a texture file: its sprite colour, else a plain panel.
      Color base = sprites.has(image) ? sprites.tint(image) : Color{0.22f, 0.24f, 0.28f, 0.85f};
      // A switched-on control is brightened by 0.25 per channel, capped at 1.
      if (c.on) base = {std::min(1.0f, base.r + 0.25f), std::min(1.0f, base.g + 0.25f), std::min(1.0f, base.b + 0.25f), base.a};
      const Color tint = c.kind == GuiKind::Texture ? c.content : c.background;
      quads_.add(r.x, r.y, r.x + r.width, r.y + r.height, {base.r * tint.r, base.g * tint.g, base.b * tint.b, base.a * tint.a}, Quads::solid);
    }
    if (!c.text.empty()) {
      const int a = static_cast<int>(c.alignment);
      const Color tc{c.text_color.r * c.content.r, c.text_color.g * c.content.g, c.text_color.b * c.content.b, c.text_color.a * c.content.a};
      // Alignment counts through a grid of three by three, row by row: 5 splits into column 2 and
      // row 1.
      TextStyle ts{tc, c.font_size, c.bold, false, false, 0, a % 3, a / 3};
      draw_text(c.text, r, ts, &clip);
    }
    ++widgets_;
  }
  // The last command's clip must not carry over to the cursor, which is drawn next.
  quads_.no_clip();
}

void UiDraw::draw_cursor(World& w) {
  const CursorState* cur = w.find<CursorState>();
  if (!cur || cur->is_system() || !cur->software()) return;
  // No texture files yet: the image draws as a marker with its hot spot on the pointer.
  const Vec2 p = w.get<Input>().pointer_position();
  const Vec2 hs = cur->hot_spot();
  constexpr float kSize = 20;
  // The hot spot counts from the marker's top left with y down. With a hot spot of (5, 5) the
  // marker reaches from 5 left to 15 right of the pointer, and from 15 below to 5 above it.
  quads_.add(p.x - hs.x, p.y - kSize + hs.y, p.x - hs.x + kSize, p.y + hs.y, Color{1, 1, 1, 0.9f}, Quads::disc, 0, 0, 1, 1);
  quads_.add(p.x - 2, p.y - 2, p.x + 2, p.y + 2, Color{0, 0, 0, 1}, Quads::solid);
}

void UiDraw::draw(World& w, int width, int height) {
  widgets_ = 0;
  missing_ = 0;
  std::vector<Canvas*> roots;
  for (Canvas* c : w.find_components<Canvas>()) {
    // A canvas below another one is reached through its parent's walk, so listing it as a root
    // would draw it twice.
    const SceneObject* up = c->object().parent();
    while (up && !up->get_component<Canvas>()) up = up->parent();
    if (!up) roots.push_back(c);
  }
  // Lower orders are drawn first and end up underneath. The stable sort keeps canvases of equal
  // order as they were found, so they do not swap places through sorting.
  std::stable_sort(roots.begin(), roots.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  quads_.begin(width, height);
  for (Canvas* c : roots) {
    if (!c->enabled()) continue;
    // The fade groups above a root canvas count too.
    float alpha = 1;
    // draw_object() starts at the canvas itself, so fades higher up have to be gathered here.
    for (const SceneObject* up = c->object().parent(); up; up = up->parent())
      if (auto* f = up->get_component<FadeGroup>(); f && f->enabled()) alpha *= f->opacity();
    draw_object(w, c->object(), alpha);
  }
  draw_stand_ins(w, width, height);
  draw_gui(w, height);
  draw_cursor(w);
  // Quads added since the last clip change are still waiting in the list, and they need blending,
  // so it is turned off afterwards.
  quads_.flush();
  glDisable(GL_BLEND);
}

}  // namespace wy::detail
