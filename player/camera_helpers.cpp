/*
 * Both components look up this client's own camera target by tag and hand it to the camera system.
 * The rig follower repeats the lookup on each tick, so a replaced player object is picked up
 * without any event. The group binder retries until target and group both exist, registers the
 * target and then stops looking.
 */
#include "player/camera_helpers.h"

#include "platform/core/world.h"
#include "shared/tags.h"

namespace game {

void findcamrig::describe(wy::TypeBuilder<findcamrig>& t) {
  t.field("CameraTarget", &findcamrig::CameraTarget);
  t.field("camRig", &findcamrig::camRig);
}

void findcamrig::on_first_tick() {
  camRig = object().get_component<wy::CameraRig>();
  if (!camRig && warned_.first(1)) world().log().warn("{}: no camera rig on its object", describe_location());
}

void findcamrig::on_tick() {
  if (!camRig) return;
  wy::SceneObject* target = find_own_with_tag(world(), tag::CameraTarget);
  if (!target) {
    // Retried every tick: the own player may not be spawned yet.
    if (no_target_.missed(world().time()))
      world().log().warn("{}: no \"CameraTarget\" of this client's player; the rig stays put", describe_location());
    return;
  }
  no_target_.found();
  // The yaw is written only when the target changes; doing it each tick would overwrite later
  // turns of the rig.
  if (target != CameraTarget.get()) {
    // A new player: look where that player faces, as its spawn point turned it.
    if (wy::SceneObject* p = player_object_of(*target)) camRig->yaw = p->euler_angles().y;
    else camRig->yaw = target->euler_angles().y;
    CameraTarget = target;
  }
  camRig->set_follow(target);
}

void FindTargetCamera::describe(wy::TypeBuilder<FindTargetCamera>& t) {
  t.field("CameraTarget", &FindTargetCamera::CameraTarget);
  t.field("targetGroup", &FindTargetCamera::targetGroup);
}

void FindTargetCamera::on_tick() {
  if (!bound_) bind();
}

void FindTargetCamera::bind() {
  wy::SceneObject* target = find_own_with_tag(world(), tag::CameraTarget);
  wy::SceneObject* group = world().find_with_tag(tag::GroupCameraTarget);
  // Ends up null for a missing object and for one without the component, so one test below covers
  // both.
  targetGroup = group ? group->get_component<wy::CameraTargetGroup>() : nullptr;
  if (!target || !targetGroup) {
    if (missing_.missed(world().time()))
      world().log().warn("{}: {} yet; retrying", describe_location(),
                         target ? "no camera target group tagged \"GroupCameraTarget\"" : "no \"CameraTarget\" of this client's player");
    return;
  }
  CameraTarget = target;
  // bound_ keeps on_tick from calling bind again, which would add the same target twice.
  targetGroup->add_member(*target, 1, 0);
  bound_ = true;
}

}  // namespace game
