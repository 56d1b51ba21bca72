/*
 * Turns two look inputs into a yaw and pitch, and writes the resulting position and rotation to
 * the rig's object. Both the rig's own late tick and a CameraBrain call update(), so whichever
 * comes first in a frame does the work and the other returns at once. Input is scaled by the frame
 * time, which makes the speeds degrees per second.
 */
#include "platform/camera/camera_rig.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/input/input.h"

namespace wy {

void CameraRig::describe(TypeBuilder<CameraRig>& t) {
  t.field("horizontalMaxSpeed", &CameraRig::horizontalMaxSpeed);
  t.field("horizontalInputName", &CameraRig::horizontalInputName);
  t.field("horizontalInput", &CameraRig::horizontalInput);
  t.field("horizontalInvert", &CameraRig::horizontalInvert);
  t.field("verticalMaxSpeed", &CameraRig::verticalMaxSpeed);
  t.field("verticalInputName", &CameraRig::verticalInputName);
  t.field("verticalInput", &CameraRig::verticalInput);
  t.field("verticalInvert", &CameraRig::verticalInvert);
  t.field("minPitch", &CameraRig::minPitch);
  t.field("maxPitch", &CameraRig::maxPitch);
  t.field("yaw", &CameraRig::yaw);
  t.field("pitch", &CameraRig::pitch);
  t.field("followTarget", &CameraRig::followTarget);
  t.field("followOffset", &CameraRig::followOffset);
}

// The min and max let the two limits stand in either order: 70 and -70 still keep the pitch within
// -70 to 70.
void CameraRig::on_create() { pitch = clamp(pitch, std::min(minPitch, maxPitch), std::max(minPitch, maxPitch)); }

static float wrap180(float deg) {
  float r = std::fmod(deg + 180.0f, 360.0f);
  // fmod keeps the sign of its input, so -190 gives -10 here and needs the extra turn: 350, then
  // 170.
  if (r < 0) r += 360.0f;
  return r - 180.0f;
}

void CameraRig::update() {
  if (updated_frame_ == world().frame()) return;
  updated_frame_ = world().frame();
  const Input& in = world().get<Input>();
  // A value set by code under an empty name is not reset here, so it turns the rig every frame
  // until code changes it.
  if (!horizontalInputName.empty()) horizontalInput = in.axis(horizontalInputName);
  if (!verticalInputName.empty()) verticalInput = in.axis(verticalInputName);
  const float dt = world().dt();
  const float h = horizontalInvert ? -horizontalInput : horizontalInput;
  const float v = verticalInvert ? -verticalInput : verticalInput;
  // From yaw 170, full input at speed 300 for 0.1 s reaches 200, which wraps to -160.
  yaw = wrap180(yaw + h * horizontalMaxSpeed * dt);
  pitch = clamp(pitch + v * verticalMaxSpeed * dt, std::min(minPitch, maxPitch), std::max(minPitch, maxPitch));
  SceneObject& me = object();
  // With no live target the object keeps its position; the offset is added as it is, not turned
  // with the yaw.
  if (SceneObject* t = followTarget.get()) me.set_position(t->position() + followOffset);
  me.set_rotation(euler(pitch, yaw, 0));
}

}  // namespace wy
