/*
 * Checks how a world step runs the on_gui pass: the probe writes one string per call, and the
 * tests compare those strings with the events queued beforehand. The second test looks at type
 * information instead, to see which component types are flagged for the pass at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/world.h"
#include "platform/ui/gui_event.h"

using namespace wy;

namespace {
class GuiProbe : public Component, public GuiListener {
  WY_COMPONENT(GuiProbe)
 public:
  static void describe(TypeBuilder<GuiProbe>&) {}
  // Set this before the first step: on_gui pushes into it without a null check.
  std::vector<std::string>* seen = nullptr;
  void on_gui() override {
    GuiEvents* events = world().find<GuiEvents>();
    GuiEvent* e = events ? events->current() : nullptr;
    // Type number and key run together, so "3q" is type 3 with key q, and "0" is the closing
    // repaint with an empty key.
    seen->push_back(e ? std::to_string(static_cast<int>(e->type)) + e->key : "none");
    // An event queued during the pass waits for the next frame.
    if (e && e->key == "q") events->queue(GuiEvent{GuiEvent::Type::key_up, {}, 0, "later"});
  }
};
}  // namespace

TEST(GuiPass, OnePassPerQueuedEventThenARepaint) {
  World w;
  std::vector<std::string> seen;
  auto& probe = w.create_object("o").add_component<GuiProbe>();
  probe.seen = &seen;
  w.step();  // without a queue: one pass, no event
  EXPECT_EQ(seen, (std::vector<std::string>{"none"}));

  seen.clear();
  // The probe looks the queue up with find and copes with null, so the first step can run before
  // this get.
  auto& events = w.get<GuiEvents>();
  events.queue(GuiEvent{GuiEvent::Type::pointer_down, {1, 2}, 0, ""});
  events.queue(GuiEvent{GuiEvent::Type::key_down, {}, 0, "q"});
  w.step();
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "3q", "0"}));
  EXPECT_EQ(events.current(), nullptr);

  seen.clear();
  w.step();
  EXPECT_EQ(seen, (std::vector<std::string>{"4later", "0"}));
}

TEST(GuiPass, ComponentsWithoutTheInterfaceAreNotVisited) {
  World w;
  auto& o = w.create_object("o");
  struct Plain : Component {
    WY_COMPONENT(Plain)
   public:
    static void describe(TypeBuilder<Plain>&) {}
  };
  o.add_component<Plain>();
  // The hook bit follows from the type alone: Plain does not derive from GuiListener, so its bit
  // is clear, and no step is needed to tell.
  EXPECT_EQ(type_info<Plain>().hooks() & hook_frame_pass, 0u);
  EXPECT_NE(type_info<GuiProbe>().hooks() & hook_frame_pass, 0u);
  EXPECT_EQ(hook_cast<GuiListener>(*o.get_component<Plain>()), nullptr);
  EXPECT_EQ(hook_cast<GuiListener>(*o.get_component<Plain>()), nullptr);  // from the cache
}
