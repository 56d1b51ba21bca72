#pragma once
// Small builders for physics scenes: a world stepping one physics step a frame, ground,
// boxes, and a component that journals trigger contacts and taps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/physics/character_mover.h"
#include "platform/physics/collider.h"
#include "platform/physics/contact_listener.h"
#include "platform/physics/physics_settings.h"
#include "platform/physics/physics_world.h"
#include "platform/physics/register.h"
#include "platform/physics/rigid_body.h"

namespace wy::test {

// One physics step per frame keeps step counts easy to read.
inline WorldSettings physics_world_settings(std::string name = "phys") {
  WorldSettings s;
  s.name = std::move(name);
  s.clock.frame_time = 0.02;
  return s;
}

inline SceneObject& make_box(World& w, std::string name, Vec3 pos, Vec3 size,
                             SceneObject* parent = nullptr) {
  SceneObject& o = w.create_object(std::move(name), parent);
  o.set_position(pos);
  o.add_component<BoxCollider>().set_size(size);
  return o;
}

inline SceneObject& make_ground(World& w) {
  return make_box(w, "ground", {0, -0.5f, 0}, {40, 1, 40});
}

inline RigidBody& add_body(SceneObject& o, float mass = 1) {
  auto& b = o.add_component<RigidBody>();
  b.set_mass(mass);
  return b;
}

inline PhysicsWorld& physics(World& w) { return w.get<PhysicsWorld>(); }

// Writes "<label>:<event> <other object's name>" for every trigger contact and tap.
class ContactLog : public Component, public TriggerListener, public TapListener {
  WY_COMPONENT(ContactLog)
 public:
  static void describe(TypeBuilder<ContactLog>&) {}
  std::vector<std::string>* lines = nullptr;
  std::string label;
  std::function<void(Collider&)> on_enter;
  void add(const std::string& s) {
    if (lines) lines->push_back(label + ":" + s);
  }
  void on_trigger_enter(Collider& c) override {
    add("enter " + c.object().name());
    if (on_enter) on_enter(c);
  }
  void on_trigger_stay(Collider& c) override { add("stay " + c.object().name()); }
  void on_trigger_exit(Collider& c) override { add("exit " + c.object().name()); }
  void on_tap() override { add("tap"); }
};

inline ContactLog& log_contacts(SceneObject& o, std::vector<std::string>& lines, std::string label) {
  auto& c = o.add_component<ContactLog>();
  c.lines = &lines;
  c.label = std::move(label);
  return c;
}

inline int count(const std::vector<std::string>& lines, const std::string& s) {
  int n = 0;
  for (auto& l : lines) n += l == s;
  return n;
}

}  // namespace wy::test
