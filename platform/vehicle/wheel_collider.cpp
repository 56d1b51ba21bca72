#include "platform/vehicle/wheel_collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/rigid_body.h"

namespace wy {

namespace {
// Simplified magic formula: B = Ca / C, C = 2 - asin(0.8) * 2 / pi, E = 0.7, Ca = 30.
const float kC = 2.0f - std::asin(0.8f) * 2.0f / kPi;
const float kB = 30.0f / kC;
constexpr float kE = 0.7f;
// Below this forward speed slips are measured against it, so a car at rest is not stiff.
constexpr float kSlipSpeedFloor = 1.0f;
constexpr float kRollingResistance = 0.015f;
}  // namespace

float tyre_curve(float slip) {
  const float bx = kB * slip;
  return std::sin(kC * std::atan(bx - kE * (bx - std::atan(bx))));
}

void WheelCollider::configure_substeps(float speed_threshold, int below, int above) {
  substep_speed_threshold = speed_threshold;
  substeps_below = below;
  substeps_above = above;
}

RigidBody* WheelCollider::attached_body() const {
  for (const SceneObject* o = &object(); o; o = o->parent())
    if (RigidBody* b = o->get_component<RigidBody>(); b && b->is_active_and_enabled()) return b;
  return nullptr;
}

void WheelCollider::on_enable() { recount_in_ = 0; }

bool WheelCollider::get_ground_hit(WheelHit& out) const {
  if (!grounded_) return false;
  out = hit_;
  return true;
}

void WheelCollider::get_world_pose(Vec3& position, Quat& rotation) const {
  const SceneObject& o = object();
  const float travel = std::clamp(suspension_distance - compression_, 0.0f, std::max(suspension_distance, 0.0f));
  position = o.position() - o.up() * travel;
  rotation = o.rotation() * angle_axis(steer_angle, Vec3::up()) * angle_axis(spin_angle_, Vec3::right());
}

void WheelCollider::on_physics_tick() {
  RigidBody* body = attached_body();
  const float dt = world().dt();
  if (!body || !(dt > 0)) {
    grounded_ = false;
    return;
  }
  if (recount_in_-- <= 0) {
    // The load a wheel carries at rest is its share of the body.
    int n = 0;
    for (WheelCollider* w : body->object().get_components_in_children<WheelCollider>())
      n += w->attached_body() == body;
    wheels_on_body_ = std::max(n, 1);
    recount_in_ = 50;
  }
  simulate(*body, dt);
}

namespace {
// The tyre's axes on the ground and the contact point's velocity along them.
struct TyreFrame {
  Vec3 fwd, side;
  float v_long = 0, v_lat = 0, denom = 0;
};

TyreFrame tyre_frame(Vec3 wheel_forward, Vec3 right, Vec3 n, Vec3 v) {
  TyreFrame f;
  f.fwd = wheel_forward - n * dot(wheel_forward, n);
  if (f.fwd.length_squared() < 1e-8f) f.fwd = cross(right, n);
  f.fwd = f.fwd.normalized();
  f.side = cross(n, f.fwd).normalized();
  f.v_long = dot(v, f.fwd);
  f.v_lat = dot(v, f.side);
  f.denom = std::max(std::fabs(f.v_long), kSlipSpeedFloor);
  return f;
}

// Friction ellipse, then never more than what stops the sliding within this step: no
// jitter at rest.
void limit_forces(float& fx, float& fy, float grip_x, float grip_y, float cap_x, float cap_y) {
  if (grip_x > 0 && grip_y > 0) {
    const float e = (fx * fx) / (grip_x * grip_x) + (fy * fy) / (grip_y * grip_y);
    if (e > 1) {
      const float s = 1.0f / std::sqrt(e);
      fx *= s;
      fy *= s;
    }
  }
  fx = std::clamp(fx, -cap_x, cap_x);
  fy = std::clamp(fy, -cap_y, cap_y);
}
}  // namespace

bool WheelCollider::usable() const {
  return std::isfinite(radius) && radius > 0 && std::isfinite(suspension_distance) &&
         suspension_distance >= 0 && std::isfinite(spring) && std::isfinite(damper) &&
         std::isfinite(motor_torque) && std::isfinite(brake_torque) && std::isfinite(steer_angle);
}

void WheelCollider::simulate(RigidBody& body, float dt) {
  if (!usable()) {
    grounded_ = false;
    return;
  }
  const float wheel_mass = std::isfinite(mass) && mass > 0 ? mass : 20.0f;
  const float inertia = 0.5f * wheel_mass * radius * radius +
                        (std::isfinite(drive_inertia) ? std::max(0.0f, drive_inertia) : 0.0f);
  const SceneObject& o = object();
  const Vec3 up = o.up();
  const Vec3 mount = o.position();

  QueryFilter filter;
  filter.triggers = TriggerHits::ignore;
  filter.ignore_body = &body;
  auto hit = world().get<PhysicsWorld>().raycast(mount, -up, suspension_distance + radius, filter);
  // On its roof or on a wall the ray meets nothing the tyre can stand on.
  grounded_ = hit && dot(hit->normal, up) > 0.2f;

  const Vec3 wheel_forward = (o.rotation() * angle_axis(steer_angle, Vec3::up())) * Vec3::forward();
  const bool slow = std::fabs(dot(body.velocity(), wheel_forward)) < substep_speed_threshold;
  const int steps = std::max(1, std::min(20, slow ? substeps_below : substeps_above));
  const float brake = std::max(0.0f, brake_torque);

  if (!grounded_) {
    compression_ = 0;
    hit_ = WheelHit{};
    spin_in_air(dt / steps, steps, inertia, brake);
  } else {
    compression_ = std::clamp(suspension_distance + radius - hit->distance, 0.0f, suspension_distance);
    // Another client drives this car: the suspension shows the ground, the spin the stream,
    // and the hit is where the ground is, with no load or slip of this client's making.
    if (!body.follows_transform()) {
      drive_on_ground(body, *hit, {mount, up, wheel_forward}, {dt, steps, inertia, brake});
    } else {
      hit_ = WheelHit{};
      hit_.point = hit->point;
      hit_.normal = hit->normal;
      hit_.collider = Ref<Component>(hit->collider.get());
    }
  }
  spin_angle_ = std::fmod(spin_angle_ + spin_ * dt * kRad2Deg, 360.0f);
}

void WheelCollider::spin_in_air(float h, int steps, float inertia, float brake) {
  // Free in the air: motor and brake alone.
  for (int i = 0; i < steps; ++i) {
    float w = spin_ + h * motor_torque / inertia;
    float b = h * brake / inertia;
    spin_ = std::fabs(w) <= b ? 0.0f : w - std::copysign(b, w);
  }
}

float WheelCollider::suspension_load(RigidBody& body, const Mount& m) const {
  // The spring holds the static share of the body at its rest point (target position) and
  // pushes back from there; the damper acts on the rate of compression; it only pushes.
  const float rate = -dot(body.point_velocity(m.position), m.up);
  const float rest = std::clamp(target_position, 0.0f, 1.0f) * suspension_distance;
  const float load = spring * (compression_ - rest) + damper * rate;
  const float static_load = body.mass() * 9.81f / static_cast<float>(wheels_on_body_);
  return std::clamp(load + static_load, 0.0f, static_load * 6.0f);
}

float WheelCollider::spin_against_tyre(const Spin& s, float load, float grip_x, float v_long, float denom) {
  // Wheel spin, integrated implicitly against the tyre force so a stiff tyre stays stable.
  const float h = s.dt / s.steps;
  const float roll_torque = kRollingResistance * load * radius;
  float fx_sum = 0;
  auto fx_at = [&](float w) { return grip_x * tyre_curve((w * radius - v_long) / denom); };
  for (int i = 0; i < s.steps; ++i) {
    const float fx0 = fx_at(spin_);
    const float eps = 0.01f;
    const float k = std::max(0.0f, (fx_at(spin_ + eps) - fx_at(spin_ - eps)) / (2 * eps));
    const float resist = s.brake + roll_torque;
    float drive = motor_torque - radius * fx0;
    float next = spin_ + h * drive / (s.inertia + h * radius * k);
    // Brakes and rolling resistance oppose the spin and can hold it still, never reverse it.
    const float b = h * resist / (s.inertia + h * radius * k);
    next = std::fabs(next) <= b ? 0.0f : next - std::copysign(b, next);
    spin_ = next;
    fx_sum += fx_at(spin_);
  }
  return fx_sum / s.steps;
}

void WheelCollider::drive_on_ground(RigidBody& body, const RaycastHit& hit, const Mount& m, const Spin& s) {
  const float load = suspension_load(body, m);
  const TyreFrame f = tyre_frame(m.forward, object().right(), hit.normal, body.point_velocity(hit.point));
  const float grip_x = load * std::max(forward_stiffness, 0.0f);
  const float grip_y = load * std::max(sideways_stiffness, 0.0f);
  float fx = spin_against_tyre(s, load, grip_x, f.v_long, f.denom);
  float fy = -grip_y * tyre_curve(std::atan2(f.v_lat, f.denom));
  const float share = body.mass() / static_cast<float>(wheels_on_body_);
  const float slip_long = spin_ * radius - f.v_long;
  limit_forces(fx, fy, grip_x, grip_y, share * std::fabs(slip_long) / s.dt + std::fabs(motor_torque) / radius,
               share * std::fabs(f.v_lat) / s.dt);

  hit_.point = hit.point;
  hit_.normal = hit.normal;
  hit_.forward_dir = f.fwd;
  hit_.sideways_dir = f.side;
  hit_.force = load;
  hit_.forward_slip = slip_long / f.denom;
  hit_.sideways_slip = std::atan2(f.v_lat, f.denom);
  hit_.collider = Ref<Component>(hit.collider.get());
  body.add_force_at_position(m.up * load + f.fwd * fx + f.side * fy, hit.point);
}

}  // namespace wy
