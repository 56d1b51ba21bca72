/*
 * Checks timed calls by method name, direct calls by name, and coroutine routines against a world
 * stepped by hand. With a fixed frame time of 0.1 s, delays turn into exact frame numbers, which
 * the expectations spell out. Waiter's routines append frame-stamped lines to its own log, while
 * Op lets a test decide when an asynchronous wait ends. Several tests carry time and state from
 * one block to the next, so adding or removing a step shifts the later expectations.
 */
#include <gtest/gtest.h>

#include "recorder.h"

using namespace wy;
using namespace wy::test;

TEST(Scheduling, DelayedRepeatingAndCancel) {
  // Declared before the world so that it is destroyed after it and teardown hooks still have
  // somewhere to write.
  Journal j;
  World w(WorldSettings{.clock = {.frame_time = 0.1}});
  auto& o = w.create_object("o");
  auto& r = add_recorder(o, j, "r");
  r.invoke("Ping", 0.25f);
  r.invoke("Ping", 0.25f);  // two pending calls of one name each fire once
  // Two frames reach 0.2 s, short of 0.25; the third reaches 0.3 and fires both calls.
  w.run_frames(2);
  EXPECT_EQ(r.pings, 0);
  w.step();
  EXPECT_EQ(r.pings, 2);
  w.run_frames(5);
  EXPECT_EQ(r.pings, 2);

  r.pings = 0;
  r.invoke_repeating("Ping", 0.1f, 0.2f);
  w.run_frames(5);  // fires at 0.1, 0.3, 0.5
  EXPECT_EQ(r.pings, 3);
  o.set_active(false);  // keeps firing while inactive
  // These frames reach offsets 0.6 and 0.7; only 0.7 is due, hence one more ping.
  w.run_frames(2);
  EXPECT_EQ(r.pings, 4);
  r.cancel_invoke("Ping");
  w.run_frames(5);
  EXPECT_EQ(r.pings, 4);

  r.pings = 0;
  r.invoke_repeating("Ping", 0.1f, 0);  // period 0 fires once
  w.run_frames(10);
  EXPECT_EQ(r.pings, 1);

  r.invoke("Ping", 0.1f);
  r.invoke("Count", 0.1f);  // takes an argument: refused
  EXPECT_TRUE(w.log().contains("cannot schedule \"Count\""));
  // Without a name it drops the component's pending calls, so the Ping queued above does not fire.
  r.cancel_invoke();
  w.run_frames(3);
  EXPECT_EQ(r.pings, 1);

  r.invoke("Ping", 0.1f);  // ends with its component
  w.destroy(r);
  w.run_frames(3);
  EXPECT_EQ(w.scheduler().pending_calls(), 0u);
}

TEST(Scheduling, CallByNameChecksTheDeclaration) {
  Journal j;
  World w;
  auto& r = add_recorder(w.create_object("o"), j, "r");
  EXPECT_TRUE(r.call_method("Count", 5));
  EXPECT_TRUE(r.call_method("Name", std::string("x")));
  EXPECT_FALSE(r.call_method("Count"));
  // Hooks are not callable by name unless describe() lists them, and on_tick is not listed.
  EXPECT_FALSE(r.call_method("on_tick"));
  EXPECT_TRUE(r.call_method("Boom"));  // runs, and its error is caught and logged
  EXPECT_TRUE(j.has("r:Count 5"));
  EXPECT_TRUE(j.has("r:Name x"));
  EXPECT_TRUE(w.log().contains("Boom in Recorder at /o: boom"));
}

namespace {
struct Op : AsyncOperation {
  bool done = false;
  bool is_done() const override { return done; }
};

class Waiter : public Component {
  WY_COMPONENT(Waiter)
 public:
  static void describe(TypeBuilder<Waiter>&) {}
  std::vector<std::string> log;
  std::shared_ptr<Op> op = std::make_shared<Op>();
  RoutineHandle inner;

  std::string stamp(const char* what) {
    return std::string(what) + "@" + std::to_string(world().frame());
  }
  Routine seconds() {
    log.push_back(stamp("start"));
    co_await wait_seconds(0.5);
    log.push_back(stamp("after-0.5s"));
  }
  Routine frames() {
    co_await next_frame();
    log.push_back(stamp("next"));
    co_await end_of_frame();
    log.push_back(stamp("eof"));
  }
  Routine child() {
    co_await wait_seconds(0.2);
    log.push_back(stamp("child-done"));
  }
  Routine parent() {
    // The child runs up to its own first wait inside this call, before the parent begins waiting
    // on its handle.
    inner = start_routine(child());
    co_await wait_for(inner);
    log.push_back(stamp("parent-resumed"));
    co_await wait_for(op);
    log.push_back(stamp("op-done"));
  }
  Routine forever() {
    for (;;) {
      co_await next_frame();
      // One unstamped line per resumption, so the log size counts the frames it ran.
      log.push_back("loop");
    }
  }
  Routine thrower() {
    co_await next_frame();
    throw std::runtime_error("routine failed");
  }
};
}  // namespace

TEST(Routines, EachWait) {
  World w(WorldSettings{.clock = {.frame_time = 0.1}});
  auto& c = w.create_object("o").add_component<Waiter>();
  c.start_routine(c.seconds());
  EXPECT_EQ(c.log, (std::vector<std::string>{"start@0"}));  // runs at once up to its first wait
  w.run_frames(4);
  EXPECT_EQ(c.log.size(), 1u);
  w.step();
  EXPECT_EQ(c.log.back(), "after-0.5s@5");

  c.log.clear();
  c.start_routine(c.frames());
  w.step();
  EXPECT_EQ(c.log, (std::vector<std::string>{"next@6", "eof@6"}));

  c.log.clear();
  c.start_routine(c.parent());
  // Starting after frame 6, the child's 0.2 s end in frame 8, and the parent sees that one frame
  // later.
  w.run_frames(3);
  EXPECT_EQ(c.log, (std::vector<std::string>{"child-done@8", "parent-resumed@9"}));
  w.run_frames(2);
  EXPECT_EQ(c.log.size(), 2u);
  c.op->done = true;
  w.step();
  EXPECT_EQ(c.log.back(), "op-done@12");
}

TEST(Routines, StopEndAndDeactivate) {
  World w;
  auto& o = w.create_object("o");
  auto& c = o.add_component<Waiter>();
  auto h = c.start_routine(c.forever());
  w.run_frames(3);
  EXPECT_EQ(c.log.size(), 3u);
  c.stop_routine(h);
  w.run_frames(3);
  EXPECT_EQ(c.log.size(), 3u);
  EXPECT_TRUE(h->done);

  c.start_routine(c.forever());
  o.set_active(false);  // deactivation stops its routines
  o.set_active(true);
  w.run_frames(3);
  // Still 3: reactivating the object does not restart the stopped routine.
  EXPECT_EQ(c.log.size(), 3u);

  c.start_routine(c.forever());
  c.start_routine(c.thrower());
  w.run_frames(2);
  EXPECT_TRUE(w.log().contains("routine failed"));
  // The thrower ended with its error; the endless routine beside it keeps running.
  EXPECT_EQ(w.scheduler().running_routines(), 1u);
  w.destroy(o);  // ends with its component
  w.step();
  EXPECT_EQ(w.scheduler().running_routines(), 0u);
}
