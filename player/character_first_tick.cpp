// The first tick of the character: the owner's copy keeps everything and sees the other
// players' bodies; every other copy is stripped down to what the state streams move.
#include "platform/core/world.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "player/character_controller.h"
#include "shared/layers.h"
#include "shared/tags.h"

namespace game {

void CustomCharacterController::on_first_tick() {
  if (wy::SceneObject* stick = world().find(tag::MoveStick)) moveStick = stick->get_component<wy::Joystick>();
  if (!moveStick && warned_.first(no_stick))
    world().log().warn("{}: no joystick on an object named \"MoveStick\"; walking input stays idle",
                       describe_location());
  if (!PV) {
    if (warned_.first(no_view)) world().log().warn("{}: no network view; the copy is neither owner nor remote", describe_location());
    return;
  }
  if (is_owner()) split_owner();
  else split_remote();
  split_done_ = true;
}

void CustomCharacterController::set_body_layer(std::string_view layer_name) {
  const int layer = world().layer_from_name(layer_name);
  if (layer < 0) {
    world().log().warn("{}: no layer named \"{}\"", describe_location(), layer_name);
    return;
  }
  for (const wy::ObjectRef& part : body)
    if (wy::SceneObject* o = part.get()) o->set_layer(layer);
}

void CustomCharacterController::split_owner() {
  set_body_layer(layer_name::PlayerChar);
  if (wy::Camera* cam = player_camera()) {
    cam->hide_layer(layer_name::PlayerChar);
    cam->show_layer(layer_name::PlayerChar2);
  } else if (warned_.first(no_camera)) {
    world().log().warn("{}: no camera below `player`", describe_location());
  }
}

void CustomCharacterController::split_remote() {
  for (const wy::ObjectRef* r : {&map, &Cammap, &PCanvas})
    if (wy::SceneObject* o = r->get()) o->set_active(false);
  set_body_layer(layer_name::PlayerChar2);
  if (wy::Camera* cam = player_camera()) {
    cam->show_layer(layer_name::PlayerChar);
    cam->hide_layer(layer_name::PlayerChar2);
  }
  if (myAL) world().destroy(*myAL.get());
  // The camera's object stays: it holds the interaction ray's origin and the hand anchors,
  // where this player's carried part hangs on every client. Only the camera goes, and the
  // tag, so lookups of the main camera never land on another player's copy.
  if (wy::Camera* cam = object().get_component_in_children<wy::Camera>()) {
    wy::SceneObject& o = cam->object();
    if (auto* brain = o.get_component<wy::CameraBrain>()) world().destroy(*brain);
    world().destroy(*cam);
    o.set_tag("Untagged");
  }
  if (rig) world().destroy(*rig.get());
  if (wy::SceneObject* v = voiceButton.get()) world().destroy(*v);
}

}  // namespace game
