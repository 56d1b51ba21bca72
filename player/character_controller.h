#pragma once
// The first-person character of a player object. On its owner's client it walks by the
// on-screen joystick along the camera's heading, turns the body with the camera, drives the
// walking animation and streams head, aim point and four animation values; every other
// client's copy is stripped of camera, listener, body and interface at its first tick and
// follows that stream.
#include <array>
#include <string_view>

#include "platform/core/scene_object.h"
#include "platform/animation/animator.h"
#include "platform/audio/sound_source.h"
#include "platform/net/network_view.h"
#include "platform/net/stream.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/joystick.h"
#include "player/local_player.h"

namespace wy {
class Camera;
}

namespace game {

class CustomCharacterController : public wy::StreamObserver {
  WY_COMPONENT(CustomCharacterController)
 public:
  static void describe(wy::TypeBuilder<CustomCharacterController>& t);

  // The ten objects of the walking body, in the order their layers are set.
  static constexpr std::array<std::string_view, 10> kBodyFields{
      "player1", "player2", "player3", "player4", "player5", "player6", "player7", "player8",
      "ChristmasHead", "playerText"};

  wy::ObjectRef PCanvas;
  wy::ObjectRef map;
  wy::ObjectRef Cammap;
  wy::Ref<wy::Animator> anim;
  wy::Ref<wy::RigidBody> rig;
  wy::ObjectRef mainCamera;   // its heading steers walking; its camera gives the aim ray
  float jumpForce = 3.5f;
  float walkingSpeed = 2;     // read by no step: walking runs at runningSpeed
  float runningSpeed = 6;
  float currentSpeed = 0;     // smoothed speed limit
  float animationInterpolation = 1;
  wy::Ref<wy::Joystick> moveStick;
  float horizontal = 0;       // smoothed joystick values
  float vertical = 0;
  float lerpMultiplier = 7;
  wy::Ref<wy::AudioListener> myAL;
  wy::ObjectRef AimTarget;
  wy::ObjectRef head;
  wy::Ref<wy::NetworkView> PV;
  wy::ObjectRef player;       // holds the player's camera among its children
  std::array<wy::ObjectRef, kBodyFields.size()> body;
  wy::ObjectRef voiceButton;

  void Jump();
  void Run();
  void Walk();

  void on_create() override;
  void on_first_tick() override;
  void on_tick() override;
  void on_physics_tick() override;
  void on_stream(wy::NetStream& s) override;

  bool is_owner() const { return PV && PV->is_mine(); }
  // The camera among the children of `player`, inactive ones included.
  wy::Camera* player_camera() const;

 private:
  void split_owner();
  void split_remote();
  void set_body_layer(std::string_view layer_name);
  void turn_body();
  void place_aim_target();
  bool ready_to_walk();

  enum Cause : unsigned {
    no_stick = 1, no_camera = 2, no_animator = 4, no_body = 8, no_player = 16, no_view = 32,
  };
  WarnOnce warned_;
  bool split_done_ = false;
};

}  // namespace game
