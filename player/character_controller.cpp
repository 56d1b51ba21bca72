/*
 * Turns smoothed joystick input and the camera's heading into movement of a rigid body, and
 * mirrors the visible result to other clients. The frame tick smooths the input, turns the body,
 * lets Run or Walk set currentSpeed and the animator values, and places the aim object. The
 * physics tick reads the same horizontal, vertical and currentSpeed to set the velocity. Both
 * ticks first pass ready_to_walk, so a copy moves itself only when it is the owner's and its first
 * tick has completed the split.
 */
#include "player/character_controller.h"

#include "platform/core/math.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/camera/camera.h"
#include "shared/anim_params.h"
#include "shared/layers.h"

namespace game {

void CustomCharacterController::describe(wy::TypeBuilder<CustomCharacterController>& t) {
  using C = CustomCharacterController;
  t.field("PCanvas", &C::PCanvas);
  t.field("map", &C::map);
  t.field("Cammap", &C::Cammap);
  t.field("anim", &C::anim);
  t.field("rig", &C::rig);
  t.field("mainCamera", &C::mainCamera);
  t.field("jumpForce", &C::jumpForce);
  t.field("walkingSpeed", &C::walkingSpeed);
  t.field("runningSpeed", &C::runningSpeed);
  t.field("currentSpeed", &C::currentSpeed);
  t.field("animationInterpolation", &C::animationInterpolation);
  t.field("moveStick", &C::moveStick);
  t.field("horizontal", &C::horizontal);
  t.field("vertical", &C::vertical);
  t.field("lerpMultiplier", &C::lerpMultiplier);
  t.field("myAL", &C::myAL);
  t.field("AimTarget", &C::AimTarget);
  t.field("head", &C::head);
  t.field("PV", &C::PV);
  t.field("player", &C::player);
  for (size_t i = 0; i < kBodyFields.size(); ++i)
    t.field_at<wy::ObjectRef>(std::string(kBodyFields[i]), [i](C& c) -> wy::ObjectRef& { return c.body[i]; });
  t.field("voiceButton", &C::voiceButton);
  t.method("Jump", &C::Jump);
  t.method("Run", &C::Run);
  t.method("Walk", &C::Walk);
}

void CustomCharacterController::on_create() { PV = object().get_component<wy::NetworkView>(); }

wy::Camera* CustomCharacterController::player_camera() const {
  wy::SceneObject* p = player.get();
  return p ? p->get_component_in_children<wy::Camera>(true) : nullptr;
}

// In impulse mode the speed gained is jumpForce divided by the body's mass: 3.5 on a mass of 1
// adds 3.5 upward.
void CustomCharacterController::Jump() {
  // No ground test: every call adds the impulse, in the air as well.
  if (rig) rig->add_force(wy::Vec3::up() * jumpForce, wy::ForceMode::impulse);
  else if (warned_.first(no_body)) world().log().warn("{}: no rigid body to jump with", describe_location());
}

void CustomCharacterController::Run() {
  const float dt = world().dt();
  // Closes a share of the gap to 1.5: at dt 0.02 the share is 0.06, so a value of 1 becomes 1.03.
  // The clamp keeps a frame longer than a third of a second from overshooting.
  animationInterpolation = wy::lerp(animationInterpolation, 1.5f, wy::clamp01(dt * 3));
  if (anim) {
    anim->set_float(anim_param::x, animationInterpolation * horizontal);
    anim->set_float(anim_param::y, animationInterpolation * vertical);
  }
  currentSpeed = wy::lerp(currentSpeed, runningSpeed, wy::clamp01(dt * 3));
}

void CustomCharacterController::Walk() {
  const float dt = world().dt();
  // Eased back toward 1 even though the animator values below do not use it, so the next Run
  // blends up from here instead of from an old peak.
  animationInterpolation = wy::lerp(animationInterpolation, 1.0f, wy::clamp01(dt * 3));
  // The constant 1.5, not the blend factor; and the running speed, not walkingSpeed.
  if (anim) {
    anim->set_float(anim_param::x, horizontal * 1.5f);
    anim->set_float(anim_param::y, vertical * 1.5f);
  }
  currentSpeed = wy::lerp(currentSpeed, runningSpeed, wy::clamp01(dt * 3));
}

// split_done_ stays false without a network view, so such a copy never walks. A true result also
// promises a non-null mainCamera, which turn_body, place_aim_target and on_physics_tick
// dereference without testing.
bool CustomCharacterController::ready_to_walk() {
  if (!split_done_ || !is_owner()) return false;
  if (!mainCamera) {
    if (warned_.first(no_camera)) world().log().warn("{}: no mainCamera; the player stands still", describe_location());
    return false;
  }
  return true;
}

void CustomCharacterController::on_tick() {
  if (!ready_to_walk()) return;
  if (wy::Camera* cam = player_camera()) cam->hide_layer(layer_name::DIEPLAYER);
  const float dt = world().dt();
  if (moveStick) {
    // With a multiplier of 7 and dt 0.02 the share is 0.14: a stick pushed from 0 to 1 reads 0.14
    // after one frame and 0.2604 after two.
    const float f = wy::clamp01(dt * lerpMultiplier);
    horizontal = wy::lerp(horizontal, moveStick->horizontal(), f);
    vertical = wy::lerp(vertical, moveStick->vertical(), f);
  }
  turn_body();
  const wy::Input& in = world().get<wy::Input>();
  using wy::KeyCode;
  // The keys only choose between Run and Walk; the direction of travel still comes from horizontal
  // and vertical.
  const bool run = in.key(KeyCode::w) && in.key(KeyCode::left_shift) && !in.key(KeyCode::a) &&
                   !in.key(KeyCode::s) && !in.key(KeyCode::d);
  if (run) Run();
  else Walk();
  // Only the animation: the impulse comes from Jump.
  if (in.key_down(KeyCode::space) && anim) anim->set_trigger(anim_param::Jump);
  // Comes after turn_body, so the aim ray starts from the camera pose that method leaves behind.
  place_aim_target();
}

void CustomCharacterController::turn_body() {
  wy::SceneObject& me = object();
  wy::SceneObject& cam = *mainCamera.get();
  // Saved before the body turns, because the turn carries a child camera along with it.
  const wy::Vec3 camera_pose_pos = cam.position();
  const wy::Quat camera_pose_rot = cam.rotation();
  const wy::Vec3 own = me.euler_angles();
  // Only the yaw is taken from the camera: a body at (0, 30, 0) under a camera at (10, 90, 0)
  // becomes (0, 90, 0), so looking down does not tilt the body.
  me.set_rotation(wy::euler(own.x, cam.euler_angles().y, own.z));
  // The camera hangs below the body: keep where it looks, or the interaction ray of this
  // frame would see the yaw twice.
  if (cam.is_descendant_of(me)) cam.set_pose(camera_pose_pos, camera_pose_rot);
}

void CustomCharacterController::place_aim_target() {
  wy::SceneObject* aim = AimTarget.get();
  const wy::Camera* cam = mainCamera->get_component<wy::Camera>();
  if (!aim || !cam) return;
  const wy::Input& in = world().get<wy::Input>();
  // Whole-number halves, as the screen centre is taken.
  const wy::Vec3 centre{static_cast<float>(in.screen_width() / 2), static_cast<float>(in.screen_height() / 2), 0};
  const wy::Ray r = cam->screen_point_to_ray(centre);
  aim->set_position(r.origin + r.direction * 0.7f);
}

// Restores unit length after dropping the height, so looking up or down does not slow walking: (0,
// -0.8, 0.6) becomes (0, 0, 1). A vector pointing straight up or down has no heading left and
// gives zero, which avoids dividing by a tiny length.
static wy::Vec3 flat_direction(wy::Vec3 v) {
  v.y = 0;
  return v.length() > 0.00001f ? v.normalized() : wy::Vec3::zero();
}

void CustomCharacterController::on_physics_tick() {
  if (!ready_to_walk()) return;
  const wy::SceneObject& cam = *mainCamera.get();
  const wy::Vec3 forward = flat_direction(cam.forward());
  const wy::Vec3 right = flat_direction(cam.right());
  wy::Vec3 move = forward * (vertical * currentSpeed) + right * (horizontal * currentSpeed);
  // Limits diagonals: full forward plus full right at speed 6 adds up to about 8.49 and is cut
  // back to 6. A half-pushed stick stays below the limit and keeps its slower speed.
  if (move.length() > currentSpeed) move = move.normalized() * currentSpeed;
  // Before the first frame tick currentSpeed is 0: the share walked is 0, not 0/0.
  if (anim) anim->set_float(anim_param::magnitude, currentSpeed != 0 ? move.length() / currentSpeed : 0.0f);
  if (!rig) {
    if (warned_.first(no_body)) world().log().warn("{}: no rigid body to walk with", describe_location());
    return;
  }
  // The vertical speed is carried over so that gravity and the impulse from Jump survive; the
  // horizontal part is replaced on each physics tick.
  rig->set_velocity({move.x, rig->velocity().y, move.z});
  // Clears spin picked up from contacts, leaving the heading to turn_body.
  rig->set_angular_velocity(wy::Vec3::zero());
}

// Writer and reader must keep the same order and count. Missing objects are sent as default
// values, so the layout does not depend on which references are set.
void CustomCharacterController::on_stream(wy::NetStream& s) {
  wy::SceneObject* h = head.get();
  wy::SceneObject* a = AimTarget.get();
  if (s.is_writing()) {
    s.write(h ? h->position() : wy::Vec3{});
    s.write(h ? h->rotation() : wy::Quat{});
    s.write(a ? a->position() : wy::Vec3{});
    s.write(a ? a->rotation() : wy::Quat{});
    for (std::string_view p : {anim_param::Blend, anim_param::x, anim_param::y, anim_param::magnitude})
      s.write(anim ? anim->get_float(p) : 0.0f);
    return;
  }
  wy::Vec3 hp, ap;
  wy::Quat hr, ar;
  float values[4];
  // Everything is read into locals first, so a stream that ends early leaves head, aim object and
  // animator as they were.
  if (!s.read(hp) || !s.read(hr) || !s.read(ap) || !s.read(ar)) return;
  for (float& v : values)
    if (!s.read(v)) return;
  if (h) h->set_pose(hp, hr.normalized());
  if (a) a->set_pose(ap, ar.normalized());
  if (!anim) return;
  int i = 0;
  for (std::string_view p : {anim_param::Blend, anim_param::x, anim_param::y, anim_param::magnitude})
    anim->set_float(p, values[i++]);
}

}  // namespace game
