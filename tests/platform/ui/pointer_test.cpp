/*
 * Sends injected touches, taps and joystick values through the world's frames and checks where
 * they land: in a widget's pointer handlers, a button's click listener, a joystick's axes, or as a
 * ray when no widget is under the press. Injected input takes effect when the world steps, so the
 * tests inject, step, and then read a journal or a value. Positions are screen coordinates with
 * the centre at (960, 540) and y growing upward.
 */
#include "platform/core/resources.h"
#include "platform/camera/camera.h"
#include "platform/ui/joystick.h"
#include "ui_fixture.h"

using namespace wy;
using namespace wy::test;

namespace {
// A widget script that journals its pointer events.
class PointerProbe : public Component, public PointerHandler {
  WY_COMPONENT(PointerProbe)
 public:
  static void describe(TypeBuilder<PointerProbe>&) {}
  std::vector<std::string> seen;
  void add(const char* what, const PointerEvent& e) {
    // The reference can be empty, as when a drag has left the panel, and then prints as a dash.
    const SceneObject* under = e.object_under.get();
    seen.push_back(std::string(what) + " id=" + std::to_string(e.pointer_id) + " x=" +
                   std::to_string(static_cast<int>(e.position.x)) + " under=" +
                   (under ? under->name() : "-"));
  }
  void on_pointer_down(const PointerEvent& e) override { add("down", e); }
  void on_pointer_up(const PointerEvent& e) override { add("up", e); }
  void on_begin_drag(const PointerEvent& e) override { add("begin", e); }
  void on_drag(const PointerEvent& e) override { add("drag", e); }
  void on_end_drag(const PointerEvent& e) override { add("end", e); }
};
}  // namespace

using Pointers = UiWorld;

TEST_F(Pointers, PressReleaseAndDragReachTheWidgetWithPointerIdAndObjectUnder) {
  SceneObject& panel = w.create_object("PausePanel1", canvas_obj);
  auto& r = panel.add_component<UiRect>();
  // Anchored to the right half of the canvas, from x = 960 on, so 1500 and 1530 lie on the panel
  // and 100 lies off it.
  r.anchorMin = {0.5f, 0, 0};
  r.anchorMax = {1, 1, 0};
  r.sizeDelta = {0, 0, 0};
  panel.add_component<Image>();
  auto& probe = panel.add_component<PointerProbe>();
  button_obj->set_active(false);

  inject().touch_down(4, {1500, 500});
  inject().touch_move(4, {1505, 500});  // inside the drag threshold
  w.step();
  // 30 pixels from the press is past the threshold, so this one move gives both a begin and a drag
  // line, where the 5-pixel move gave none.
  inject().touch_move(4, {1530, 500});
  w.step();
  inject().touch_move(4, {100, 500});  // off the panel: the press stays with it
  inject().touch_up(4);
  w.run_frames(2);
  // The release is delivered before the end of the drag, and both go to the panel that took the
  // press although nothing is under the pointer.
  EXPECT_EQ(probe.seen, (Lines{"down id=4 x=1500 under=PausePanel1", "begin id=4 x=1530 under=PausePanel1",
                               "drag id=4 x=1530 under=PausePanel1", "drag id=4 x=100 under=-",
                               "up id=4 x=100 under=-", "end id=4 x=100 under=-"}));
}

TEST_F(Pointers, ClickNeedsTheReleaseOverTheButton) {
  button->add_listener(*clicks, "Hit");
  inject().touch_down(0, centre);
  // The press is on the button, but the release happens at (10, 10), far outside its 200x100 area,
  // so the listener must stay silent.
  inject().touch_move(0, {10, 10});
  inject().touch_up(0);
  w.run_frames(2);
  EXPECT_TRUE(take().empty());
  inject().tap(centre);  // the mouse works the same way
  w.run_frames(2);
  EXPECT_EQ(take(), (Lines{"c:Hit"}));
}

TEST_F(Pointers, TopmostWidgetTakesThePress) {
  button->add_listener(*clicks, "Hit");
  SceneObject& cover = w.create_object("Cover", canvas_obj);  // later sibling: on top
  // 400x400 around the same centre hides the whole 200x100 button from the pointer.
  cover.add_component<UiRect>().sizeDelta = {400, 400, 0};
  Image& cover_img = cover.add_component<Image>();
  EXPECT_EQ(w.get<UiSystem>().object_under(centre), &cover);
  inject().tap(centre);
  w.run_frames(2);
  EXPECT_TRUE(take().empty());
  // With this flag off the hit test passes through the cover to the button beneath, though the
  // cover is still active.
  cover_img.raycastTarget = false;
  EXPECT_EQ(w.get<UiSystem>().object_under(centre), button_obj);
}

TEST_F(Pointers, JoystickFollowsADragAndInjectedValues) {
  SceneObject& stick = w.create_object("MoveStick", canvas_obj);
  stick.set_tag("MoveStick");
  auto& r = stick.add_component<UiRect>();
  r.anchorMin = r.anchorMax = {0, 0, 0};
  r.pivot = {0, 0, 0};
  r.sizeDelta = {200, 200, 0};  // centre (100, 100), radius 100
  stick.add_component<Image>();
  Joystick& j = stick.add_component<Joystick>();

  inject().touch_down(1, {100, 100});
  // 50 to the right of the centre over a radius of 100 gives 0.5.
  inject().touch_move(1, {150, 100});
  w.step();
  EXPECT_FLOAT_EQ(j.horizontal(), 0.5f);
  EXPECT_FLOAT_EQ(j.vertical(), 0.0f);
  // (300, 300) from the centre is longer than the radius, so the direction is kept and each axis
  // becomes sqrt(0.5), about 0.707.
  inject().touch_move(1, {400, 400});  // beyond the rim: unit length
  w.step();
  EXPECT_NEAR(j.horizontal(), std::sqrt(0.5f), 1e-5f);
  EXPECT_NEAR(j.vertical(), std::sqrt(0.5f), 1e-5f);
  inject().touch_up(1);
  w.step();
  EXPECT_EQ(j.horizontal(), 0.0f);

  // Injected values are limited per axis and not by length: 3 becomes 1, while -0.25 stays as it
  // is.
  InputTicket t = inject().joystick(UiFind::tag("MoveStick"), 3, -0.25f);
  w.step();
  EXPECT_TRUE(t->reached);
  EXPECT_EQ(j.horizontal(), 1.0f);
  EXPECT_EQ(j.vertical(), -0.25f);
}

TEST_F(Pointers, PressOnNoWidgetBecomesARayFromTheMainCamera) {
  SceneObject& cam = w.create_object("Camera");
  cam.set_tag("MainCamera");
  cam.add_component<Camera>();
  cam.set_position({0, 2, 0});
  std::vector<Ray> taps;
  w.get<TapRouter>().handler = [&](const Ray& r) { taps.push_back(r); };

  inject().tap(centre);  // on the button: no tap
  // x = 960 is the middle of the screen, so the ray has no sideways part; y = 100 is below 540, so
  // it points down.
  inject().touch_down(2, {960, 100});
  w.run_frames(2);
  ASSERT_EQ(taps.size(), 1u);
  EXPECT_NEAR(taps[0].direction.x, 0, 1e-5f);
  EXPECT_LT(taps[0].direction.y, 0);  // below the centre line: looks down
  EXPECT_GT(taps[0].direction.z, 0);
}
