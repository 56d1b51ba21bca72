#pragma once
// Hooks of physics that a component takes by deriving from these interfaces besides
// Component (as a car's SteeringGate): trigger contacts of its object's colliders (and of
// colliders moving with a body on its object), and taps on its object's colliders.
namespace wy {

class Collider;

class TriggerListener {
 public:
  virtual ~TriggerListener() = default;
  virtual void on_trigger_enter(Collider&) {}
  virtual void on_trigger_stay(Collider&) {}
  virtual void on_trigger_exit(Collider&) {}
};

class TapListener {
 public:
  virtual ~TapListener() = default;
  // A pointer press whose ray from the main camera hit one of the object's colliders.
  virtual void on_tap() = 0;
};

}  // namespace wy
