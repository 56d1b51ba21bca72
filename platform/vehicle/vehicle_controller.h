#pragma once
// The shared car's drive: engine (running flag, fuel), an automatic gearbox whose ratios
// follow the maximum speed, steering, brakes, and the four wheel colliders it drives. Only the
// client that owns the car's network view (or any client, for a car without one) drives; the
// others follow the vehicle state sync.
#include <array>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/vehicle/wheel_collider.h"

namespace wy {

class RigidBody;

enum class Corner { front_left = 0, front_right = 1, rear_left = 2, rear_right = 3 };
enum class Drive { rear = 0, front = 1, all = 2 };

// Implemented by a game component on the car: whether on-screen steering may turn the car.
class SteeringGate {
 public:
  virtual ~SteeringGate() = default;
  virtual bool steering_allowed() const = 0;
};

class VehicleController : public Component {
  WY_COMPONENT(VehicleController)
 public:
  static void describe(TypeBuilder<VehicleController>& t);

  // Engine.
  bool engine_running() const { return engine_running_; }
  void start_engine() { engine_running_ = true; }
  void stop_engine() { engine_running_ = false; }
  float fuel() const { return fuel_; }
  void set_fuel(float litres);

  // Top speed in km/h; gears follow it once re-initialised.
  float max_speed() const { return max_speed_; }
  void set_max_speed(float kmh) { max_speed_ = kmh; }
  void reinit_gears();
  int gear_reinit_count() const { return reinit_count_; }
  const std::vector<float>& gear_ratios() const { return gear_ratios_; }
  int gear() const { return gear_; }  // -1 reverse, 1.. forward
  int upshifts() const { return upshifts_; }
  float engine_rpm() const { return rpm_; }
  float speed_kmh() const;

  // Visuals and wheels, by corner.
  void set_steering_wheel(SceneObject* visual);
  SceneObject* steering_wheel() const { return steering_wheel_.get(); }
  void set_wheel(Corner c, SceneObject* visual, WheelCollider* collider);
  SceneObject* wheel_visual(Corner c) const;
  WheelCollider* wheel_collider(Corner c) const;

  // Driver input: throttle and brake 0..1, steering -1 (left) .. 1 (right). Taken only
  // where this client drives the car.
  void set_input(float throttle, float brake, float steer);
  // This client simulates the car (owner of its view, or a car without a view).
  bool has_authority() const;
  float steer_input() const { return steer_; }

  // Settings (scene data).
  float mass = 1200.0f;
  int forward_gears = 5;
  float idle_rpm = 900.0f;
  float redline_rpm = 6500.0f;
  float peak_torque = 180.0f;
  float peak_torque_rpm = 4000.0f;
  float shift_up_rpm = 6000.0f;
  float shift_down_rpm = 2600.0f;
  float gear_spread = 3.2f;  // first gear's ratio over top gear's
  float efficiency = 0.9f;
  int drive = 0;
  float max_brake_torque = 2500.0f;
  float max_steer_angle = 32.0f;
  float steer_speed = 3.0f;        // full lock per second
  float steering_wheel_turn = 450.0f;  // degrees of the visual at full lock
  float air_drag = 0.4f;
  float engine_inertia = 0.15f;    // kg m2 at the crankshaft
  float fuel_idle_rate = 0.002f;   // litres per second
  float fuel_full_rate = 0.02f;

  void on_first_tick() override;
  void on_physics_tick() override;
  void on_late_tick() override;

  // The state sync of the other clients applies the owner's values here.
  void apply_remote(bool running, float fuel, float steer);

 private:
  using Wheels = std::array<WheelCollider*, 4>;
  struct WheelInput {
    float torque, braking, speed, dt;
    int driven_count;
  };
  float engine_torque(float rpm) const;
  void follow_stream(RigidBody& body, const Wheels& wheels);
  float ratio_of(int gear) const;
  bool driven(size_t wheel) const;
  int measure_engine_speed(const Wheels& wheels);
  void shift_gears(float speed, float dt);
  void drive_wheels(const Wheels& wheels, const WheelInput& in);
  float wheel_radius() const;
  void update_visuals();

  bool engine_running_ = false;
  float fuel_ = 0;
  float max_speed_ = 160.0f;
  std::vector<float> gear_ratios_;
  int gear_ = 1;
  int reinit_count_ = 0;
  int upshifts_ = 0;
  float since_shift_ = 10;
  float rpm_ = 0;
  float throttle_ = 0, brake_ = 0, steer_target_ = 0, steer_ = 0;
  bool following_ = false;
  bool braking_to_stop_ = false;  // the brake held since the car was moving
  std::vector<ObjectRef> wheel_visuals_{4};
  std::vector<Ref<WheelCollider>> wheel_colliders_{4};
  ObjectRef steering_wheel_;
  Quat steering_rest_{};
  bool steering_rest_known_ = false;
};

}  // namespace wy
