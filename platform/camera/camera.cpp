/*
 * Converts between screen pixels and world space for a camera and edits its layer mask. Both
 * conversions use one model: pixels map to -1..1, are scaled by the tangent of half the vertical
 * field of view, with aspect widening x, and the view looks along local +z. The screen size comes
 * from Input on each call.
 */
#include "platform/camera/camera.h"

#include <cmath>

#include "platform/core/world.h"
#include "platform/input/input.h"

namespace wy {

void Camera::describe(TypeBuilder<Camera>& t) {
  t.field("fieldOfView", &Camera::fieldOfView);
  t.field("nearClip", &Camera::nearClip);
  t.field("farClip", &Camera::farClip);
  t.field("cullingMask", &Camera::cullingMask);
  t.field("depth", &Camera::depth);
  t.field("backgroundColor", &Camera::backgroundColor);
}

// Guards each use of bit: shifting a 32-bit value by a negative count or by 32 and more is
// undefined.
static bool valid_layer(int layer) { return layer >= 0 && layer < 32; }
// Unsigned, so that layer 31 does not shift into a sign bit.
static unsigned bit(int layer) { return 1u << static_cast<unsigned>(layer); }

bool Camera::shows_layer(int layer) const {
  return valid_layer(layer) && (static_cast<unsigned>(cullingMask) & bit(layer)) != 0;
}

void Camera::show_layer(int layer) {
  if (valid_layer(layer)) cullingMask = static_cast<int>(static_cast<unsigned>(cullingMask) | bit(layer));
}

void Camera::hide_layer(int layer) {
  // Clears one bit and keeps the others: hiding layer 3 in a mask of 12 leaves 4.
  if (valid_layer(layer)) cullingMask = static_cast<int>(static_cast<unsigned>(cullingMask) & ~bit(layer));
}

bool Camera::shows_layer(std::string_view name) const {
  // An unknown name yields a negative layer, which valid_layer turns into false.
  return shows_layer(world().layer_from_name(name));
}

void Camera::show_layer(std::string_view name) {
  int l = world().layer_from_name(name);
  if (l < 0) world().log().warn("camera {}: no layer named \"{}\"", describe_location(), name);
  else show_layer(l);
}

void Camera::hide_layer(std::string_view name) {
  int l = world().layer_from_name(name);
  if (l < 0) world().log().warn("camera {}: no layer named \"{}\"", describe_location(), name);
  else hide_layer(l);
}

float Camera::aspect() const {
  const Input& in = world().get<Input>();
  return static_cast<float>(in.screen_width()) / static_cast<float>(in.screen_height());
}

Ray Camera::screen_point_to_ray(Vec3 screen) const {
  const Input& in = world().get<Input>();
  // On a screen 1920 wide, x = 1440 gives 0.5, halfway from the centre to the right edge.
  const float nx = 2.0f * screen.x / static_cast<float>(in.screen_width()) - 1.0f;
  const float ny = 2.0f * screen.y / static_cast<float>(in.screen_height()) - 1.0f;
  const float half = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  // Kept unnormalized because z = 1 makes nearClip a depth in the origin below; the unit-length
  // dir would stop short of the near plane away from the centre.
  const Vec3 local{nx * aspect() * half, ny * half, 1.0f};
  const Vec3 dir = object().transform_direction(local).normalized();
  const Vec3 eye = object().position();
  // The near plane sits nearClip along the view axis, so the ray starts further along
  // off-centre directions.
  return Ray{eye + object().transform_direction(local) * nearClip, dir};
}

Vec3 Camera::world_to_screen_point(Vec3 point) const {
  const Input& in = world().get<Input>();
  const Vec3 local = object().inverse_transform_direction(point - object().position());
  // Must come before the divisions, which would divide by zero at z = 0 and mirror points behind
  // the camera onto the screen.
  if (local.z <= 0) return {0, 0, local.z};
  // At 90 degrees half is 1, so a point with local y = 2 and z = 4 gets ny = 0.5 and lands three
  // quarters of the way up.
  const float half = std::tan(fieldOfView * 0.5f * kDeg2Rad);
  const float nx = local.x / (local.z * aspect() * half);
  const float ny = local.y / (local.z * half);
  return {(nx + 1.0f) * 0.5f * static_cast<float>(in.screen_width()),
          (ny + 1.0f) * 0.5f * static_cast<float>(in.screen_height()), local.z};
}

Camera* main_camera(World& w) {
  // A tagged object without an active, enabled camera is passed over, and the search goes on to
  // the next.
  for (SceneObject* o : w.find_all_with_tag("MainCamera"))
    if (Camera* c = o->get_component<Camera>(); c && c->is_active_and_enabled()) return c;
  return nullptr;
}

}  // namespace wy
