#pragma once
// The immediate interface of one world (world.get<wy::Gui>()): components draw it from their
// GUI pass (GuiListener::on_gui), which runs once per queued interface event and once more to
// repaint. Controls are called in the same order in every pass of a frame; each returns what
// the current event did to it. Pointer presses, releases, the wheel and keys reach the queue
// from the input pass. Renderer-independent: every pass is recorded as a GuiPassRecord
// (draw_list.h), the last repaint's is kept, and a window draws from that.
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/signal.h"
#include "platform/gui/draw_list.h"

namespace wy {

class World;

class Gui {
 public:
  explicit Gui(World& world);
  ~Gui();
  Gui(const Gui&) = delete;
  Gui& operator=(const Gui&) = delete;

  // The skin's shared style of that name ("box", "button", "label", "toggle"; others made on
  // first use with the label's look).
  GuiStyle& style(std::string_view name);

  // Tints of what is drawn next; white again at the start of every pass.
  Color background_color{1, 1, 1, 1};
  Color content_color{1, 1, 1, 1};

  // The event of the running pass (a repaint outside passes); `used` marks it taken.
  GuiEvent& event();
  // The pointer in interface pixels, origin top-left.
  Vec2 pointer() const;
  int width() const;
  int height() const;

  void box(GuiRect r, const GuiContent& c, const GuiStyle* s = nullptr);
  void label(GuiRect r, const GuiContent& c, const GuiStyle* s = nullptr);
  void texture(GuiRect r, std::string image);
  // True on a release inside after a press inside.
  bool button(GuiRect r, const GuiContent& c, const GuiStyle* s = nullptr);
  // The value, flipped by a click.
  bool toggle(GuiRect r, bool value, const GuiContent& c, const GuiStyle* s = nullptr);
  // Cells left to right, top to bottom in `columns` columns; the clicked cell or `selected`.
  int selection_grid(GuiRect r, int selected, std::span<const GuiContent> cells, int columns,
                     const GuiStyle* s = nullptr);
  // Controls until end_scroll_view() lie in `content` moved by -scroll and clipped to the
  // view less its bars; returns the new scroll (its bars and the wheel move it).
  Vec2 begin_scroll_view(GuiRect view, Vec2 scroll, GuiRect content);
  void end_scroll_view();
  // A layout area: laid-out controls stack from its top; each fills the width and the rest.
  void begin_area(GuiRect r);
  void end_area();
  void layout_box(const GuiContent& c, const GuiStyle* s = nullptr);

  // The drawing matrix: a rotation about a pivot, read and put back around rotated drawing.
  struct Matrix {
    float rotation = 0;
    Vec2 pivot{};
  };
  Matrix matrix() const { return matrix_; }
  void set_matrix(Matrix m) { matrix_ = m; }
  // Adds a turn about `pivot` (screen pixels); nested turns add their angles about the first pivot.
  void rotate_around_pivot(float degrees, Vec2 pivot);

  // The tooltip of the last control drawn so far this pass with the pointer on its visible part.
  const std::string& tooltip() const { return tooltip_; }

  // Fixed text metrics every backend shares: advance 0.5 em a character (0.55 bold), line 1.2 em.
  static Vec2 text_size(std::string_view text, const GuiStyle& s);

  // The record of the pass running or last run, and of the last repaint.
  const GuiPassRecord& last_pass() const { return current_; }
  const GuiPassRecord& last_repaint() const { return repaint_; }
  uint64_t passes() const { return passes_; }
  // Whether a point (interface pixels) lies on a control of the last repaint that takes presses.
  bool takes_press_at(Vec2 p) const;

 private:
  struct Frame {  // a scroll view or layout area being drawn into
    GuiRect clip;
    Vec2 origin;
    float next_y = 0;  // layout areas: where the next laid-out control goes
    bool area = false;
    Vec2 size{};  // layout areas: width and height
  };
  void begin_pass(GuiEvent& e);
  void end_pass(GuiEvent& e);
  void on_input(const struct InputEvent& e);
  GuiDrawCommand& emit(GuiKind kind, GuiRect local, const GuiContent& c, const GuiStyle& s);
  // A press-taking control's reaction to the current event: true when clicked.
  bool clickable(const GuiDrawCommand& cmd);
  bool visible_hit(const GuiDrawCommand& cmd, Vec2 p) const;
  const GuiStyle& pick(const GuiStyle* s, std::string_view fallback);

  World& world_;
  std::unordered_map<std::string, GuiStyle> skin_;
  GuiEvent outside_{};
  GuiEvent* event_ = nullptr;
  std::vector<Frame> frames_;
  Matrix matrix_;
  std::string tooltip_;
  int next_id_ = 0;
  int held_id_ = -1;  // the press-taking control a press went down on, until its release
  int finger_ = -1;   // the touch that presses as the pointer
  GuiPassRecord current_, repaint_;
  uint64_t passes_ = 0;
  std::vector<Connection> connections_;
};

}  // namespace wy
