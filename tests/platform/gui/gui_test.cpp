/*
 * Drives the immediate-mode interface with injected pointer, touch and wheel input and checks both
 * what controls return and what the last repaint recorded. GuiWorld queues an input event and
 * steps the world, which calls the Drawer's callback; that callback issues the controls and keeps
 * their state in the test's local variables. The callback can run for an input event as well as
 * for the repaint, so code in it that counts or collects has to allow for several passes per step.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/gui/gui.h"
#include "platform/input/input.h"

using namespace wy;

namespace {
class Drawer : public Component, public GuiListener {
  WY_COMPONENT(Drawer)
 public:
  static void describe(TypeBuilder<Drawer>&) {}
  std::function<void(Gui&)> draw;
  void on_gui() override {
    // Empty during GuiWorld's first step, because tests assign the callback only after
    // construction.
    if (draw) draw(world().get<Gui>());
  }
};

// A 1280x720 screen; interface points are turned into the input's bottom-left coordinates.
struct GuiWorld {
  // Must stay the first member: the two references below are initialised from it.
  World w;
  Gui& gui = w.get<Gui>();
  Drawer& drawer = w.create_object("ui").add_component<Drawer>();
  GuiWorld() {
    w.get<Input>().inject().screen_size(1280, 720);
    // The injected screen size takes effect only in the input pass, so one step is spent before a
    // test begins.
    w.step();
  }
  InputInjector& in() { return w.get<Input>().inject(); }
  // Flips y against the fixed height of 720, which must match the injected screen size: (20, 20)
  // becomes (20, 700).
  static Vec2 at(float x, float y) { return {x, 720 - y}; }
  void press(float x, float y) { in().pointer_down(0, at(x, y)); w.step(); }
  // Carries no position, so the release happens wherever the pointer was last moved.
  void release() { in().pointer_up(0); w.step(); }
  void move(float x, float y) { in().pointer_move(at(x, y)); w.step(); }
};
}  // namespace

TEST(Gui, ButtonFiresOnReleaseInsideAfterPressInside) {
  struct Case {
    Vec2 down, up;
    int clicks;
  } cases[] = {
      {{20, 20}, {30, 25}, 1},   // down and up inside
      {{200, 200}, {20, 20}, 0},  // pressed elsewhere, released inside
      {{20, 20}, {200, 200}, 0},  // pressed inside, released elsewhere
  };
  for (const Case& c : cases) {
    // A fresh world per case keeps a press from carrying over into the next one.
    GuiWorld g;
    int clicks = 0, on_press = 0;
    g.drawer.draw = [&](Gui& gui) {
      if (gui.button({10, 10, 100, 30}, "Go")) {
        ++clicks;
        // Catches a button that reports its click on the press instead of the release.
        if (gui.event().type == GuiEvent::Type::pointer_down) ++on_press;
      }
    };
    g.press(c.down.x, c.down.y);
    EXPECT_EQ(clicks, 0);
    g.move(c.up.x, c.up.y);
    g.release();
    EXPECT_EQ(clicks, c.clicks) << c.down.x << "," << c.down.y;
    EXPECT_EQ(on_press, 0);
  }
}

TEST(Gui, TheFirstFingerPressesAsThePointer) {
  GuiWorld g;
  int clicks = 0;
  g.drawer.draw = [&](Gui& gui) { clicks += gui.button({10, 10, 100, 30}, "Go"); };
  g.in().touch_down(3, GuiWorld::at(20, 20));
  g.w.step();
  g.in().touch_down(4, GuiWorld::at(500, 500));  // a second finger presses nothing
  g.w.step();
  g.in().touch_up(4);
  g.w.step();
  // The second finger has come and gone while the first still holds the button, so no click yet.
  EXPECT_EQ(clicks, 0);
  g.in().touch_up(3);
  g.w.step();
  EXPECT_EQ(clicks, 1);
  g.in().touch_down(5, GuiWorld::at(20, 20), true);  // the mouse's own touch: the pointer presses
  g.w.step();
  g.in().touch_up(5);
  g.w.step();
  EXPECT_EQ(clicks, 1);
}

TEST(Gui, APressTakenByAControlIsUsedAndTheRepaintKnowsWhereControlsAre) {
  GuiWorld g;
  std::vector<bool> used_after;
  int toggled = 0;
  bool value = false;
  g.drawer.draw = [&](Gui& gui) {
    gui.box({0, 0, 1280, 720}, "background");
    value = gui.toggle({30, 15, 50, 50}, value, GuiContent::picture("body_icon"));
    const std::vector<GuiContent> cells{"Body", "Engine", "Suspension"};
    // One column splits the height of 100 into three cells; the third starts at 20 + 66.7 = 86.7,
    // so a press at y 90 selects index 2.
    toggled = gui.selection_grid({360, 20, 150, 100}, toggled, cells, 1);
    // Read after the controls have run, and only in press passes, giving one entry per press.
    if (gui.event().type == GuiEvent::Type::pointer_down) used_after.push_back(gui.event().used);
  };
  g.press(40, 30);  // the toggle
  g.release();
  g.press(600, 400);  // the background box takes nothing
  g.release();
  g.press(400, 90);  // the third cell
  g.release();
  EXPECT_EQ(used_after, (std::vector<bool>{true, false, true}));
  EXPECT_TRUE(value);
  EXPECT_EQ(toggled, 2);
  EXPECT_TRUE(g.gui.takes_press_at({40, 30}));
  EXPECT_TRUE(g.gui.takes_press_at({370, 25}));
  EXPECT_FALSE(g.gui.takes_press_at({600, 400}));
  const auto& cmds = g.gui.last_repaint().commands;
  // The background, the toggle, then the three cells, in drawing order.
  ASSERT_EQ(cmds.size(), 5u);
  EXPECT_EQ(cmds[4].rect, (GuiRect{360, 20 + 200.0f / 3, 150, 100.0f / 3}));
  EXPECT_TRUE(cmds[4].on);
  EXPECT_TRUE(cmds[1].on);
}

TEST(Gui, TooltipFollowsTheScrolledAndClippedRows) {
  GuiWorld g;
  Vec2 scroll{};
  std::string tip;
  g.drawer.draw = [&](Gui& gui) {
    // The view returns the new offset, which must be passed back in on the next pass. Rows are
    // given in content coordinates, 23 apart, for a content height of 230.
    scroll = gui.begin_scroll_view({20, 20, 320, 100}, scroll, {0, 0, 220, 23 * 10});
    for (int r = 0; r < 10; ++r) {
      GuiContent row("  row " + std::to_string(r));
      row.tooltip = std::to_string(r);
      gui.box({0, 23.0f * r, 320, 22}, row);
    }
    gui.end_scroll_view();
    tip = gui.tooltip();
  };
  g.move(50, 30);  // over row 0
  EXPECT_EQ(tip, "0");
  // Three notches move 60 pixels, so 20 each.
  g.in().scroll(-3);  // 60 pixels down the list
  g.w.step();
  EXPECT_EQ(scroll.y, 60);
  EXPECT_EQ(tip, "3");  // row 3 now lies at 20 + 69 - 60
  const auto& rows = g.gui.last_repaint().commands;
  EXPECT_EQ(rows[2].rect.y, 20 + 0 - 60.0f);  // row 0, above the view: clipped
  // The clip is 15 narrower than the view; the scroll bar takes the strip from x 325 to 340, where
  // the press at 330 lands.
  EXPECT_EQ(rows[2].clip, (GuiRect{20, 20, 305, 100}));
  g.move(50, 10);  // above the view, where row 0 is drawn but not shown
  // At offset 60, row 2 spans y 6 to 28, beneath the pointer; the clip starting at y 20 is what
  // suppresses its tooltip.
  EXPECT_EQ(tip, "");
  g.in().scroll(-100);  // outside the view the wheel does nothing
  g.w.step();
  EXPECT_EQ(scroll.y, 60);
  g.move(50, 30);
  g.in().scroll(-100);  // the offset stops at the end of the content
  g.w.step();
  // Content height minus view height, 130, is the largest offset; the wheel alone would have asked
  // for far more.
  EXPECT_EQ(scroll.y, 230 - 100);
  g.press(330, 20);  // the bar's top: back to the start
  EXPECT_EQ(scroll.y, 0);
  EXPECT_TRUE(g.gui.takes_press_at({330, 20}));
}

TEST(Gui, SkinChangesPersistAndTheBackgroundIsWhiteAtEachPass) {
  GuiWorld g;
  int passes = 0;
  g.drawer.draw = [&](Gui& gui) {
    if (passes++ == 0) {
      gui.style("box").font_size = 24;
      gui.style("box").alignment = GuiAlign::MiddleCenter;
    }
    gui.box({0, 0, 10, 10}, "a");
    // Set after the first box and not restored, so a white first box in the second pass shows that
    // the colour was reset between passes.
    gui.background_color = {1, 0, 0, 1};
    gui.box({0, 0, 10, 10}, "b");
  };
  g.w.step();
  g.w.step();  // the second pass sets nothing: the skin kept the change
  EXPECT_EQ(passes, 2);
  const auto& cmds = g.gui.last_repaint().commands;
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].font_size, 24);
  EXPECT_EQ(cmds[0].alignment, GuiAlign::MiddleCenter);
  EXPECT_EQ(cmds[0].background, (Color{1, 1, 1, 1}));
  EXPECT_EQ(cmds[1].background, (Color{1, 0, 0, 1}));
}

TEST(Gui, ARotationIsUndoneWhenTheMatrixIsPutBack) {
  GuiWorld g;
  g.drawer.draw = [&](Gui& gui) {
    gui.texture({1030, 470, 250, 250}, "dial");
    const Gui::Matrix saved = gui.matrix();
    // The pivot is the needle's centre: 1030 + 125 and 470 + 125.
    gui.rotate_around_pivot(-45, {1155, 595});
    gui.texture({1030, 470, 250, 250}, "needle");
    gui.set_matrix(saved);
    gui.label({910, 620, 50, 30}, "Gear: 1");
  };
  g.w.step();
  const auto& cmds = g.gui.last_repaint().commands;
  ASSERT_EQ(cmds.size(), 3u);
  EXPECT_EQ(cmds[1].rotation, -45);
  EXPECT_EQ(cmds[1].pivot, (Vec2{1155, 595}));
  EXPECT_EQ(cmds[2].rotation, 0);
  EXPECT_EQ(cmds[0].rotation, 0);
}

TEST(Gui, ALaidOutBoxFillsItsArea) {
  GuiWorld g;
  g.drawer.draw = [&](Gui& gui) {
    gui.begin_area({539, 150, 203, 100});
    // Takes no rectangle of its own; as the only item, it gets the whole area.
    gui.layout_box("Racing Seat added to garage");
    gui.end_area();
    // Placed from the screen's corner again, which shows that end_area() dropped the area's
    // offset.
    gui.box({0, 0, 5, 5}, "after");
  };
  g.w.step();
  const auto& cmds = g.gui.last_repaint().commands;
  ASSERT_EQ(cmds.size(), 2u);
  EXPECT_EQ(cmds[0].rect, (GuiRect{539, 150, 203, 100}));
  EXPECT_EQ(cmds[1].rect, (GuiRect{0, 0, 5, 5}));
  GuiStyle s;
  // Four characters measure 28 wide in the default style, 7 apiece on average.
  EXPECT_EQ(Gui::text_size("abcd", s), (Vec2{28, 17}));
}
