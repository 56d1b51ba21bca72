#pragma once
// Walks its object along the world's nav mesh toward a destination, in its frame tick, at
// `speed`, turning toward travel at `turnSpeed` while `faceTravel`. The path is computed in
// set_destination itself, so it is never pending afterwards.
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace wy {

class NavAgent : public Component {
  WY_COMPONENT(NavAgent)
 public:
  static void describe(TypeBuilder<NavAgent>& t) {
    t.field("speed", &NavAgent::speed);
    t.field("turnSpeed", &NavAgent::turnSpeed);
    t.field("stoppingDistance", &NavAgent::stoppingDistance);
    t.field("faceTravel", &NavAgent::faceTravel);
    t.field("isStopped", &NavAgent::stopped_);
  }
  float speed = 3.5f;
  float turnSpeed = 120.0f;  // degrees per second
  float stoppingDistance = 0.0f;
  bool faceTravel = true;

  // A path toward target, or the partial path to the reachable point nearest it. False, and
  // no path, when the agent is off the mesh, the target nowhere near it, or there is no mesh.
  bool set_destination(Vec3 target);
  void reset_path();
  bool path_pending() const { return false; }
  bool has_path() const { return !corners_.empty(); }
  bool path_complete() const { return complete_; }
  Vec3 destination() const { return destination_; }
  // Stopped agents keep their path and resume it when released.
  bool is_stopped() const { return stopped_; }
  void set_is_stopped(bool on) { stopped_ = on; }
  Vec3 velocity() const { return velocity_; }
  // Along the path from the agent; 0 without one.
  float remaining_distance() const;
  // Puts the object at the mesh point nearest `point` (its own position by default); false
  // when there is none within reach. The path is dropped.
  bool place(Vec3 point);
  bool place();

  void on_tick() override;

 private:
  bool mesh_ready();
  void turn_toward(Vec3 travel, float dt);
  std::vector<Vec3> corners_;  // the ones still ahead
  Vec3 destination_{};
  Vec3 velocity_{};
  bool complete_ = false;
  bool stopped_ = false;
  bool warned_ = false;
};

}  // namespace wy
