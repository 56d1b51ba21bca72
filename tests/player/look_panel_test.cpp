// The look panel: what it sets on the rig at its first tick, by the stored sensitivity, and
// the drag of the finger that pressed it.
#include <gtest/gtest.h>

#include <optional>

#include "player/look_panel.h"
#include "walker.h"

namespace game::test {
namespace {

struct Panel {
  wy::World w{wy::WorldSettings{.name = "panel", .seed = 1, .clock = {.frame_time = 0.02}}};
  CameraControllerPanel* panel = nullptr;
  wy::CameraRig* rig = nullptr;

  // The constructor runs the first tick, where the panel reads the stored value and sets up the
  // rig, so whatever a case needs there is passed in as an argument. An empty sens leaves the key
  // unwritten, which is not the same as storing 0.
  explicit Panel(std::optional<float> sens, bool mobile = true) {
    register_all();
    w.get<wy::Preferences>().use_memory();
    if (sens) w.get<wy::Preferences>().set_float("Sens", *sens);
    w.begin_batch();
    wy::SceneObject& r = w.create_object("CamRig");
    // The rig is tagged but not assigned to the panel, which has to find it.
    r.set_tag("CamRigFind");
    rig = &r.add_component<wy::CameraRig>();
    wy::SceneObject& canvas = w.create_object("CanvasGame");
    canvas.add_component<wy::Canvas>();
    // A 100-pixel square at the screen's centre, and a badge near its corner that is not the
    // panel.
    wy::SceneObject& p = w.create_object("PausePanel1", &canvas);
    p.add_component<wy::UiRect>();
    p.add_component<wy::Image>();
    panel = &p.add_component<CameraControllerPanel>();
    panel->isMobile = mobile;
    panel->sensitivity = 5;
    wy::SceneObject& badge = w.create_object("Badge", &p);
    auto& badge_rect = badge.add_component<wy::UiRect>();
    // The badge spans 995 to 1005 by 575 to 585, inside the panel's square.
    badge_rect.sizeDelta = {10, 10, 0};
    badge_rect.anchoredPosition = {40, 40, 0};
    badge.add_component<wy::Image>();
    w.end_batch();
    w.step();
  }
  wy::InputInjector& in() { return w.get<wy::Input>().inject(); }
  void expect_inputs(float h, float v) {
    EXPECT_FLOAT_EQ(rig->horizontalInput, h);
    EXPECT_FLOAT_EQ(rig->verticalInput, v);
  }
};

TEST(LookPanel, TheStoredSensitivityDecidesByPresenceAndTheRigReadsOnlyThePanel) {
  struct Row { std::optional<float> sens; bool mobile; float speed; const char* axis_x; const char* axis_y; };
  // A stored 0 stays 0; only a missing key falls back to the panel's own 5. Off mobile the stored
  // 12.5 is passed over for 300 and the rig gets the mouse axis names.
  for (const Row& r : {Row{0.0f, true, 0, "", ""}, Row{12.5f, true, 12.5f, "", ""},
                       Row{std::nullopt, true, 5, "", ""}, Row{12.5f, false, 300, "Mouse X", "Mouse Y"}}) {
    SCOPED_TRACE(r.sens ? *r.sens : -1);
    Panel p(r.sens, r.mobile);
    EXPECT_EQ(p.panel->CamRig.get(), p.rig);
    EXPECT_FLOAT_EQ(p.rig->horizontalMaxSpeed, r.speed);
    EXPECT_FLOAT_EQ(p.rig->verticalMaxSpeed, r.speed);
    EXPECT_EQ(p.rig->horizontalInputName, r.axis_x);
    EXPECT_EQ(p.rig->verticalInputName, r.axis_y);
  }
}

TEST(LookPanel, OnlyTheFingerThatPressedThePanelTurnsTheRig) {
  Panel p(20.0f);
  p.in().touch_down(3, {960, 540});
  p.w.step();
  EXPECT_TRUE(p.panel->pressed);
  EXPECT_EQ(p.panel->fingerId, 3);
  p.in().touch_move(3, {970, 535});
  p.w.step();
  p.expect_inputs(4.0f, -2.0f);  // movement x 0.02 x 20
  p.w.step();                    // stationary
  p.expect_inputs(0, 0);
  p.in().touch_down(4, {100, 100});
  p.w.step();
  p.in().touch_move(4, {120, 120});
  p.w.step();
  p.expect_inputs(0, 0);         // another finger: ignored
  // Set to 1 by hand, so the zeros after the lift prove that the release clears the inputs and
  // doesn't just leave them.
  p.rig->horizontalInput = p.rig->verticalInput = 1;
  p.in().touch_up(3);
  p.w.step();
  EXPECT_FALSE(p.panel->pressed);
  p.expect_inputs(0, 0);
}

TEST(LookPanel, APressBegunElsewhereOrOnAnotherWidgetTurnsNothing) {
  Panel p(20.0f);
  p.in().touch_down(5, {100, 100});
  p.w.step();
  // The drag enters the panel and then moves on inside it, but a finger counts only if it went
  // down there.
  p.in().touch_move(5, {960, 540});
  p.w.step();
  p.in().touch_move(5, {990, 560});
  p.w.step();
  EXPECT_FALSE(p.panel->pressed);
  p.expect_inputs(0, 0);
  p.in().touch_up(5);
  p.in().touch_down(6, {1000, 580});  // on the badge, not the panel itself
  p.w.step();
  p.w.step();
  EXPECT_FALSE(p.panel->pressed);
}

}  // namespace
}  // namespace game::test
