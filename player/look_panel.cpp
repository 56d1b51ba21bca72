/*
 * Turns a finger drag that begins on this panel into input values on a camera rig. The first tick
 * finds the rig and sets how it is fed; a press then records the pointer id, each tick copies that
 * finger's movement to the rig, and a release zeroes it.
 */
#include "player/look_panel.h"

#include "platform/core/world.h"
#include "platform/input/input.h"
#include "frontend/stored_prefs.h"
#include "shared/prefs.h"
#include "shared/tags.h"

namespace game {

void CameraControllerPanel::describe(wy::TypeBuilder<CameraControllerPanel>& t) {
  using C = CameraControllerPanel;
  t.field("pressed", &C::pressed);
  t.field("isMobile", &C::isMobile);
  t.field("sensitivity", &C::sensitivity);
  t.field("CamRig", &C::CamRig);
  t.field("fingerId", &C::fingerId);
}

void CameraControllerPanel::on_first_tick() {
  wy::SceneObject* found = world().find_with_tag(tag::CamRigFind);
  CamRig = found ? found->get_component<wy::CameraRig>() : nullptr;
  if (!CamRig) {
    if (warned_.first(1)) world().log().warn("{}: no camera rig tagged \"CamRigFind\"; dragging turns nothing", describe_location());
    return;
  }
  wy::CameraRig& r = *CamRig.get();
  // Here the rig reads the mouse axes itself and keeps its own speeds: neither the stored value
  // nor sensitivity is applied.
  if (!isMobile) {
    r.horizontalInputName = "Mouse X";
    r.verticalInputName = "Mouse Y";
    return;
  }
  // Presence decides, not the value: a stored 0 stops the look.
  const float speed = pref_present(world(), prefkey::Sens) ? read_pref(world(), prefkey::Sens) : sensitivity;
  r.horizontalMaxSpeed = speed;
  r.verticalMaxSpeed = speed;
  // The rig then reads only what this panel sets.
  r.horizontalInputName.clear();
  r.verticalInputName.clear();
}

void CameraControllerPanel::on_pointer_down(const wy::PointerEvent& e) {
  // A press over another object, a child of the panel included, starts no drag.
  if (e.object_under.get() != &object()) return;
  pressed = true;
  fingerId = e.pointer_id;
}

void CameraControllerPanel::on_pointer_up(const wy::PointerEvent&) {
  pressed = false;
  if (!CamRig) return;
  // on_tick stops writing once pressed is false, so the last drag's values are cleared here.
  CamRig->horizontalInput = 0;
  CamRig->verticalInput = 0;
}

void CameraControllerPanel::on_tick() {
  if (!pressed || !CamRig) return;
  const float dt = world().dt();
  for (const wy::Touch& t : world().get<wy::Input>().touches()) {
    if (t.finger_id != fingerId) continue;
    if (t.phase == wy::TouchPhase::moved) {
      // A delta of 10 in a 0.02 s tick gives 10 * 0.02 * 20 = 4.
      CamRig->verticalInput = t.delta.y * dt * 20;
      CamRig->horizontalInput = t.delta.x * dt * 20;
    } else if (t.phase == wy::TouchPhase::stationary) {
      CamRig->verticalInput = 0;
      CamRig->horizontalInput = 0;
    }
  }
}

}  // namespace game
