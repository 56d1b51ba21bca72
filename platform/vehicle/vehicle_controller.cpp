/*
 * Simulates the car's engine, gearbox, brakes and steering on the client with authority, and
 * follows the network stream elsewhere. Each physics tick reads the engine speed from the driven
 * wheels, picks a gear, turns pedal and ratio into wheel torque, and hands torque, brake and
 * steering angle to the wheel colliders. set_input() and apply_remote() only store values, which
 * the ticks then use. The late tick poses the visible wheels and the steering wheel from the
 * results on every client.
 */
#include "platform/vehicle/vehicle_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/net/network_view.h"
#include "platform/physics/rigid_body.h"

namespace wy {

void VehicleController::describe(TypeBuilder<VehicleController>& t) {
  t.field("engine_running", &VehicleController::engine_running_);
  t.field("fuel", &VehicleController::fuel_).saved();
  t.field("max_speed", &VehicleController::max_speed_).saved();
  t.field("gear_ratios", &VehicleController::gear_ratios_).saved();
  t.field("gear", &VehicleController::gear_).saved();
  t.field("wheel_visuals", &VehicleController::wheel_visuals_).saved();
  t.field("wheel_colliders", &VehicleController::wheel_colliders_).saved();
  t.field("steering_wheel", &VehicleController::steering_wheel_).saved();
  t.field("mass", &VehicleController::mass);
  t.field("forward_gears", &VehicleController::forward_gears);
  t.field("idle_rpm", &VehicleController::idle_rpm);
  t.field("redline_rpm", &VehicleController::redline_rpm);
  t.field("peak_torque", &VehicleController::peak_torque);
  t.field("peak_torque_rpm", &VehicleController::peak_torque_rpm);
  t.field("shift_up_rpm", &VehicleController::shift_up_rpm);
  t.field("shift_down_rpm", &VehicleController::shift_down_rpm);
  t.field("gear_spread", &VehicleController::gear_spread);
  t.field("efficiency", &VehicleController::efficiency);
  t.field("drive", &VehicleController::drive);
  t.field("max_brake_torque", &VehicleController::max_brake_torque);
  t.field("max_steer_angle", &VehicleController::max_steer_angle);
  t.field("steer_speed", &VehicleController::steer_speed);
  t.field("steering_wheel_turn", &VehicleController::steering_wheel_turn);
  t.field("air_drag", &VehicleController::air_drag);
  t.field("engine_inertia", &VehicleController::engine_inertia);
  t.field("fuel_idle_rate", &VehicleController::fuel_idle_rate);
  t.field("fuel_full_rate", &VehicleController::fuel_full_rate);
  t.method("start_engine", &VehicleController::start_engine);
  t.method("stop_engine", &VehicleController::stop_engine);
  t.method("reinit_gears", &VehicleController::reinit_gears);
}

namespace {
bool finite_positive(float v) { return std::isfinite(v) && v > 0; }
// Converts radians per second to revolutions per minute, about 9.55.
constexpr float kRpmPerRadS = 60.0f / (2 * kPi);
}  // namespace

// A value that is not finite keeps the old level, and a negative one empties the tank.
void VehicleController::set_fuel(float litres) {
  if (!std::isfinite(litres)) {
    world().log().warn("{}: fuel {} is not a number of litres; kept {}", describe_location(), litres, fuel_);
    return;
  }
  fuel_ = std::max(0.0f, litres);
}

float VehicleController::speed_kmh() const {
  RigidBody* b = object().get_component<RigidBody>();
  // Signed speed along the car's nose: 10 m/s forward gives 36, rolling backward gives a negative
  // number, and sliding sideways gives 0.
  return b ? dot(b->velocity(), object().forward()) * 3.6f : 0.0f;
}

float VehicleController::wheel_radius() const {
  // The first usable radius stands for all wheels. The fallback keeps the result above zero,
  // because reinit_gears() divides by it.
  for (const auto& w : wheel_colliders_)
    if (WheelCollider* c = w.get(); c && finite_positive(c->radius)) return c->radius;
  return 0.35f;
}

void VehicleController::reinit_gears() {
  // Counts before the checks, so a refused call counts too. The calls made from this class's own
  // ticks take the increment back.
  ++reinit_count_;
  int n = std::clamp(forward_gears, 1, 10);
  if (!finite_positive(max_speed_) || !finite_positive(redline_rpm)) {
    world().log().warn("{}: maximum speed {} km/h cannot set the gears; they stay as they were",
                       describe_location(), max_speed_);
    return;
  }
  // Top gear reaches the maximum speed at the redline.
  const float wheel_rad_s = (max_speed_ / 3.6f) / wheel_radius();
  // At 180 km/h (50 m/s) a 0.35 m wheel turns at about 142.9 rad/s; a redline of 6000 rpm is about
  // 628.3 rad/s, so the top ratio is about 4.4.
  const float top = (redline_rpm / kRpmPerRadS) / wheel_rad_s;
  const float spread = std::max(1.0f, std::isfinite(gear_spread) ? gear_spread : 3.2f);
  gear_ratios_.assign(static_cast<size_t>(n), top);
  for (int i = 0; i < n; ++i) {
    // Runs from 1 in first gear to 0 in top gear, which spaces the ratios by equal factors. With
    // five gears and a spread of 3.2, first is 3.2 times the top ratio and third about 1.79 times.
    // A single gear would divide by zero, hence the special case.
    float f = n == 1 ? 0.0f : static_cast<float>(n - 1 - i) / static_cast<float>(n - 1);
    gear_ratios_[static_cast<size_t>(i)] = top * std::pow(spread, f);
  }
  // Reverse (-1) survives a new set of ratios, a gear above the new count drops to the highest,
  // and 0, which is not a gear here, becomes first.
  gear_ = std::clamp(gear_, -1, n);
  if (gear_ == 0) gear_ = 1;
}

void VehicleController::set_steering_wheel(SceneObject* visual) {
  steering_wheel_ = ObjectRef(visual);
  // A new visual has its own rest rotation, which update_visuals() reads before turning it for the
  // first time.
  steering_rest_known_ = false;
}

void VehicleController::set_wheel(Corner c, SceneObject* visual, WheelCollider* collider) {
  auto i = static_cast<size_t>(c);
  // Both lists always get four entries, so setting one corner leaves the others empty or as they
  // were.
  wheel_visuals_.resize(4);
  wheel_colliders_.resize(4);
  wheel_visuals_[i] = ObjectRef(visual);
  wheel_colliders_[i] = Ref<WheelCollider>(collider);
}

SceneObject* VehicleController::wheel_visual(Corner c) const {
  auto i = static_cast<size_t>(c);
  return i < wheel_visuals_.size() ? wheel_visuals_[i].get() : nullptr;
}

WheelCollider* VehicleController::wheel_collider(Corner c) const {
  auto i = static_cast<size_t>(c);
  return i < wheel_colliders_.size() ? wheel_colliders_[i].get() : nullptr;
}

bool VehicleController::has_authority() const {
  NetworkView* v = object().get_component<NetworkView>();
  // A car without a network view is driven locally.
  return !v || v->is_mine();
}

void VehicleController::set_input(float throttle, float brake, float steer) {
  // The finite check comes first because clamping would let a NaN through and it would then spread
  // into the wheel torques.
  auto clean = [](float x, float lo, float hi) { return std::isfinite(x) ? std::clamp(x, lo, hi) : 0.0f; };
  throttle_ = clean(throttle, 0, 1);
  brake_ = clean(brake, 0, 1);
  steer_target_ = clean(steer, -1, 1);
}

void VehicleController::apply_remote(bool running, float fuel, float steer) {
  // The driving client is the source of these values, so a late stream message must not overwrite
  // them.
  if (has_authority()) return;
  engine_running_ = running;
  if (std::isfinite(fuel)) fuel_ = std::max(0.0f, fuel);
  if (std::isfinite(steer)) steer_ = std::clamp(steer, -1.0f, 1.0f);
}

void VehicleController::on_first_tick() {
  if (RigidBody* b = object().get_component<RigidBody>(); b && finite_positive(mass)) b->set_mass(mass);
  // Ratios that came with the scene or a save are kept; only a car without any computes them.
  if (gear_ratios_.empty()) {
    reinit_gears();
    // Scene set-up is not a re-initialisation the game asked for.
    --reinit_count_;
  }
}

// Torque peaks at peak_torque_rpm and falls off as a parabola. With idle 1000, peak 4000 and
// redline 6000 the span is 3000, so idle gives half the peak torque. The fade covers the last 3%,
// from 5820 rpm; at 5910 it is 90 / 180 = 0.5.
float VehicleController::engine_torque(float rpm) const {
  if (rpm >= redline_rpm) return 0;
  const float span = std::max(redline_rpm - peak_torque_rpm, peak_torque_rpm - idle_rpm);
  const float x = (rpm - peak_torque_rpm) / std::max(span, 1.0f);
  const float curve = peak_torque * std::max(0.3f, 1.0f - 0.5f * x * x);
  // The limiter fades the torque out over the last few percent below the redline.
  const float fade = clamp01((redline_rpm - rpm) / (0.03f * redline_rpm));
  return curve * fade;
}

void VehicleController::on_physics_tick() {
  RigidBody* body = object().get_component<RigidBody>();
  if (!body) return;
  const float dt = world().dt();
  Wheels wheels;
  for (size_t i = 0; i < 4; ++i) wheels[i] = i < wheel_colliders_.size() ? wheel_colliders_[i].get() : nullptr;
  if (!has_authority()) {
    follow_stream(*body, wheels);
    return;
  }
  // Authority has just come back, so the body returns to being simulated. The flag limits this to
  // a body that followed the stream; one made kinematic by other code while this client drives
  // stays so.
  if (following_) {
    body->set_kinematic(false);
    following_ = false;
  }
  // Ratios lost after set-up (scene data, a save) come back from a usable top speed; that is
  // not a re-initialisation the game asked for, and an unusable one was reported at set-up.
  if (gear_ratios_.empty() && finite_positive(max_speed_) && finite_positive(redline_rpm)) {
    reinit_gears();
    --reinit_count_;
  }
  // Valid gears are -1 and 1 up to the number of ratios. First gear stays valid even with no
  // ratios, where ratio_of() gives 0.
  if (gear_ != -1 && (gear_ < 1 || gear_ > std::max(static_cast<int>(gear_ratios_.size()), 1))) gear_ = 1;

  const float speed = dot(body->velocity(), object().forward());
  // Must come before shift_gears(), which compares the fresh rpm_ with the shift limits.
  const int driven_count = measure_engine_speed(wheels);
  shift_gears(speed, dt);
  const bool reverse = gear_ == -1;
  // In reverse the pedals swap roles: the brake pedal drives the car backward and the throttle
  // slows it.
  const float pedal = reverse ? brake_ : throttle_;
  const float braking = reverse ? throttle_ : brake_;
  float wheel_torque = 0;
  if (engine_running_ && fuel_ > 0 && driven_count > 0)
    wheel_torque = engine_torque(rpm_) * pedal * ratio_of(gear_) * efficiency / static_cast<float>(driven_count);
  // ratio_of() is never negated for reverse, so the direction is applied here.
  if (reverse) wheel_torque = -wheel_torque;
  drive_wheels(wheels, {wheel_torque, braking, speed, dt, driven_count});

  const Vec3 v = body->velocity();
  // Drag grows with the square of the speed and points against the motion: a factor of 0.5 at 20
  // m/s gives a force of 200.
  if (std::isfinite(air_drag) && air_drag > 0) body->add_force(v * (-air_drag * v.length()));

  // Fuel burns on the client that drives; the others get the level from the stream.
  if (engine_running_ && fuel_ > 0) {
    // The rate goes in a straight line from idle use at no pedal to full use at full pedal. A
    // negative result is cut to 0 below, so odd settings cannot refill the tank.
    const float rate = fuel_idle_rate + (fuel_full_rate - fuel_idle_rate) * pedal;
    fuel_ = std::max(0.0f, fuel_ - std::max(0.0f, rate) * dt);
  }
}

void VehicleController::follow_stream(RigidBody& body, const Wheels& wheels) {
  // Another client drives: follow the stream, keep no stale input.
  if (!body.is_kinematic()) body.set_kinematic(true);
  following_ = true;
  // A client that gains authority later starts with no pedal pressed. steer_ is left alone because
  // the stream supplies it for the visible steering wheel.
  throttle_ = brake_ = steer_target_ = 0;
  for (WheelCollider* w : wheels)
    if (w) {
      // Wheel colliders keep the last torque they were given, so values from this client's own
      // driving are cleared.
      w->motor_torque = 0;
      w->brake_torque = 0;
    }
}

float VehicleController::ratio_of(int gear) const {
  // Without gears the engine reaches no wheel; brakes and steering still act.
  const int n = static_cast<int>(gear_ratios_.size());
  if (n == 0) return 0.0f;
  // Reverse uses first gear's ratio. The clamp keeps the index inside the list for other gear
  // values.
  return gear == -1 ? gear_ratios_.front() : gear_ratios_[static_cast<size_t>(std::clamp(gear, 1, n) - 1)];
}

bool VehicleController::driven(size_t wheel) const {
  // Wheels 0 and 1 are the front pair. For front drive the test is true for those two; any value
  // other than all or front drives wheels 2 and 3.
  return drive == static_cast<int>(Drive::all) || (drive == static_cast<int>(Drive::front)) == (wheel < 2);
}

int VehicleController::measure_engine_speed(const Wheels& wheels) {
  // Engine speed from the driven wheels.
  float spin = 0;
  int driven_count = 0;
  for (size_t i = 0; i < 4; ++i)
    if (wheels[i] && driven(i)) {
      spin += wheels[i]->angular_velocity();
      ++driven_count;
    }
  if (driven_count) spin /= static_cast<float>(driven_count);
  // Uses the average spin without its sign, so reverse also gives a positive engine speed: 100
  // rad/s at a ratio of 5 is about 4775 rpm. The idle speed is the floor, also when no wheel is
  // driven.
  rpm_ = std::max(idle_rpm, std::fabs(spin) * ratio_of(gear_) * kRpmPerRadS);
  return driven_count;
}

void VehicleController::shift_gears(float speed, float dt) {
  // Automatic gearbox: reverse from a standstill on the brake, forward on the throttle.
  const int n = static_cast<int>(gear_ratios_.size());
  since_shift_ += dt;
  // Holding the brake brings the car to rest; pressing it again at rest selects reverse.
  if (brake_ <= 0.1f) braking_to_stop_ = false;
  else if (gear_ >= 1 && speed > 1.0f) braking_to_stop_ = true;
  // The flag needs more than 1 m/s to be set: braking from 10 m/s stops and stays in gear, while a
  // brake first pressed at 0.8 m/s goes into reverse once the speed is below 0.5. Changes between
  // forward and reverse do not wait for the shift delay.
  if (gear_ >= 1 && brake_ > 0.1f && throttle_ < 0.1f && speed < 0.5f && !braking_to_stop_) gear_ = -1;
  else if (gear_ == -1 && throttle_ > 0.1f && speed > -0.5f) gear_ = 1;
  else if (gear_ >= 1 && since_shift_ > 0.5f) {
    // At most one gear per half second, so a shift's effect on the engine speed can show before
    // the next one is chosen.
    if (gear_ < n && rpm_ > shift_up_rpm) {
      ++gear_;
      ++upshifts_;
      since_shift_ = 0;
    } else if (gear_ > 1 && rpm_ < shift_down_rpm) {
      --gear_;
      since_shift_ = 0;
    }
  }
}

void VehicleController::drive_wheels(const Wheels& wheels, const WheelInput& in) {
  // Steering eases toward the input, with less lock at speed.
  steer_ = move_toward(steer_, steer_target_, std::max(0.0f, steer_speed) * in.dt);
  // The available angle shrinks with speed in either direction: 70% of max_steer_angle at 15 m/s
  // and 40% at 30 m/s.
  const float lock = max_steer_angle * lerp(1.0f, 0.4f, std::fabs(in.speed) / 30.0f);
  // The engine's inertia through the gearbox slows the driven wheels' spin-up.
  const float used_ratio = ratio_of(gear_);
  // Inertia seen through a gearbox grows with the square of the ratio: 0.2 at a ratio of 10 is
  // felt as 20, or 10 on each of two driven wheels. Low gears therefore spin up more slowly for
  // the same torque.
  const float felt = std::max(0.0f, engine_inertia) * used_ratio * used_ratio /
                     static_cast<float>(std::max(in.driven_count, 1));
  for (size_t i = 0; i < 4; ++i) {
    WheelCollider* w = wheels[i];
    if (!w) continue;
    // Undriven wheels get explicit zeroes, so changing drive at run time leaves no old torque
    // behind. Brakes act on all wheels, steering on the front pair.
    w->drive_inertia = driven(i) ? felt : 0;
    w->motor_torque = driven(i) ? in.torque : 0;
    w->brake_torque = in.braking * max_brake_torque;
    w->steer_angle = i < 2 ? steer_ * lock : 0;
  }
}

void VehicleController::update_visuals() {
  for (size_t i = 0; i < 4 && i < wheel_visuals_.size() && i < wheel_colliders_.size(); ++i) {
    SceneObject* vis = wheel_visuals_[i].get();
    WheelCollider* w = wheel_colliders_[i].get();
    if (!vis || !w) continue;
    Vec3 p;
    Quat q;
    w->get_world_pose(p, q);
    vis->set_pose(p, q);
  }
  if (SceneObject* sw = steering_wheel_.get()) {
    // The rest rotation is read once, before the first turn. Each frame then turns from that rest
    // instead of from the last result, so the angle does not add up: half steer with a turn of 450
    // is always -225 degrees from rest.
    if (!steering_rest_known_) {
      steering_rest_ = sw->local_rotation();
      steering_rest_known_ = true;
    }
    sw->set_local_rotation(steering_rest_ * angle_axis(-steer_ * steering_wheel_turn, Vec3::forward()));
  }
}

// Runs after the ordinary ticks and without an authority check, so cars driven by other clients
// show their wheels and steering too.
void VehicleController::on_late_tick() { update_visuals(); }

}  // namespace wy
