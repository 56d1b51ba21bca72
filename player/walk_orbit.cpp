/*
 * Moves a walker by named input axes and holds a camera on an orbit around a target. PlayerMove
 * turns two axes into a velocity along its object's own directions each tick. MouseOrbitDemo takes
 * its starting angles from the object, adds pointer movement to them in the late tick and rebuilds
 * the whole pose from the result.
 */
#include "player/walk_orbit.h"

#include "platform/core/math.h"
#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/rigid_body.h"

namespace game {

void PlayerMove::describe(wy::TypeBuilder<PlayerMove>& t) {
  t.field("horizontalInputName", &PlayerMove::horizontalInputName);
  t.field("verticalInputName", &PlayerMove::verticalInputName);
  t.field("movementSpeed", &PlayerMove::movementSpeed);
  t.field("charController", &PlayerMove::charController);
}

void PlayerMove::PlayerMovement() {
  if (!charController) return;
  const wy::Input& in = world().get<wy::Input>();
  const wy::SceneObject& me = object();
  // This is a speed, not a step, so no dt is applied: a forward axis of 0.5 at the default speed
  // of 2 asks for 1.
  const wy::Vec3 speed = me.forward() * (in.axis(verticalInputName) * movementSpeed) +
                         me.right() * (in.axis(horizontalInputName) * movementSpeed);
  charController->simple_move(speed);  // the mover applies gravity
}

void MouseOrbitDemo::describe(wy::TypeBuilder<MouseOrbitDemo>& t) {
  using C = MouseOrbitDemo;
  t.field("target", &C::target);
  t.field("distance", &C::distance);
  t.field("xSpeed", &C::xSpeed);
  t.field("ySpeed", &C::ySpeed);
  t.field("yMinLimit", &C::yMinLimit);
  t.field("yMaxLimit", &C::yMaxLimit);
  t.field("x", &C::x);
  t.field("y", &C::y);
}

float MouseOrbitDemo::ClampAngle(float angle, float min, float max) {
  // Only one turn is corrected: 370 becomes 10, but 800 becomes 440 and is then cut to the
  // maximum.
  if (angle < -360) angle += 360;
  if (angle > 360) angle -= 360;
  return wy::clamp(angle, min, max);
}

void MouseOrbitDemo::on_first_tick() {
  const wy::Vec3 e = object().euler_angles();
  // The names cross over: x holds the turn about the vertical axis and y the tilt, matching
  // wy::euler(y, x, 0) below.
  x = e.y;
  y = e.x;
  // Adds to the constraints already set, so that physics does not turn the camera.
  if (auto* body = object().get_component<wy::RigidBody>()) body->set_constraints(body->constraints() | wy::freeze_rotation);
}

void MouseOrbitDemo::on_late_tick() {
  const wy::SceneObject* t = target.get();
  if (!t) return;
  const wy::Input& in = world().get<wy::Input>();
  // The factor is fixed, not the frame time: an axis value of 1 at the default 250 turns by 5
  // degrees.
  x += in.axis("Mouse X") * xSpeed * 0.02f;
  y -= in.axis("Mouse Y") * ySpeed * 0.02f;
  y = ClampAngle(y, yMinLimit, yMaxLimit);
  const wy::Quat rotation = wy::euler(y, x, 0);
  // At zero angles and the default distance the camera sits at the target plus (0, 0, -8); the
  // rotation swings that offset around.
  object().set_pose(rotation * wy::Vec3{0, 0, -distance} + t->position(), rotation);
}

}  // namespace game
