// The smaller look and body scripts, one case each.
#include <gtest/gtest.h>

#include <functional>

#include "platform/audio/audio_record.h"
#include "platform/input/first_person_walker.h"
#include "platform/physics/character_mover.h"
#include "player/body_helpers.h"
#include "player/touch_field.h"
#include "player/walk_orbit.h"
#include "walker.h"

namespace game::test {
namespace {

// A fresh world for each case, so log lines and input from one can't reach the next. The frame
// time is pinned to 0.02 s because several expected values below multiply by it.
struct Scene {
  wy::World w{wy::WorldSettings{.name = "helpers", .seed = 1, .clock = {.frame_time = 0.02}}};
  Scene() {
    register_all();
    w.get<wy::Preferences>().use_memory();
  }
  wy::InputInjector& in() { return w.get<wy::Input>().inject(); }
  // A touch field: a 100-pixel square at the screen's centre.
  FixedTouchField& field() {
    w.begin_batch();
    wy::SceneObject& canvas = w.create_object("Canvas");
    canvas.add_component<wy::Canvas>();
    wy::SceneObject& f = w.create_object("TouchField", &canvas);
    f.add_component<wy::UiRect>();
    f.add_component<wy::Image>();
    FixedTouchField& t = f.add_component<FixedTouchField>();
    w.end_batch();
    return t;
  }
};

// The field keeps to its finger by id. Its square covers x 910 to 1010 and y 490 to 590, so finger
// 0 at (100, 100) misses it and finger 1 at (960, 540) presses it.
void touch_field_follows_its_finger_when_a_lower_one_lifts() {
  Scene s;
  FixedTouchField& f = s.field();
  s.in().touch_down(0, {100, 100});  // the joystick's thumb, down first
  s.w.step();
  s.in().touch_down(1, {960, 540});
  s.w.step();
  ASSERT_TRUE(f.Pressed);
  EXPECT_EQ(f.PointerId, 1);
  s.in().touch_move(1, {965, 540});
  s.w.step();
  EXPECT_FLOAT_EQ(f.TouchDist.x, 5);
  // Finger 0 leaves the list here, which moves finger 1 from second place to first. A field that
  // looked its finger up by list position would lose it or measure against the wrong touch. Each
  // of the next two frames moves finger 1 by (5, 1).
  s.in().touch_up(0);
  s.in().touch_move(1, {970, 541});
  s.w.step();
  s.in().touch_move(1, {975, 542});
  s.w.step();
  EXPECT_FLOAT_EQ(f.TouchDist.x, 5);  // no jump when the list shrinks
  EXPECT_FLOAT_EQ(f.TouchDist.y, 1);
  s.in().touch_up(1);
  s.w.step();
  s.w.step();
  EXPECT_FALSE(f.Pressed);
  EXPECT_FLOAT_EQ(f.TouchDist.x, 0);
}

void fps_controller_feeds_the_walker() {
  Scene s;
  FixedTouchField& f = s.field();
  s.w.begin_batch();
  wy::SceneObject& stick_obj = s.w.create_object("Stick");
  wy::Joystick& stick = stick_obj.add_component<wy::Joystick>();
  wy::SceneObject& body = s.w.create_object("Walker");
  auto& feed = body.add_component<FPSControllerCustom>();
  feed.MoveJoystick = &stick;
  feed.TouchField = &f;
  body.add_component<wy::FirstPersonWalker>();
  s.w.end_batch();
  stick.set_values(0.5f, -1);
  f.Pressed = true;
  s.w.step();
  // The drag is written after the step and the controller is ticked directly, so no tick of the
  // field can overwrite it in between. Both mouse axes must then carry it unscaled.
  f.TouchDist = {3, 4, 0};
  f.Pressed = false;  // keeps the drag this frame: the field's own tick ran first
  feed.on_tick();
  const wy::Input& in = s.w.get<wy::Input>();
  EXPECT_FLOAT_EQ(in.virtual_axis("Horizontal"), 0.5f);
  EXPECT_FLOAT_EQ(in.virtual_axis("Vertical"), -1);
  EXPECT_FLOAT_EQ(in.virtual_axis("Mouse X"), 3);
  EXPECT_FLOAT_EQ(in.virtual_axis("Mouse Y"), 4);
  EXPECT_LT(body.position().z, 0);  // walked backwards
}

void touchpad_grows_the_rig_speeds_for_good() {
  Scene s;
  FixedTouchField& f = s.field();
  s.w.begin_batch();
  wy::SceneObject& o = s.w.create_object("CamRig");
  wy::CameraRig& r = o.add_component<wy::CameraRig>();
  auto& pad = o.add_component<touchpadss228>();
  pad.CamRig = &r;
  pad.touchField = &f;
  s.w.end_batch();
  s.w.step();
  // Zeroed after the first frame so that only the two direct ticks below count.
  r.horizontalMaxSpeed = r.verticalMaxSpeed = 0;
  f.TouchDist = {1, 2, 0};
  pad.on_tick();
  pad.on_tick();
  // The speeds add up instead of being set: the leading 2 is the two ticks, then comes the drag,
  // and 0.02 is the frame time. Horizontal gains 1 * 200 * 2 * 0.02 = 8 a tick and ends at 16;
  // vertical gains 2 * 2 * 0.02 = 0.08 and ends at 0.16.
  EXPECT_NEAR(r.horizontalMaxSpeed, 2 * 1 * 200 * 2 * 0.02f, 1e-4f);
  EXPECT_NEAR(r.verticalMaxSpeed, 2 * 2 * 2 * 0.02f, 1e-5f);
}

void turn_controller_smooths_mouse_x_into_the_animator() {
  Scene s;
  s.w.begin_batch();
  wy::SceneObject& o = s.w.create_object("Character");
  auto& anim = o.add_component<wy::Animator>();
  auto& turn = o.add_component<TurnController>();
  s.w.end_batch();
  EXPECT_EQ(turn._animator.get(), &anim);
  s.w.step();
  s.in().pointer_move({50, 0});  // "Mouse X" 0.1 per pixel: 5
  s.w.step();
  // One frame moves slowMouseX a fifth of the way from 0 to 5, so it reads 1. The frame without
  // movement before it makes the smoothing start at 0.
  EXPECT_NEAR(turn.slowMouseX, 5 * 0.2f, 1e-5f);
  EXPECT_NEAR(anim.get_float("MouseX"), turn.slowMouseX, 1e-6f);
}

// Both players have an object named "rightHand", and the other's was created first, so a search by
// name over the whole world could return the wrong one. The wanted hand sits under Arm, beside
// Rig, so looking below the script's own object isn't enough either.
void rigsearch_takes_its_own_players_right_hand() {
  Scene s;
  s.w.begin_batch();
  wy::SceneObject& other = s.w.create_object("Other(Clone)");
  other.add_component<wy::NetworkView>();
  s.w.create_object("rightHand", &other);
  wy::SceneObject& mine = s.w.create_object("Mine(Clone)");
  mine.add_component<wy::NetworkView>();
  wy::SceneObject& arm = s.w.create_object("Arm", &mine);
  wy::SceneObject& hand = s.w.create_object("rightHand", &arm);
  wy::SceneObject& rigged = s.w.create_object("Rig", &mine);
  auto& ik = rigged.add_component<wy::TwoBoneIkConstraint>();
  auto& builder = rigged.add_component<wy::RigBuilder>();
  auto& search = rigged.add_component<rigsearch>();
  search.leftHandIk = &ik;
  search.rigBuilder = &builder;
  s.w.end_batch();
  s.w.step();
  EXPECT_EQ(search.camtarget.get(), &hand);
  EXPECT_EQ(ik.target.get(), &hand);
  EXPECT_EQ(builder.builds(), 1);
}

void stepsound_plays_one_of_its_clips_or_warns_once() {
  Scene s;
  s.w.begin_batch();
  wy::SceneObject& o = s.w.create_object("Feet");
  auto& src = o.add_component<wy::SoundSource>();
  auto& steps = o.add_component<stepsound>();
  s.w.end_batch();
  EXPECT_EQ(steps.audioSource.get(), &src);
  // Two steps with an empty clip list: nothing can play, and only one of them may add the warning.
  steps.Step();
  steps.Step();
  int warnings = 0;
  for (const auto& line : s.w.log().lines()) warnings += line.text.find("no clips") != std::string::npos;
  EXPECT_EQ(warnings, 1);
  steps.clips = {"step1", "step2"};
  for (int i = 0; i < 20; ++i) EXPECT_TRUE(wy::send_event(o, "Step") == 1);
  const auto& rec = s.w.get<wy::AudioRecord>();
  EXPECT_EQ(rec.count("step1") + rec.count("step2"), 20);
  // If the picks are even, the chance that twenty of them miss one clip is 2 / 2^20, about two in
  // a million.
  EXPECT_GT(rec.count("step1"), 0);
  EXPECT_GT(rec.count("step2"), 0);
}

void player_move_walks_the_mover_by_named_axes() {
  Scene s;
  s.w.begin_batch();
  wy::SceneObject& o = s.w.create_object("Walker");
  o.add_component<wy::CharacterMover>();
  auto& move = o.add_component<PlayerMove>();
  s.w.end_batch();
  s.w.step();
  s.in().key_down(wy::KeyCode::d);
  // Read after the first frame, so only the frame with the key down is measured: 2 units a second
  // for 0.02 s is 0.04. The scene has no ground, so the mover falls meanwhile.
  const float x0 = o.position().x;
  s.w.step();
  EXPECT_NEAR(o.position().x - x0, 2 * 0.02f, 1e-4f);
  EXPECT_LT(o.position().y, 0);  // the mover's gravity
  EXPECT_TRUE(move.charController);
}

void orbit_clamps_and_circles_its_target() {
  struct Row { float angle, min, max, expected; };
  // The angle is wrapped by a full turn first and clamped after. -400 becomes -40, which fits -90
  // to 90 but is cut to -20 by the narrower range. Clamping first would give -90 for the first
  // row. 120 needs no wrap and is cut to 90.
  for (const Row& r : {Row{-400, -90, 90, -40}, Row{400, -90, 90, 40}, Row{30, -90, 90, 30},
                       Row{-400, -20, 20, -20}, Row{120, -90, 90, 90}})
    EXPECT_FLOAT_EQ(MouseOrbitDemo::ClampAngle(r.angle, r.min, r.max), r.expected) << r.angle;
  Scene s;
  s.w.begin_batch();
  wy::SceneObject& target = s.w.create_object("Target");
  target.set_position({1, 2, 3});
  wy::SceneObject& cam = s.w.create_object("Orbit");
  cam.set_rotation(wy::euler(10, 90, 0));
  auto& body = cam.add_component<wy::RigidBody>();
  body.set_use_gravity(false);
  auto& orbit = cam.add_component<MouseOrbitDemo>();
  orbit.target = &target;
  s.w.end_batch();
  s.w.step();
  EXPECT_NEAR(orbit.x, 90, 1e-3f);
  EXPECT_NEAR(orbit.y, 10, 1e-3f);
  EXPECT_EQ(body.constraints() & wy::freeze_rotation, wy::freeze_rotation);
  // With no mouse movement the orbit keeps the camera's starting angles, x as yaw and y as pitch,
  // and puts it 8 units behind the target along that view.
  const wy::Quat q = wy::euler(10, 90, 0);
  EXPECT_TRUE(wy::approx(cam.position(), q * wy::Vec3{0, 0, -8} + target.position(), 1e-3f));
}

TEST(LookHelpers, EachScriptDoesItsOneJob) {
  struct Row { const char* name; std::function<void()> run; };
  const Row rows[] = {
      {"FixedTouchField", touch_field_follows_its_finger_when_a_lower_one_lifts},
      {"FPSControllerCustom", fps_controller_feeds_the_walker},
      {"touchpadss228", touchpad_grows_the_rig_speeds_for_good},
      {"TurnController", turn_controller_smooths_mouse_x_into_the_animator},
      {"rigsearch", rigsearch_takes_its_own_players_right_hand},
      {"stepsound", stepsound_plays_one_of_its_clips_or_warns_once},
      {"PlayerMove", player_move_walks_the_mover_by_named_axes},
      {"MouseOrbitDemo", orbit_clamps_and_circles_its_target},
  };
  // An ASSERT that fails inside a case returns from that function only, so the later rows still
  // run; the trace adds the script's name to the failure.
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    r.run();
  }
}

}  // namespace
}  // namespace game::test

namespace game::test {
namespace {

int warnings_with(wy::World& w, std::string_view text) {
  int n = 0;
  for (const auto& line : w.log().lines()) n += line.level == wy::LogLevel::warning && line.text.find(text) != std::string::npos;
  return n;
}

// A partner the scene lacks leaves its step idle and says so once; one that normal play
// brings later (the own player's camera target) is waited for before the warning.
TEST(Guards, MissingPartnersLeaveTheirStepIdleWithOneWarningEach) {
  wy::World w;
  prepare(w);
  w.destroy_immediate(*w.find("MoveStick"));
  auto& net = w.get<wy::Network>();
  net.set_offline_mode(true);
  net.create_room("test");
  w.run_frames(60);
  EXPECT_EQ(warnings_with(w, "CameraTarget"), 0) << "one second without the own player is normal";
  wy::SceneObject* me = net.instantiate(kWalker, {0, 100, 0}, {});
  auto& c = *me->get_component<CustomCharacterController>();
  // Long enough for a warning given each tick to appear many times. One is expected, with both
  // inputs at 0 while the speed still builds up.
  w.run_frames(200);
  EXPECT_EQ(warnings_with(w, "MoveStick"), 1);
  EXPECT_EQ(c.horizontal, 0.0f);
  EXPECT_EQ(c.vertical, 0.0f);
  EXPECT_GT(c.currentSpeed, 5.0f);  // the rest of the frame tick runs
  EXPECT_EQ(warnings_with(w, "CameraTarget"), 0);
  // The own player's target goes: the rig stays put, and says so once, after a while.
  w.destroy(*me->find_child("CameraTarget"));
  // These frames must cover both the wait before the warning and a stretch after it, to show that
  // it isn't repeated.
  w.run_frames(200);
  EXPECT_EQ(warnings_with(w, "no \"CameraTarget\""), 1);
}

}  // namespace
}  // namespace game::test
