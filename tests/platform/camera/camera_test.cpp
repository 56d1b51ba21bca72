/*
 * Checks which layers a camera shows, how it maps screen points to rays and back, how a rig turns
 * input into yaw and pitch, and where a target group's centre lies. Each test builds its own
 * World. In the rig tests the rig holds the angles and takes its position from the followed
 * target, and a CameraBrain on another object carries that pose over during the world's step.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/camera_rig.h"
#include "platform/camera/camera_target_group.h"

using namespace wy;

TEST(CameraModel, CullingMaskByNumberAndNameAndMainCamera) {
  World w;
  w.set_layer_name(12, "PlayerChar");
  w.set_layer_name(13, "PlayerChar2");
  SceneObject& o = w.create_object("player");
  Camera& c = o.add_component<Camera>();
  // An enabled camera is not enough; main_camera finds it once its object has the MainCamera tag.
  EXPECT_EQ(main_camera(w), nullptr);
  o.set_tag("MainCamera");
  EXPECT_EQ(main_camera(w), &c);

  c.hide_layer("PlayerChar");
  c.hide_layer(16);
  EXPECT_FALSE(c.shows_layer(12));
  EXPECT_FALSE(c.shows_layer("PlayerChar"));
  EXPECT_TRUE(c.shows_layer("PlayerChar2"));
  EXPECT_FALSE(c.shows_layer(16));
  c.show_layer("PlayerChar");
  EXPECT_TRUE(c.shows_layer(12));
  // An unknown name must leave the mask as it was, and the name goes to the log.
  const int before = c.cullingMask;
  c.hide_layer("NoSuchLayer");
  EXPECT_EQ(c.cullingMask, before);
  EXPECT_TRUE(w.log().contains("NoSuchLayer"));
  c.set_enabled(false);
  EXPECT_EQ(main_camera(w), nullptr);
}

TEST(CameraModel, RaysThroughScreenPoints) {
  World w;
  SceneObject& o = w.create_object("cam");
  Camera& c = o.add_component<Camera>();
  o.set_pose({1, 2, 3}, euler(0, 90, 0));  // looking along +x
  const int sw = w.get<Input>().screen_width(), sh = w.get<Input>().screen_height();
  Ray centre = c.screen_point_to_ray({static_cast<float>(sw / 2), static_cast<float>(sh / 2), 0});
  EXPECT_TRUE(approx(centre.direction, {1, 0, 0}));
  EXPECT_TRUE(approx(centre.origin, {1.3f, 2, 3}));  // on the near plane
  Ray top = c.screen_point_to_ray({static_cast<float>(sw / 2), static_cast<float>(sh), 0});
  // The camera is level, so the arcsine of the unit direction's y is its elevation; 30 degrees at
  // the top edge means a 60 degree vertical field of view.
  EXPECT_NEAR(std::asin(top.direction.y) * kRad2Deg, 30.0f, 1e-3f);  // half the field of view
}

TEST(CameraModel, WorldToScreenPointInvertsTheRayAndTellsBehind) {
  World w;
  SceneObject& o = w.create_object("cam");
  Camera& c = o.add_component<Camera>();
  o.set_pose({1, 2, 3}, euler(-20, 130, 0));
  for (Vec3 px : {Vec3{960, 540, 0}, Vec3{100, 900, 0}, Vec3{1900, 20, 0}}) {
    const Ray r = c.screen_point_to_ray(px);
    const Vec3 back = c.world_to_screen_point(r.point_at(7));
    EXPECT_NEAR(back.x, px.x, 1e-2f);
    EXPECT_NEAR(back.y, px.y, 1e-2f);
    EXPECT_GT(back.z, 0);
  }
  // z tells the side: negative behind the eye and not above zero level with it, so a z above zero
  // marks a point in front.
  EXPECT_LT(c.world_to_screen_point(o.position() - o.forward() * 2).z, 0);
  EXPECT_LE(c.world_to_screen_point(o.position() + o.right()).z, 0);  // beside the eye
}

TEST(CameraRigModel, InvertedAxesTurnAgainstTheirInput) {
  World w(WorldSettings{.name = "rig", .seed = 1, .clock = {.frame_time = 0.02}});
  CameraRig& rig = w.create_object("CamRig").add_component<CameraRig>();
  // Empty axis names make the rig use the input values set by hand below; with a name set, it
  // would overwrite them from the axis.
  rig.horizontalInputName.clear();
  rig.verticalInputName.clear();
  rig.horizontalMaxSpeed = rig.verticalMaxSpeed = 100;
  rig.verticalInvert = true;
  rig.horizontalInput = 1;
  rig.verticalInput = 1;
  w.step();
  EXPECT_FLOAT_EQ(rig.yaw, 2.0f);
  EXPECT_FLOAT_EQ(rig.pitch, -2.0f);  // a raised input looks up
  EXPECT_GT(rig.object().forward().y, 0);
  rig.verticalInvert = false;
  rig.horizontalInvert = true;
  w.step();
  // Both signs are now flipped, so the second step undoes the first: yaw 2 - 2 and pitch -2 + 2.
  EXPECT_FLOAT_EQ(rig.yaw, 0.0f);
  EXPECT_FLOAT_EQ(rig.pitch, 0.0f);
}

TEST(CameraRigModel, LookAxesTurnByInputTimesSpeedTimesFrameTimeAndClampPitch) {
  World w(WorldSettings{.name = "rig", .seed = 1, .clock = {.frame_time = 0.02}});
  SceneObject& target = w.create_object("CameraTarget");
  target.set_position({0, 1.6f, 0});
  SceneObject& rig_obj = w.create_object("CamRig");
  CameraRig& rig = rig_obj.add_component<CameraRig>();
  rig.horizontalInputName.clear();
  rig.verticalInputName.clear();
  rig.horizontalMaxSpeed = 100;
  rig.verticalMaxSpeed = 100;
  rig.set_follow(&target);
  SceneObject& cam = w.create_object("player");
  cam.add_component<CameraBrain>();

  rig.horizontalInput = 1;
  rig.verticalInput = 0.5f;
  w.step();
  EXPECT_FLOAT_EQ(rig.yaw, 2.0f);   // 1 x 100 x 0.02
  EXPECT_FLOAT_EQ(rig.pitch, 1.0f);
  EXPECT_TRUE(approx(cam.position(), target.position()));
  EXPECT_TRUE(approx(cam.rotation(), euler(1, 2, 0)));

  rig.verticalInput = 10;
  w.run_frames(10);
  // Each frame asks for 10 x 100 x 0.02 = 20 degrees, which would lead from 1 to 201 without the
  // clamp. Yaw gains 2 a frame, 2 + 20 = 22; a second update per frame would give 42.
  EXPECT_FLOAT_EQ(rig.pitch, rig.maxPitch);
  EXPECT_FLOAT_EQ(rig.yaw, 22.0f);  // the brain and the rig move it once per frame

  // With an input axis name the rig reads that axis itself.
  rig.horizontalInputName = "Horizontal";
  w.get<Input>().inject().key_down(KeyCode::a);
  w.step();
  EXPECT_FLOAT_EQ(rig.horizontalInput, -1.0f);
  EXPECT_FLOAT_EQ(rig.yaw, 20.0f);
}

TEST(CameraRigModel, TargetGroupMembersAreUniqueAndWeighted) {
  World w;
  SceneObject& g = w.create_object("GroupCameraTarget");
  auto& group = g.add_component<CameraTargetGroup>();
  SceneObject& a = w.create_object("a");
  SceneObject& b = w.create_object("b");
  a.set_position({0, 0, 0});
  b.set_position({4, 0, 0});
  group.add_member(a, 1, 0);
  group.add_member(a, 5, 2);  // already there: unchanged
  group.add_member(b, 3, 0);
  EXPECT_EQ(group.targets.size(), 2u);
  // (1 x 0 + 3 x 4) / 4 = 3. Had the second add replaced a's weight with 5, x would be 12 / 8 =
  // 1.5.
  EXPECT_TRUE(approx(group.centre(), {3, 0, 0}));
  group.remove_member(a);
  EXPECT_EQ(group.find_member(a), -1);
  EXPECT_TRUE(approx(group.centre(), {4, 0, 0}));
}
