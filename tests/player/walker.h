/*
 * Sets up a world in which the player's controller runs for real, offline or in a room. prepare
 * registers the component types, builds the HUD and camera rig, and stores build_walker as the
 * factory for kWalker; a network instantiate then calls that factory with its own world. prepare
 * has to come before a walker is made, both for the factory and because the camera brain looks up
 * the rig by tag during the build. OfflineWalker runs the whole sequence and exposes the
 * controller, so a test can call its hooks one at a time.
 */
#pragma once
// A player object built in code the way the character template builds it (interface, camera
// with its listener and brain, hand anchors, walking body, head, aim point, camera target),
// a scene with the joystick and the camera rig, and one offline client or a room.
#include <gtest/gtest.h>

#include <string>

#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/input/register.h"
#include "platform/camera/camera.h"
#include "platform/animation/register.h"
#include "platform/audio/register.h"
#include "platform/camera/camera_brain.h"
#include "platform/camera/camera_rig.h"
#include "platform/camera/register.h"
#include "platform/net/network.h"
#include "platform/net/register.h"
#include "platform/net/testing/room_harness.h"
#include "platform/net/transform_sync.h"
#include "platform/physics/register.h"
#include "platform/prefs/preferences.h"
#include "platform/prefs/register.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/register.h"
#include "player/camera_helpers.h"
#include "player/character_controller.h"
#include "player/register.h"

namespace game::test {

inline constexpr const char* kWalker = "NetTemplates/Walker";
inline constexpr float kEye = 1.6f;

// prepare calls this for each world, so one test process runs it many times and repeated
// registration has to be harmless.
inline void register_all() {
  wy::register_net_types();
  wy::register_physics_types();
  wy::register_prefs_types();
  wy::register_animation_types();
  wy::register_audio_types();
  wy::register_camera_types();
  wy::register_input_types();
  wy::register_ui_types();
  register_player_types();
}

// The position is in the parent's space, so offsets add up down the tree.
inline wy::SceneObject& child(wy::World& w, wy::SceneObject& parent, const char* name, wy::Vec3 at = {}) {
  wy::SceneObject& o = w.create_object(name, &parent);
  o.set_local_position(at);
  return o;
}

inline wy::SceneObject* build_walker(wy::World& w, wy::Vec3 pos, wy::Quat rot) {
  w.begin_batch();
  wy::SceneObject& root = w.create_object("Walker(Clone)");
  root.set_tag("Player");
  root.set_pose(pos, rot);
  auto& view = root.add_component<wy::NetworkView>();
  auto& sync = root.add_component<wy::TransformSync>();
  auto& body = root.add_component<wy::RigidBody>();
  body.set_mass(70);
  body.set_constraints(wy::freeze_rotation);
  auto& anim = root.add_component<wy::Animator>();
  auto& c = root.add_component<CustomCharacterController>();
  // Each client builds its walker here, so the two streams are listed in the same order
  // everywhere: transform first, controller second.
  view.observed = {wy::Ref<wy::StreamObserver>(&sync), wy::Ref<wy::StreamObserver>(&c)};

  wy::SceneObject& canvas = child(w, root, "PCanvas");
  canvas.add_component<wy::Canvas>();
  wy::SceneObject& voice = child(w, canvas, "voiceButton");
  voice.add_component<wy::UiRect>();
  // The camera has no offset inside this holder, so it sits 1.6 up on the root's vertical axis and
  // a pure yaw of the body does not move it.
  wy::SceneObject& holder = child(w, root, "player", {0, kEye, 0});
  wy::SceneObject& cam = child(w, holder, "Camera");
  cam.set_tag("MainCamera");
  cam.add_component<wy::Camera>().hide_layer(16);
  auto& listener = cam.add_component<wy::AudioListener>();
  auto& brain = cam.add_component<wy::CameraBrain>();
  // Looked up once, during the build; with no tagged rig in the world the brain keeps its default.
  if (wy::SceneObject* r = w.find_with_tag("CamRigFind")) brain.rig = r->get_component<wy::CameraRig>();
  child(w, cam, "rayGame");
  child(w, cam, "headtarget", {0.35f, -0.5f, 0.5f});
  wy::SceneObject& walking = child(w, root, "Body");
  // Slot i of c.body gets the child named by entry i of kBodyFields, so c.body needs at least as
  // many slots, in the same order.
  for (size_t i = 0; i < CustomCharacterController::kBodyFields.size(); ++i)
    c.body[i] = &child(w, walking, CustomCharacterController::kBodyFields[i].data());
  wy::SceneObject& target = child(w, root, "CameraTarget", {0, kEye, 0});
  target.set_tag("CameraTarget");
  c.PCanvas = &canvas;
  c.map = &child(w, root, "map");
  wy::SceneObject& cammap = child(w, root, "Cammap", {0, 40, 0});
  cammap.add_component<wy::Camera>();
  c.Cammap = &cammap;
  c.anim = &anim;
  c.rig = &body;
  c.mainCamera = &cam;
  c.myAL = &listener;
  c.head = &child(w, root, "head", {0, kEye, 0});
  c.AimTarget = &child(w, root, "AimTarget", {0, kEye, 0.7f});
  c.player = &holder;
  c.voiceButton = &voice;
  w.end_batch();
  return &root;
}

// The scene around the players: layer names, the joystick, the camera rig that follows the
// own player.
inline void prepare(wy::World& w) {
  register_all();
  w.get<wy::Preferences>().use_memory();
  w.set_layer_name(12, "PlayerChar");
  w.set_layer_name(13, "PlayerChar2");
  // Layer 16 is the one build_walker hides from the walker's main camera.
  w.set_layer_name(16, "DIEPLAYER");
  w.begin_batch();
  wy::SceneObject& hud = w.create_object("CanvasGame");
  hud.add_component<wy::Canvas>();
  wy::SceneObject& stick = w.create_object("MoveStick", &hud);
  stick.add_component<wy::UiRect>();
  stick.add_component<wy::Image>();
  stick.add_component<wy::Joystick>();
  wy::SceneObject& rig = w.create_object("CamRig");
  rig.set_tag("CamRigFind");
  auto& r = rig.add_component<wy::CameraRig>();
  r.horizontalInputName.clear();
  r.verticalInputName.clear();
  rig.add_component<findcamrig>();
  w.end_batch();
  // Captures nothing and builds into the world it is passed, so the same factory suits each client
  // of a room.
  w.get<wy::Resources>().add(kWalker, [](wy::World& world, wy::Vec3 p, wy::Quat q) { return build_walker(world, p, q); });
}

// Needs prepare to have run, since the lookup is dereferenced without a check; the same holds for
// rig below.
inline wy::Joystick& stick(wy::World& w) { return *w.find("MoveStick")->get_component<wy::Joystick>(); }
inline wy::CameraRig& rig(wy::World& w) { return *w.find_with_tag("CamRigFind")->get_component<wy::CameraRig>(); }

// One offline client whose player has had its first tick (and one frame of nothing pushed).
struct OfflineWalker {
  wy::World w;
  wy::SceneObject* me = nullptr;
  CustomCharacterController* c = nullptr;

  // dt fixes the frame length, from which the tests work out their numbers: at 1/60 a rate of 7 a
  // second moves a value by 0.116667 a frame.
  explicit OfflineWalker(double dt = 1.0 / 60.0)
      : w(wy::WorldSettings{.name = "walker", .seed = 1, .clock = {.frame_time = dt}}) {
    prepare(w);
    auto& net = w.get<wy::Network>();
    net.set_offline_mode(true);
    net.create_room("test");
    w.step();
    // The scene has no floor, so tests compare the vertical speed with a saved value or switch
    // gravity off.
    me = net.instantiate(kWalker, {0, 100, 0}, {});
    c = me->get_component<CustomCharacterController>();
    w.step();
  }
  wy::RigidBody& body() { return *c->rig.get(); }
  wy::Animator& anim() { return *c->anim.get(); }
  // Starts from rest, as a fresh player does.
  void rest() {
    // The frame stepped in the constructor may already have moved these smoothed values, and
    // putting them back lets a test check one frame's change exactly.
    c->currentSpeed = 0;
    c->horizontal = c->vertical = 0;
    c->animationInterpolation = 1;
    body().set_velocity({});
  }
  // euler takes pitch before yaw, the reverse of this signature.
  void look(float yaw, float pitch) { c->mainCamera->set_rotation(wy::euler(pitch, yaw, 0)); }
};

}  // namespace game::test
