/*
 * Measures how far a pressed pointer moved since the last tick and passes that drag on.
 * FixedTouchField takes press and release events and, in its tick, turns positions into TouchDist;
 * FPSControllerCustom copies that to the virtual mouse axes, while touchpadss228 adds it to a
 * camera rig's speeds. Both consumers only read TouchDist, so they depend on the field clearing it
 * when nothing is pressed.
 */
#include "player/touch_field.h"

#include "platform/core/world.h"
#include "platform/input/input.h"

namespace game {

void FixedTouchField::describe(wy::TypeBuilder<FixedTouchField>& t) {
  t.field("TouchDist", &FixedTouchField::TouchDist);
  t.field("PointerOld", &FixedTouchField::PointerOld);
  t.field("PointerId", &FixedTouchField::PointerId);
  t.field("Pressed", &FixedTouchField::Pressed);
}

void FixedTouchField::on_pointer_down(const wy::PointerEvent& e) {
  Pressed = true;
  PointerId = e.pointer_id;
  // Starting from the press position makes the first drag zero instead of a jump from wherever the
  // previous press ended.
  PointerOld = {e.position.x, e.position.y, 0};
}

void FixedTouchField::on_pointer_up(const wy::PointerEvent&) { Pressed = false; }

void FixedTouchField::on_tick() {
  if (!Pressed) {
    TouchDist = {};
    return;
  }
  // The finger that pressed, wherever it now sits in the touch list: by list index, lifting
  // another finger would hand the drag to a different touch and make it jump.
  const wy::Input& in = world().get<wy::Input>();
  const wy::Touch* t = in.touch_by_finger(PointerId);
  // Without a touch for that finger, as with a mouse, the general pointer position stands in.
  const wy::Vec2 now = t ? t->position : in.pointer_position();
  // A move from (100, 200) to (112, 195) gives (12, -5); the old position then advances, so each
  // tick reports only its own movement.
  TouchDist = {now.x - PointerOld.x, now.y - PointerOld.y, 0};
  PointerOld = {now.x, now.y, 0};
}

void FPSControllerCustom::describe(wy::TypeBuilder<FPSControllerCustom>& t) {
  t.field("MoveJoystick", &FPSControllerCustom::MoveJoystick);
  t.field("TouchField", &FPSControllerCustom::TouchField);
}

void FPSControllerCustom::on_tick() {
  wy::Input& in = world().get<wy::Input>();
  // A missing joystick or field writes zeros to its axes instead of skipping them.
  const float h = MoveJoystick ? MoveJoystick->horizontal() : 0.0f;
  const float v = MoveJoystick ? MoveJoystick->vertical() : 0.0f;
  const wy::Vec3 drag = TouchField ? TouchField->TouchDist : wy::Vec3{};
  in.set_virtual_axis("Horizontal", h);
  in.set_virtual_axis("Vertical", v);
  in.set_virtual_axis("Mouse X", drag.x);
  in.set_virtual_axis("Mouse Y", drag.y);
}

void touchpadss228::describe(wy::TypeBuilder<touchpadss228>& t) {
  t.field("CamRig", &touchpadss228::CamRig);
  t.field("touchField", &touchpadss228::touchField);
  t.field("SenstivityX", &touchpadss228::SenstivityX);
  t.field("SenstivityY", &touchpadss228::SenstivityY);
}

void touchpadss228::on_tick() {
  if (!CamRig || !touchField) return;
  const float dt = world().dt();
  // With a drag of 10, sensitivity 2 and a dt of 0.02, this adds 80, while the vertical line adds
  // 0.4.
  CamRig->horizontalMaxSpeed += touchField->TouchDist.x * 200 * SenstivityX * dt;
  CamRig->verticalMaxSpeed += touchField->TouchDist.y * SenstivityY * dt;
}

}  // namespace game
