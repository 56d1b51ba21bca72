/*
 * Turns props each tick. The billboard follows the camera, the turntable spins at a set rate, and
 * the viewer turns by how far the pointer moved since the last drag step. The billboard and the
 * viewer keep looking for the main camera until they have one, and do nothing before that.
 */
#include "player/ambient_motion.h"

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "platform/physics/physics_world.h"
#include "shared/ambient.h"

namespace game {
namespace {
wy::Vec3 to_screen(wy::Vec2 p) { return {p.x, p.y, 0}; }
}  // namespace

void billboard::describe(wy::TypeBuilder<billboard>& t) { t.field("cam", &billboard::cam); }

void billboard::on_tick() {
  if (!cam) cam = wy::main_camera(world());
  if (!cam) return;
  const wy::Vec3 to_cam = cam->object().position() - object().position();
  if (to_cam.length() < 1e-6f) return;  // no direction to face
  // The half turn multiplies on the right, in the object's own frame, so its forward axis ends up
  // pointing away from the camera.
  object().set_rotation(wy::look_rotation(to_cam) * wy::angle_axis(180, wy::Vec3::up()));
}

void rotateCar::describe(wy::TypeBuilder<rotateCar>& t) {
  t.field("Speed", &rotateCar::Speed);
  t.field("rot", &rotateCar::rot);
}

// With rot (0, 1, 0), Speed 90 and a 0.02 s frame this turns 1.8 degrees.
void rotateCar::on_tick() { object().rotate(rot * (Speed * world().dt())); }

void MoveableObject::describe(wy::TypeBuilder<MoveableObject>& t) {
  t.field("objectNumber", &MoveableObject::objectNumber);
}

void rotationObject::describe(wy::TypeBuilder<rotationObject>& t) {
  t.field("targetLayer", &rotationObject::targetLayer);
  t.field("rotationRate", &rotationObject::rotationRate);
  t.field("xRotation", &rotationObject::xRotation);
  t.field("yRotation", &rotationObject::yRotation);
  t.field("invertX", &rotationObject::invertX);
  t.field("invertY", &rotationObject::invertY);
  t.field("touchAnywhere", &rotationObject::touchAnywhere);
  t.field("m_previousX", &rotationObject::m_previousX);
  t.field("m_previousY", &rotationObject::m_previousY);
  t.field("m_camera", &rotationObject::m_camera);
  t.field("m_rotating", &rotationObject::m_rotating);
}

void rotationObject::on_create() { m_camera = wy::main_camera(world()); }

// Needs m_camera to be set; on_tick returns early without one.
bool rotationObject::pointer_over_target() const {
  const wy::Ray ray = m_camera->screen_point_to_ray(to_screen(world().get<wy::Input>().pointer_position()));
  return world().get<wy::PhysicsWorld>()
      .raycast(ray, ambient::kViewerRayLength, static_cast<uint32_t>(targetLayer))
      .has_value();
}

void rotationObject::on_tick() {
  // The player's camera may come after the viewer: take it once there is one.
  if (!m_camera) m_camera = wy::main_camera(world());
  if (!m_camera) return;
  // Once m_rotating is set the ray test is skipped, so a drag goes on when the pointer slides off
  // the target.
  if (!touchAnywhere && !m_rotating && !pointer_over_target()) return;
  const wy::Input& in = world().get<wy::Input>();
  const wy::Vec2 p = in.pointer_position();
  // Taking the press point as the previous one makes the drag step in this same tick zero, so the
  // object does not jump from where the last drag ended.
  if (in.pointer_button_down(0)) {
    m_rotating = true;
    m_previousX = p.x;
    m_previousY = p.y;
  }
  if (in.pointer_button(0)) drag(p);
  if (in.pointer_button_up(0)) m_rotating = false;
}

void rotationObject::drag(wy::Vec2 p) {
  const float dx = (p.x - m_previousX) * rotationRate;
  const float dy = (p.y - m_previousY) * rotationRate;
  // Horizontal movement turns about y and vertical about x. With rotationRate 3 and xRotation on,
  // 4 units to the right give dx 12 and about_y -12, or 12 with invertX.
  float about_x = yRotation ? -dy : 0;
  float about_y = xRotation ? -dx : 0;
  if (invertY) about_x = -about_x;
  if (invertX) about_y = -about_y;
  // Multiplying on the left turns about fixed axes, not the object's own, so a drag keeps its
  // direction however the object is already turned.
  object().set_rotation(wy::euler(about_x, about_y, 0) * object().rotation());
  m_previousX = p.x;
  m_previousY = p.y;
}

}  // namespace game
