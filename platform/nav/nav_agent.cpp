/*
 * Walks an object along a path found on the world's navigation mesh. Setting a destination stores
 * the path's corners, and each tick spends a travel budget on them, removing those it reaches. The
 * remaining corners are the agent's state: when none are left it stands still. Setting a
 * destination or placing the agent drops the old path first, even if the new request fails.
 */
#include "platform/nav/nav_agent.h"

#include <cmath>

#include "platform/core/scene_object.h"
#include "platform/core/world.h"
#include "platform/nav/nav_mesh.h"

namespace wy {

namespace {
constexpr float kArrived = 1e-3f;
constexpr float kPlaceReach = 4.0f;
constexpr float kSurfaceReach = 1.0f;
}  // namespace

// The warning is logged once per agent, although every request checks again and can succeed once a
// mesh exists.
bool NavAgent::mesh_ready() {
  if (world().get<NavMesh>().available()) return true;
  if (!warned_) world().log().warn("NavAgent at {}: the world has no nav mesh", describe_location());
  warned_ = true;
  return false;
}

bool NavAgent::set_destination(Vec3 target) {
  reset_path();
  destination_ = target;
  if (!mesh_ready()) return false;
  NavPath path = world().get<NavMesh>().find_path(object().position(), target);
  if (path.empty()) return false;
  // A partial path is still followed and returns true; complete_ tells the two apart.
  complete_ = path.complete;
  // The first corner is where the agent stands.
  corners_.assign(path.corners.begin() + 1, path.corners.end());
  // A path of one corner would leave nothing to walk to, so that corner is kept as the goal.
  if (corners_.empty()) corners_.push_back(path.corners.front());
  return true;
}

void NavAgent::reset_path() {
  corners_.clear();
  complete_ = false;
  velocity_ = {};
}

// Length along the corners, not the straight line to the goal: 3 to the first corner and 4 on to
// the next gives 7.
float NavAgent::remaining_distance() const {
  if (corners_.empty()) return 0;
  float d = distance(object().position(), corners_.front());
  for (size_t i = 1; i < corners_.size(); ++i) d += distance(corners_[i - 1], corners_[i]);
  return d;
}

bool NavAgent::place(Vec3 point) {
  reset_path();
  if (!mesh_ready()) return false;
  NavPoint p = world().get<NavMesh>().nearest_point(point, kPlaceReach);
  // When no mesh point is in reach the object stays put, but its path is already gone.
  if (p.found) object().set_position(p.point);
  return p.found;
}

bool NavAgent::place() { return place(object().position()); }

void NavAgent::turn_toward(Vec3 travel, float dt) {
  Vec3 flat{travel.x, 0, travel.z};
  if (!faceTravel || flat.length() < 1e-5f) return;
  Quat want = look_rotation(flat.normalized());
  Quat now = object().rotation();
  float angle = angle_between(now, want);
  float step = std::max(turnSpeed, 0.0f) * dt;
  // The first case also covers an angle of 0, which would otherwise divide by zero. A step of 2.4
  // against an angle of 24 turns a tenth of the way.
  object().set_rotation(angle <= step ? want : slerp(now, want, step / angle));
}

void NavAgent::on_tick() {
  // Cleared first, so that a tick that returns early reports no motion.
  velocity_ = {};
  float dt = world().dt();
  if (corners_.empty() || stopped_ || dt <= 0) return;
  // A stoppingDistance of 0 means walking all the way to the last corner.
  if (remaining_distance() <= stoppingDistance && stoppingDistance > 0) return;
  Vec3 start = object().position();
  Vec3 pos = start;
  float budget = std::max(speed, 0.0f) * dt;
  // One tick may pass several corners: with a budget of 0.3 and a corner 0.1 away, 0.2 is left for
  // the next leg. The kArrived tolerance can take the budget slightly below 0, which ends the
  // loop.
  while (budget > 0 && !corners_.empty()) {
    float d = distance(pos, corners_.front());
    if (d <= budget + kArrived) {
      pos = corners_.front();
      budget -= d;
      corners_.erase(corners_.begin());
    } else {
      pos = pos + (corners_.front() - pos) * (budget / d);
      budget = 0;
    }
  }
  // Corners lie on the mesh but the line between them may not (a ramp between two flats).
  NavPoint ground = world().get<NavMesh>().nearest_point(pos, kSurfaceReach);
  // Only the height is taken, and only if the mesh point lies almost directly above or below; a
  // point off to the side would give the height of another spot.
  if (ground.found && std::abs(ground.point.x - pos.x) + std::abs(ground.point.z - pos.z) < 1e-2f)
    pos.y = ground.point.y;
  object().set_position(pos);
  velocity_ = (pos - start) * (1.0f / dt);
  turn_toward(pos - start, dt);
  if (corners_.empty()) complete_ = false;
}

}  // namespace wy
