/*
 * Runs an immediate-mode interface: input becomes queued events, each pass handles one event, and
 * the controls called during that pass record draw commands and answer the event at once. Control
 * calls belong between begin_pass, which resets the pass state, and end_pass, which keeps the
 * record if the pass was a repaint. A stack of frames gives the current origin and clip, so calls
 * that open and close areas and scroll views must nest. Press and release arrive in separate
 * passes, linked by the held control's number, so a click works only if the same controls are
 * drawn in the same order in both.
 */
#include "platform/gui/gui.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/keys.h"

namespace wy {

namespace {
// Indexed by enumerator value, so the order must match GuiAlign; the same holds for the kind names
// and GuiKind.
constexpr std::array kAlignNames{"UpperLeft",  "UpperCenter",  "UpperRight",  "MiddleLeft", "MiddleCenter",
                                 "MiddleRight", "LowerLeft", "LowerCenter", "LowerRight"};
constexpr std::array kKindNames{"box", "label", "button", "toggle", "grid_cell", "texture", "scroll_view", "scroll_bar"};
constexpr float kBar = 15;           // scroll bar thickness
constexpr float kPixelsPerNotch = 20;  // wheel scroll
}  // namespace

std::span<const char* const> wy_enum_names(GuiAlign) { return kAlignNames; }
std::span<const char* const> wy_enum_names(GuiKind) { return kKindNames; }
// No range check: k must be a declared enumerator. GridCell has value 4 and gives "grid_cell".
const char* to_string(GuiKind k) { return kKindNames[static_cast<size_t>(k)]; }

GuiRect GuiRect::intersect(const GuiRect& o) const {
  const float l = std::max(x, o.x), t = std::max(y, o.y);
  const float r = std::min(x + w, o.x + o.w), b = std::min(y + h, o.y + o.h);
  // Rectangles that don't overlap give zero size instead of a negative one: spans 0 to 10 and 20
  // to 30 give left 20, right 10, width 0. Such a rectangle contains no point, so nothing under it
  // can be hit.
  return {l, t, std::max(0.0f, r - l), std::max(0.0f, b - t)};
}

void GuiStyle::describe(RecordBuilder<GuiStyle>& r) {
  r.field("name", &GuiStyle::name);
  r.field("alignment", &GuiStyle::alignment);
  r.field("font_size", &GuiStyle::font_size);
  r.field("bold", &GuiStyle::bold);
  r.field("text_color", &GuiStyle::text_color);
  r.field("background", &GuiStyle::background);
}

Gui::Gui(World& world) : world_(world) {
  skin_["box"] = GuiStyle{"box", GuiAlign::UpperCenter, 14, false, {1, 1, 1, 1}, "box"};
  skin_["button"] = GuiStyle{"button", GuiAlign::MiddleCenter, 14, false, {1, 1, 1, 1}, "button"};
  skin_["toggle"] = GuiStyle{"toggle", GuiAlign::MiddleCenter, 14, false, {1, 1, 1, 1}, "button"};
  skin_["label"] = GuiStyle{"label", GuiAlign::UpperLeft, 14, false, {1, 1, 1, 1}, ""};
  auto& events = world_.get<GuiEvents>();
  connections_.push_back(events.pass_begins().connect([this](GuiEvent& e) { begin_pass(e); }));
  connections_.push_back(events.pass_ends().connect([this](GuiEvent& e) { end_pass(e); }));
  connections_.push_back(
      world_.get<Input>().events().connect([this](const InputEvent& e, InputOutcome*) { on_input(e); }));
}

Gui::~Gui() {
  // The handlers capture this, so they must be gone before the object is.
  for (auto& c : connections_) c.disconnect();
}

// Presses, releases, the wheel and keys become interface events; the pointer's position is
// turned from the input's bottom-left origin to the interface's top-left one.
void Gui::on_input(const InputEvent& e) {
  using K = InputEvent::Kind;
  const auto& in = world_.get<Input>();
  const Vec2 at{in.pointer_position().x, static_cast<float>(in.screen_height()) - in.pointer_position().y};
  GuiEvent g;
  g.position = at;
  switch (e.kind) {
    // A phone's first finger presses as the pointer does; a desktop's mouse already does.
    case K::touch_down:
      // Only one finger is followed at a time; further ones are ignored until it lifts or is
      // cancelled.
      if (e.flag || finger_ >= 0) return;
      finger_ = e.id;
      g.type = GuiEvent::Type::pointer_down;
      g.position = {e.position.x, static_cast<float>(in.screen_height()) - e.position.y};
      break;
    case K::touch_up:
    case K::touch_cancel:
      if (e.id != finger_) return;
      finger_ = -1;
      g.type = GuiEvent::Type::pointer_up;
      break;
    case K::pointer_down: g.type = GuiEvent::Type::pointer_down; g.button = e.id; break;
    case K::pointer_up: g.type = GuiEvent::Type::pointer_up; g.button = e.id; break;
    // For a wheel event the position field carries the wheel movement, not a place on screen.
    case K::scroll: g.type = GuiEvent::Type::scroll; g.scroll = e.position.y; break;
    case K::key_down: g.type = GuiEvent::Type::key_down; g.key = std::string(key_name(e.key)); break;
    case K::key_up: g.type = GuiEvent::Type::key_up; g.key = std::string(key_name(e.key)); break;
    default: return;
  }
  // Nothing reacts here; controls see the event when its pass runs.
  world_.get<GuiEvents>().queue(std::move(g));
}

GuiStyle& Gui::style(std::string_view name) {
  auto it = skin_.find(std::string(name));
  if (it != skin_.end()) return it->second;
  // An unknown name gets its own copy of the label style, stored under that name, so later lookups
  // find the same entry and changes to it don't touch "label".
  GuiStyle s = skin_["label"];
  s.name = std::string(name);
  return skin_[s.name] = s;
}

const GuiStyle& Gui::pick(const GuiStyle* s, std::string_view fallback) { return s ? *s : style(fallback); }

// Outside a pass there is no current event, so a stand-by one is returned and callers need no null
// test.
GuiEvent& Gui::event() { return event_ ? *event_ : outside_; }

Vec2 Gui::pointer() const {
  const auto& in = world_.get<Input>();
  return {in.pointer_position().x, static_cast<float>(in.screen_height()) - in.pointer_position().y};
}
int Gui::width() const { return world_.get<Input>().screen_width(); }
int Gui::height() const { return world_.get<Input>().screen_height(); }

// The event is borrowed until end_pass. held_id_ is deliberately left alone, because a press must
// survive into the pass that brings its release.
void Gui::begin_pass(GuiEvent& e) {
  event_ = &e;
  background_color = content_color = Color{1, 1, 1, 1};
  matrix_ = {};
  tooltip_.clear();
  next_id_ = 0;
  frames_.assign(1, Frame{{0, 0, static_cast<float>(width()), static_cast<float>(height())}, {}, 0, false, {}});
  current_ = GuiPassRecord{e.type, world_.frame(), width(), height(), {}};
}

void Gui::end_pass(GuiEvent& e) {
  // Cleared only after the controls have run, so the held one could still recognise its release.
  if (e.type == GuiEvent::Type::pointer_up) held_id_ = -1;
  event_ = nullptr;
  ++passes_;
  // Passes for other events also record commands, but only a repaint replaces the record that
  // takes_press_at reads.
  if (e.type == GuiEvent::Type::repaint) repaint_ = current_;
}

// The returned reference points into the command list and is good only until the next emit, which
// may move the storage.
GuiDrawCommand& Gui::emit(GuiKind kind, GuiRect local, const GuiContent& c, const GuiStyle& s) {
  if (frames_.empty())
    frames_.push_back(Frame{{0, 0, static_cast<float>(width()), static_cast<float>(height())}, {}, 0, false, {}});
  const Frame& f = frames_.back();
  GuiDrawCommand cmd;
  cmd.kind = kind;
  cmd.rect = local.moved(f.origin);
  cmd.clip = f.clip;
  cmd.text = c.text;
  cmd.image = c.image;
  cmd.tooltip = c.tooltip;
  cmd.style = s.name;
  cmd.alignment = s.alignment;
  cmd.font_size = s.font_size;
  cmd.bold = s.bold;
  cmd.text_color = s.text_color;
  cmd.background = background_color;
  cmd.content = content_color;
  cmd.rotation = matrix_.rotation;
  cmd.pivot = matrix_.pivot;
  // Later controls overwrite earlier ones, so where several with tooltips overlap under the
  // pointer, the last drawn wins.
  if (!c.tooltip.empty() && visible_hit(cmd, pointer())) tooltip_ = c.tooltip;
  current_.commands.push_back(std::move(cmd));
  return current_.commands.back();
}

bool Gui::visible_hit(const GuiDrawCommand& cmd, Vec2 p) const {
  return cmd.rect.contains(p) && cmd.clip.contains(p);
}

bool Gui::clickable(const GuiDrawCommand& cmd) {
  // The number is taken before any early return, so a used event doesn't shift the numbers of the
  // controls that follow.
  const int id = next_id_++;
  GuiEvent& e = event();
  if (e.used || e.button != 0) return false;
  if (e.type == GuiEvent::Type::pointer_down && visible_hit(cmd, e.position)) {
    held_id_ = id;
    e.used = true;
  } else if (e.type == GuiEvent::Type::pointer_up && held_id_ == id) {
    e.used = true;
    // A release away from the held control still uses up the event but doesn't count as a click.
    return visible_hit(cmd, e.position);
  }
  return false;
}

void Gui::box(GuiRect r, const GuiContent& c, const GuiStyle* s) { emit(GuiKind::Box, r, c, pick(s, "box")); }
void Gui::label(GuiRect r, const GuiContent& c, const GuiStyle* s) { emit(GuiKind::Label, r, c, pick(s, "label")); }
void Gui::texture(GuiRect r, std::string image) {
  emit(GuiKind::Texture, r, GuiContent::picture(std::move(image)), style("label"));
}

bool Gui::button(GuiRect r, const GuiContent& c, const GuiStyle* s) {
  GuiDrawCommand& cmd = emit(GuiKind::Button, r, c, pick(s, "button"));
  cmd.takes_press = true;
  return clickable(cmd);
}

bool Gui::toggle(GuiRect r, bool value, const GuiContent& c, const GuiStyle* s) {
  GuiDrawCommand& cmd = emit(GuiKind::Toggle, r, c, pick(s, "toggle"));
  cmd.takes_press = true;
  cmd.on = value;
  // The command shows the value passed in; the caller has to store the result for the next pass to
  // show the change.
  return clickable(cmd) ? !value : value;
}

int Gui::selection_grid(GuiRect r, int selected, std::span<const GuiContent> cells, int columns, const GuiStyle* s) {
  if (cells.empty()) return selected;
  columns = std::clamp(columns, 1, static_cast<int>(cells.size()));
  // Rounds up so a partly filled last row gets space: 5 cells in 2 columns make (5 + 1) / 2 = 3
  // rows. Columns are at least 1 here, so the division is defined.
  const int rows = (static_cast<int>(cells.size()) + columns - 1) / columns;
  const float cw = r.w / static_cast<float>(columns), ch = r.h / static_cast<float>(rows);
  int chosen = selected;
  const GuiStyle& st = pick(s, "button");
  for (size_t i = 0; i < cells.size(); ++i) {
    const int col = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    GuiDrawCommand& cmd = emit(GuiKind::GridCell, {r.x + cw * col, r.y + ch * row, cw, ch}, cells[i], st);
    cmd.takes_press = true;
    cmd.on = static_cast<int>(i) == selected;
    // The loop goes on after a hit so that each cell takes its number in every pass.
    if (clickable(cmd)) chosen = static_cast<int>(i);
  }
  return chosen;
}

Vec2 Gui::begin_scroll_view(GuiRect view, Vec2 scroll, GuiRect content) {
  GuiDrawCommand& v = emit(GuiKind::ScrollView, view, {}, style("box"));
  v.takes_press = true;
  // Copies: the bars' commands below may move the record's storage.
  const GuiRect screen = v.rect, clip = v.clip;
  // A vertical bar narrows the room for content and can bring in the horizontal one. With a 300 by
  // 100 view and 290 by 200 content, 290 exceeds 285, so both appear, inner is 285 by 85 and max
  // is {5, 115}.
  const bool vbar = content.h > view.h, hbar = content.w > view.w - (vbar ? kBar : 0);
  const GuiRect inner{screen.x, screen.y, screen.w - (vbar ? kBar : 0), screen.h - (hbar ? kBar : 0)};
  const Vec2 max{std::max(0.0f, content.w - inner.w), std::max(0.0f, content.h - inner.h)};
  GuiEvent& e = event();
  // A press on a bar jumps the offset to that point of the bar.
  auto bar = [&](GuiRect r, bool vertical) {
    // The bar is given in screen coordinates, while emit adds the frame's origin, so it is
    // subtracted first.
    GuiDrawCommand& b = emit(GuiKind::ScrollBar, r.moved({-frames_.back().origin.x, -frames_.back().origin.y}), {},
                             style("box"));
    b.takes_press = true;
    if (e.used || e.type != GuiEvent::Type::pointer_down || !visible_hit(b, e.position)) return;
    e.used = true;
    // With max.y 115 and a bar 85 high, a press 34 below its top gives 0.4 of the range, an offset
    // of 46.
    if (vertical) scroll.y = max.y * std::clamp((e.position.y - r.y) / r.h, 0.0f, 1.0f);
    else scroll.x = max.x * std::clamp((e.position.x - r.x) / r.w, 0.0f, 1.0f);
  };
  if (vbar) bar({inner.x + inner.w, screen.y, kBar, inner.h}, true);
  if (hbar) bar({screen.x, inner.y + inner.h, inner.w, kBar}, false);
  if (!e.used && e.type == GuiEvent::Type::scroll && clip.intersect(screen).contains(e.position)) {
    // A positive wheel value moves towards the top: one notch takes an offset of 50 to 30.
    scroll.y -= e.scroll * kPixelsPerNotch;
    e.used = true;
  }
  // Also pulls in an offset that the caller passed out of range, for instance after the content
  // shrank. Content that fits has max 0 and stays at 0.
  scroll = {std::clamp(scroll.x, 0.0f, max.x), std::clamp(scroll.y, 0.0f, max.y)};
  const Frame parent = frames_.back();
  frames_.push_back(
      Frame{parent.clip.intersect(inner), {inner.x + content.x - scroll.x, inner.y + content.y - scroll.y}, 0, false, {}});
  return scroll;
}

void Gui::end_scroll_view() {
  // The bottom frame, the whole screen during a pass, is never popped, so a surplus call does
  // nothing.
  if (frames_.size() > 1) frames_.pop_back();
}

void Gui::begin_area(GuiRect r) {
  const Frame parent = frames_.empty() ? Frame{} : frames_.back();
  const GuiRect screen = r.moved(parent.origin);
  frames_.push_back(Frame{parent.clip.intersect(screen), {screen.x, screen.y}, 0, true, {r.w, r.h}});
}

void Gui::end_area() {
  // Pops only when an area is on top; while a scroll view opened inside it is still open, the call
  // does nothing.
  if (frames_.size() > 1 && frames_.back().area) frames_.pop_back();
}

void Gui::layout_box(const GuiContent& c, const GuiStyle* s) {
  if (frames_.empty() || !frames_.back().area) return box({0, 0, 0, 0}, c, s);
  Frame& f = frames_.back();
  const Vec2 size = f.size;
  const float h = std::max(0.0f, size.y - f.next_y);
  const float y = f.next_y;
  // The box takes all the height left. In an area 120 high the first gets 120 and a second starts
  // at 120 with height 0.
  f.next_y = size.y;
  box({0, y, size.x, h}, c, s);
}

void Gui::rotate_around_pivot(float degrees, Vec2 pivot) {
  // The pivot is taken only while the angle is zero; turning back by the same amount lets the next
  // call choose a new one.
  if (matrix_.rotation == 0) matrix_.pivot = pivot;
  matrix_.rotation += degrees;
}

Vec2 Gui::text_size(std::string_view text, const GuiStyle& s) {
  const float em = static_cast<float>(s.font_size);
  // An estimate from the byte count, with no font consulted: "Play" at size 14 is 4 * 14 * 0.5 =
  // 28 wide and round(16.8) = 17 high.
  return {static_cast<float>(text.size()) * em * (s.bold ? 0.55f : 0.5f), std::round(em * 1.2f)};
}

bool Gui::takes_press_at(Vec2 p) const {
  // Answers from the last finished repaint, so it can be asked between passes and doesn't see
  // controls of a pass still running.
  return std::any_of(repaint_.commands.begin(), repaint_.commands.end(),
                     [&](const GuiDrawCommand& c) { return c.takes_press && visible_hit(c, p); });
}

}  // namespace wy
