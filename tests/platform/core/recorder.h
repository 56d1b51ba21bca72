/*
 * Turns engine hooks and calls by name into text lines, so a test can compare what ran and in
 * which order. A component prefixes its lines with its label and appends them to a Journal owned
 * by the test; recorders sharing one journal therefore show their interleaving. The journal must
 * outlive the world, whose teardown still runs hooks.
 */
#pragma once
// A component that writes every hook it receives into a shared journal.
#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/gui_event.h"

namespace wy::test {

struct Journal {
  std::vector<std::string> lines;
  void add(std::string s) { lines.push_back(std::move(s)); }
  bool has(const std::string& s) const {
    for (auto& l : lines) if (l == s) return true;
    return false;
  }
  // Gives the earliest exact match, or -1 when absent. Check for -1 before comparing two
  // positions, since it sorts ahead of every real one.
  int index(const std::string& s) const {
    for (size_t i = 0; i < lines.size(); ++i) if (lines[i] == s) return static_cast<int>(i);
    return -1;
  }
};

class Recorder : public Component, public GuiListener {
  WY_COMPONENT(Recorder)
 public:
  static void describe(TypeBuilder<Recorder>& t) {
    t.field("label", &Recorder::label);
    t.field("target", &Recorder::target);
    t.field("peer", &Recorder::peer);
    t.field("speed", &Recorder::speed).saved();
    t.field("others", &Recorder::others);
    t.method("Ping", &Recorder::Ping);
    t.method("Count", &Recorder::Count);
    t.method("Name", &Recorder::Name);
    t.method("Boom", &Recorder::Boom);
  }
  std::string label;
  ObjectRef target;
  Ref<Recorder> peer;
  float speed = 3;
  std::vector<ObjectRef> others;
  // Not owned. While this is null, log() drops its lines.
  Journal* journal = nullptr;
  bool throw_in_tick = false;
  int pings = 0;

  void log(const std::string& what) {
    if (journal) journal->add(label + ":" + what);
  }
  void on_create() override { log("create"); }
  void on_enable() override { log("enable"); }
  void on_disable() override { log("disable"); }
  void on_first_tick() override { log("first"); }
  void on_tick() override {
    // Throws before logging, so a failing tick leaves no "tick" line.
    if (throw_in_tick) throw std::runtime_error("bad tick");
    log("tick");
  }
  void on_late_tick() override { log("late"); }
  void on_physics_tick() override { log("physics"); }
  void on_gui() override { log("gui"); }
  void on_destroy() override {
    // The hierarchy is still intact while destroy hooks run.
    log("destroy parent=" + std::string(object().parent() ? object().parent()->name() : "-") +
        " kids=" + std::to_string(object().children().size()));
  }
  // Counts even without a journal.
  void Ping() { ++pings; log("Ping"); }
  void Count(int n) { log("Count " + std::to_string(n)); }
  void Name(std::string s) { log("Name " + s); }
  void Boom() { throw std::runtime_error("boom"); }
};

inline Recorder& add_recorder(SceneObject& o, Journal& j, std::string label) {
  // Journal is attached after creation, so the creation hooks are not journalled here.
  auto& r = o.add_component<Recorder>();
  r.journal = &j;
  r.label = std::move(label);
  return r;
}

}  // namespace wy::test
