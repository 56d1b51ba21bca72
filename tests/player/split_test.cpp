// A room of two: every client's copy of every player after the first tick, the owner's
// copy whole and the other's stripped, and the state stream that the stripped copy follows.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/audio/sound_source.h"
#include "walker.h"

namespace game::test {
namespace {

struct Room {
  wy::RoomHarness h;
  std::vector<int> views;  // each client's player's view id

  static wy::RoomHarness::Settings settings() {
    wy::RoomHarness::Settings s;
    s.setup = [](wy::World& w, int) { prepare(w); };
    return s;
  }
  Room() : h(2, settings()) {
    EXPECT_TRUE(h.start_room("walkers"));
    for (int i = 0; i < 2; ++i) {
      wy::SceneObject* p = h.net(i).instantiate(kWalker, {4.0f * static_cast<float>(i), 0, 0}, wy::euler(0, 30.0f * static_cast<float>(i), 0));
      views.push_back(p->get_component<wy::NetworkView>()->id());
      p->get_component<wy::RigidBody>()->set_use_gravity(false);
    }
    h.step(4);
  }
  wy::SceneObject& copy(int on, int whose) { return h.net(on).find_view(views[static_cast<size_t>(whose)])->object(); }
  CustomCharacterController& ctl(int on, int whose) { return *copy(on, whose).get_component<CustomCharacterController>(); }
};

TEST(Split, TheOwnersCopyKeepsEverythingAndEveryOtherCopyIsStripped) {
  Room r;
  for (int on = 0; on < 2; ++on)
    for (int whose = 0; whose < 2; ++whose) {
      SCOPED_TRACE("client " + std::to_string(on) + ", player " + std::to_string(whose));
      const bool owner = on == whose;
      wy::SceneObject& p = r.copy(on, whose);
      CustomCharacterController& c = r.ctl(on, whose);
      EXPECT_EQ(c.is_owner(), owner);
      for (const char* name : {"map", "Cammap", "PCanvas"}) EXPECT_EQ(p.find_child(name)->active_self(), owner) << name;
      EXPECT_EQ(p.get_component<wy::RigidBody>() != nullptr, owner);
      EXPECT_EQ(p.find_child("PCanvas/voiceButton") != nullptr, owner);
      // The camera's object stays with the hand anchors; its camera, listener and brain go.
      wy::SceneObject* cam = p.find_child("player/Camera");
      ASSERT_TRUE(cam);
      EXPECT_TRUE(p.find_child("player/Camera/headtarget"));
      EXPECT_TRUE(p.find_child("player/Camera/rayGame"));
      EXPECT_EQ(cam->get_component<wy::Camera>() != nullptr, owner);
      EXPECT_EQ(cam->get_component<wy::CameraBrain>() != nullptr, owner);
      EXPECT_EQ(cam->get_component<wy::AudioListener>() != nullptr, owner);
      EXPECT_EQ(cam->tag(), owner ? "MainCamera" : "Untagged");
      // The map camera is only deactivated.
      EXPECT_TRUE(p.find_child("Cammap")->get_component<wy::Camera>());
      for (const wy::ObjectRef& part : c.body) EXPECT_EQ(part->layer(), owner ? 12 : 13) << part->name();
      if (owner) {
        const wy::Camera& camera = *cam->get_component<wy::Camera>();
        EXPECT_FALSE(camera.shows_layer(12));
        EXPECT_TRUE(camera.shows_layer(13));
        EXPECT_FALSE(camera.shows_layer(16));
      }
    }
  // Each client's main camera is its own player's.
  for (int on = 0; on < 2; ++on) EXPECT_EQ(&wy::main_camera(r.h.world(on))->object(), r.copy(on, on).find_child("player/Camera"));
}

TEST(Split, TheOtherCopyFollowsTheStreamedHeadAimPointAndAnimationValues) {
  Room r;
  stick(r.h.world(0)).set_values(0.4f, 1);
  rig(r.h.world(0)).horizontalInput = 0.3f;
  rig(r.h.world(0)).verticalInput = -0.2f;
  r.h.step(30);
  // Let the owner stand still, so what was last streamed is what it shows.
  CustomCharacterController& owner = r.ctl(0, 0);
  owner.set_enabled(false);
  owner.rig->set_velocity({});
  rig(r.h.world(0)).horizontalInput = rig(r.h.world(0)).verticalInput = 0;
  r.h.step(120);
  CustomCharacterController& copy = r.ctl(1, 0);
  EXPECT_GT(owner.anim->get_float("y"), 0.5f);
  for (const char* name : {"Blend", "x", "y", "magnitude"}) {
    EXPECT_FLOAT_EQ(copy.anim->get_float(name), owner.anim->get_float(name)) << name;
    EXPECT_FALSE(std::isnan(copy.anim->get_float(name))) << name;
  }
  for (auto field : {&CustomCharacterController::head, &CustomCharacterController::AimTarget}) {
    const wy::SceneObject& mine = *(owner.*field).get();
    const wy::SceneObject& theirs = *(copy.*field).get();
    EXPECT_TRUE(wy::approx(theirs.position(), mine.position(), 1e-3f)) << mine.name();
    EXPECT_TRUE(wy::approx(theirs.rotation(), mine.rotation(), 0.05f)) << mine.name();
  }
  // The copy moves nothing itself: no body, no input read.
  EXPECT_EQ(copy.currentSpeed, 0.0f);
  // Its camera's object, where the hand anchors hang, stayed where the template put it:
  // this client's rig never posed it.
  EXPECT_TRUE(wy::approx(copy.mainCamera->local_position(), {}));
  EXPECT_TRUE(wy::approx(copy.mainCamera->local_rotation(), wy::Quat{}));
  EXPECT_FALSE(wy::approx(owner.mainCamera->local_rotation(), wy::Quat{}));
}

TEST(Split, ABrokenStreamUpdateChangesNothingAndRotationsAreNormalised) {
  Room r;
  CustomCharacterController& copy = r.ctl(1, 0);
  const wy::Vec3 head_before = copy.head->position();
  wy::NetStream shortw = wy::NetStream::writer();
  shortw.write(wy::Vec3{1, 2, 3});
  shortw.write(wy::Quat{0, 0, 0, 2});
  auto bytes = shortw.take();
  wy::NetStream shortr = wy::NetStream::reader(bytes);
  copy.on_stream(shortr);
  EXPECT_TRUE(wy::approx(copy.head->position(), head_before));

  wy::NetStream full = wy::NetStream::writer();
  full.write(wy::Vec3{1, 2, 3});
  full.write(wy::Quat{0, 0, 0, 2});
  full.write(wy::Vec3{1, 2, 4});
  full.write(wy::Quat{0, 3, 0, 0});
  for (float v : {0.5f, 0.1f, 0.2f, 0.3f}) full.write(v);
  bytes = full.take();
  wy::NetStream reader = wy::NetStream::reader(bytes);
  copy.on_stream(reader);
  EXPECT_TRUE(wy::approx(copy.head->position(), {1, 2, 3}));
  EXPECT_FLOAT_EQ(copy.AimTarget->rotation().y, 1.0f);
  EXPECT_FLOAT_EQ(copy.anim->get_float("magnitude"), 0.3f);
}

TEST(CameraBinding, TheRigAndTheGroupTakeTheOwnPlayerEvenWhenAnotherCopyCameFirst) {
  wy::RoomHarness h(2, Room::settings());
  ASSERT_TRUE(h.start_room("walkers"));
  for (int i = 0; i < 2; ++i) {
    wy::World& w = h.world(i);
    w.begin_batch();
    wy::SceneObject& g = w.create_object("Group");
    g.set_tag("GroupCameraTarget");
    g.add_component<wy::CameraTargetGroup>();
    g.add_component<FindTargetCamera>();
    w.end_batch();
  }
  h.step(2);  // no player yet: both keep retrying
  // Client 1's player exists on client 0 before client 0's own.
  const int other = h.net(1).instantiate(kWalker, {5, 0, 0}, wy::euler(0, 45, 0))->get_component<wy::NetworkView>()->id();
  h.step(3);
  wy::SceneObject& mine = *h.net(0).instantiate(kWalker, {-5, 0, 0}, wy::euler(0, 120, 0));
  h.step(3);
  wy::World& w0 = h.world(0);
  wy::SceneObject& own_target = *mine.find_child("CameraTarget");
  ASSERT_TRUE(h.net(0).find_view(other));
  findcamrig& f = *w0.find_component<findcamrig>();
  EXPECT_EQ(f.CameraTarget.get(), &own_target);
  EXPECT_EQ(rig(w0).followTarget.get(), &own_target);
  EXPECT_NEAR(rig(w0).yaw, 120.0f, 1e-3f);  // the own player's heading
  FindTargetCamera& t = *w0.find_component<FindTargetCamera>();
  EXPECT_EQ(t.CameraTarget.get(), &own_target);
  ASSERT_EQ(t.targetGroup->targets.size(), 1u);
  EXPECT_EQ(t.targetGroup->targets[0].get(), &own_target);
  EXPECT_FLOAT_EQ(t.targetGroup->weights[0], 1.0f);
  EXPECT_FLOAT_EQ(t.targetGroup->radii[0], 0.0f);
}

}  // namespace
}  // namespace game::test
