#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/core/signal.h"
#include "recorder.h"

using namespace wy;
using namespace wy::test;

TEST(Signal, ConnectionEndsItsSlotAndMovesWithItsOwner) {
  Signal<int> s;
  std::vector<std::string> heard;
  Connection a = s.connect([&](int v) { heard.push_back("a" + std::to_string(v)); });
  std::optional<Connection> b = s.connect([&](int v) { heard.push_back("b" + std::to_string(v)); });
  s.emit(1);
  Connection moved = std::move(*b);
  b.reset();  // the moved-from shell disconnects nothing
  s.emit(2);
  moved = Connection();  // assigning over a connection ends its slot
  s.emit(3);
  a.disconnect();
  EXPECT_FALSE(a.connected());
  s.emit(4);
  EXPECT_EQ(heard, (std::vector<std::string>{"a1", "b1", "a2", "b2", "a3"}));
  EXPECT_TRUE(s.empty());
}

TEST(Signal, ConnectionOutlivingItsSignalIsHarmless) {
  Connection c;
  {
    Signal<> s;
    c = s.connect([] {});
    EXPECT_TRUE(c.connected());
  }
  EXPECT_FALSE(c.connected());
  c.disconnect();
}

TEST(Signal, EmissionRunsOverASnapshot) {
  Signal<> s;
  std::vector<std::string> heard;
  std::vector<Connection> later;
  Connection second;
  Connection self;
  // The first slot connects a newcomer and cuts the second before its turn; the third cuts
  // itself while it runs. Newcomers first hear the next emission.
  Connection first = s.connect([&] {
    heard.push_back("first");
    second.disconnect();
    later.push_back(s.connect([&] { heard.push_back("new"); }));
  });
  second = s.connect([&] { heard.push_back("second"); });
  self = s.connect([&] {
    heard.push_back("self");
    self.disconnect();
  });
  s.emit();
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "self"}));
  heard.clear();
  later.clear();
  first.disconnect();
  s.emit();
  EXPECT_TRUE(heard.empty());
}

TEST(Signal, SlotTiedToAComponentEndsWhenItIsDestroyed) {
  World w;
  auto& obj = w.create_object("o");
  auto& keep = obj.add_component<Recorder>();
  auto& gone = obj.add_component<Recorder>();
  Signal<int> s;
  std::vector<std::string> heard;
  s.connect(keep, [&](int) { heard.push_back("keep"); });
  s.connect(gone, [&](int) { heard.push_back("gone"); });
  // A slot that destroys another's owner mid-emission: the later one is not called.
  Signal<> killer;
  killer.connect(keep, [&] { w.destroy(gone); });
  killer.connect(gone, [&] { heard.push_back("called after destroy"); });
  killer.emit();
  s.emit(1);
  w.step();  // the destroyed component is freed
  s.emit(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"keep", "keep"}));
  EXPECT_EQ(s.size(), 1u);
}

TEST(Signal, WorldAnnouncesComponentsInCreationOrderBeforeTheirCreationHook) {
  Journal j;  // outlives the world: its teardown hooks still write here
  World w;
  Connection c = w.component_added().connect([&](Component& added) {
    auto& r = static_cast<Recorder&>(added);
    r.journal = &j;  // in place before the creation hook runs
    r.label = r.object().name();
    j.add("added " + r.label);
  });
  w.create_object("a").add_component<Recorder>();
  w.begin_batch();
  w.create_object("b").add_component<Recorder>();
  w.create_object("c").add_component<Recorder>();
  w.end_batch();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"added a", "a:create", "a:enable", "added b", "added c",
                                               "b:create", "b:enable", "c:create", "c:enable"}));
}
