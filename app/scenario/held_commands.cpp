// Placing an object straight ahead of a client's camera, so that a tap on it meets its box at
// a chosen distance along the tap ray (the held items' reach).
#include <fmt/format.h>

#include "app/scenario/executor.h"
#include "platform/camera/camera.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace wy::scenario {

void Executor::act_place_ahead(const Command& c) {
  SceneObject& o = object(c.client, c.args[0].text);
  const float distance = *parse_float(c.args[1].text);
  World& w = session_->world(c.client);
  Camera* cam = main_camera(w);
  if (!cam) throw Failure{fmt::format("client {} has no main camera to place {} before", c.client, o.path())};
  auto* box = o.get_component<BoxCollider>();
  if (!box) throw Failure{fmt::format("{} has no box collider to place", o.path())};
  // The ray a tap on the screen's centre casts: from the near plane along the view axis.
  const SceneObject& eye = cam->object();
  const Vec3 centre = cam->world_to_screen_point(eye.position() + eye.forward() * 10.0f);
  const Ray ray = cam->screen_point_to_ray(centre);
  const Quat facing = eye.rotation();
  const Vec3 box_centre = ray.point_at(distance + box->size().z * 0.5f);
  o.set_pose(box_centre - facing * box->center(), facing);
  if (auto* body = o.get_component<RigidBody>()) {
    body->set_velocity({});
    body->set_angular_velocity({});
  }
  w.get<PhysicsWorld>().sync_transforms();
  if (session_->tracing())
    session_->trace(c.client, fmt::format("{} placed {:.2f} along client {}'s centre tap ray", o.path(), distance, c.client));
}

}  // namespace wy::scenario
