/*
 * Lets scene tests see what the platform did to a component and when. The lifecycle hooks of Probe
 * append a line to the Journal fetched from their own world, made of the hook's word and the
 * object's path, such as "create /Car". Scene data reaches the fields through the names given in
 * describe, so register_probe_types has to run before data that names Probe or Other is read.
 */
#pragma once
// Component types for scene-data tests: one of every field kind, and hooks that write to a
// per-world journal.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/scene_object.h"
#include "platform/core/world.h"

namespace wy::test {

// Lines stay in the order the hooks ran, so comparing two results of at() tells which hook came
// first.
struct Journal {
  std::vector<std::string> lines;
  bool has(const std::string& s) const {
    for (const auto& l : lines)
      if (l == s) return true;
    return false;
  }
  // Position of the first line equal to s, or -1.
  int at(const std::string& s) const {
    for (size_t i = 0; i < lines.size(); ++i)
      if (lines[i] == s) return static_cast<int>(i);
    // A missing line sorts before any real position, so check has() before comparing.
    return -1;
  }
};

class Probe : public Component {
  WY_COMPONENT(Probe)
 public:
  bool flag = false;
  int count = 3;
  float speed = 1.5f;
  std::string label = "code";
  Vec3 offset{};
  Quat turn{};
  Color tint{};
  ObjectRef target;
  Ref<Probe> partner;
  TemplateRef spawn;
  std::vector<int> numbers;
  std::vector<ObjectRef> points;
  int progress = 0;    // saved
  bool unlocked = false;  // saved
  ObjectRef anchor;       // saved
  float litres = 0;       // saved
  // Copy of progress taken when the first tick runs; -1 until then. It is left out of describe, so
  // scene data cannot set it.
  int seen_at_first_tick = -1;

  void on_create() override { note("create"); }
  void on_enable() override { note("enable"); }
  void on_first_tick() override {
    seen_at_first_tick = progress;
    note("first");
  }
  void on_destroy() override { note("destroy"); }

  static void describe(TypeBuilder<Probe>& t) {
    t.field("flag", &Probe::flag);
    t.field("count", &Probe::count);
    t.field("speed", &Probe::speed);
    t.field("label", &Probe::label);
    t.field("offset", &Probe::offset);
    t.field("turn", &Probe::turn);
    t.field("tint", &Probe::tint);
    t.field("target", &Probe::target);
    t.field("partner", &Probe::partner);
    t.field("spawn", &Probe::spawn);
    t.field("numbers", &Probe::numbers);
    t.field("points", &Probe::points);
    t.field("progress", &Probe::progress).saved();
    t.field("unlocked", &Probe::unlocked).saved();
    t.field("anchor", &Probe::anchor).saved();
    t.field("litres", &Probe::litres).saved();
  }

 private:
  void note(const char* what) { world().get<Journal>().lines.push_back(std::string(what) + " " + object().path()); }
};

// Another type, so component references can miss.
class Other : public Component {
  WY_COMPONENT(Other)
 public:
  int value = 0;
  static void describe(TypeBuilder<Other>& t) { t.field("value", &Other::value); }
};

inline void register_probe_types() {
  // Called again by each test's set-up, so adding a type twice must be harmless.
  TypeRegistry::instance().add<Probe>();
  TypeRegistry::instance().add<Other>();
}

}  // namespace wy::test
