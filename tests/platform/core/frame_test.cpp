/*
 * Pins down what happens inside one World::step: the order of service stages and component hooks,
 * the fixed physics step, what becomes of objects woken, made or destroyed mid-frame, and how a
 * throwing hook or an unusable frame time is handled. Most tests attach recorders that write their
 * hooks as lines into a shared Journal, run a few frames and then compare the lines or their
 * positions.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "recorder.h"

using namespace wy;
using namespace wy::test;

namespace {
// Records the stages services see, to check their place in the frame.
struct StageProbe : Service {
  explicit StageProbe(World& w) : world(w) {}
  World& world;
  Journal* j = nullptr;
  void stage(Stage s) override {
    if (!j) return;
    // Indexed by the enum's value, so the names must stay in the order of Stage and cover each of
    // its values.
    const char* names[] = {"net", "input", "physics-step", "flush", "after-destroy"};
    j->add(std::string("svc:") + names[static_cast<int>(s)]);
  }
};
}  // namespace

TEST(Frame, HookOrderWithinOneFrame) {
  Journal j;
  // A 0.02 s frame holds exactly one physics step, which gives the expected list a single physics
  // tick.
  World w(WorldSettings{.name = "w", .seed = 1, .clock = {.frame_time = 0.02}});
  w.get<StageProbe>().j = &j;
  auto& o = w.create_object("o");
  auto& r = o.add_component<Recorder>();
  r.label = "r";
  r.journal = &j;
  w.step();
  std::vector<std::string> want = {"svc:net",     "svc:input", "r:first",          "r:physics",
                                   "svc:physics-step", "r:tick", "r:late", "r:gui",
                                   "svc:flush", "svc:after-destroy"};
  EXPECT_EQ(j.lines, want);
}

TEST(Frame, FirstTicksInCreationOrderBeforeAnyTick) {
  Journal j;
  World w;
  for (const char* n : {"a", "b", "c"}) add_recorder(w.create_object(n), j, n);
  w.step();
  std::vector<std::string> firsts;
  for (auto& l : j.lines) if (l.find(":first") != std::string::npos) firsts.push_back(l);
  EXPECT_EQ(firsts, (std::vector<std::string>{"a:first", "b:first", "c:first"}));
  // Comparing c's first tick with a's tick shows that the first ticks form a pass of their own,
  // not a prelude to each object's tick.
  EXPECT_LT(j.index("c:first"), j.index("a:tick"));
}

namespace {
class Activator : public Component {
  WY_COMPONENT(Activator)
 public:
  static void describe(TypeBuilder<Activator>&) {}
  ObjectRef target;
  void on_tick() override {
    if (auto* t = target.get()) t->set_active(true);
  }
};
}  // namespace

TEST(Frame, ActivationDuringAFrameTicksFromTheNext) {
  Journal j;
  World w;
  auto& act = w.create_object("act");
  // The sleeper is created after its waker, so its turn in this frame is still to come when it
  // wakes; it must be passed over all the same.
  auto& sleeper = w.create_object("sleeper");
  sleeper.set_active(false);
  auto& r = add_recorder(sleeper, j, "s");
  act.add_component<Activator>().target = &sleeper;
  w.step();  // activator wakes the sleeper during the frame ticks
  EXPECT_TRUE(j.has("s:enable"));
  EXPECT_FALSE(j.has("s:first"));
  EXPECT_FALSE(j.has("s:tick"));
  EXPECT_FALSE(j.has("s:late"));
  w.step();
  EXPECT_TRUE(j.has("s:first"));
  EXPECT_TRUE(j.has("s:tick"));
  // Disabled components get no ticks.
  j.lines.clear();
  r.set_enabled(false);
  w.step();
  EXPECT_EQ(j.lines, (std::vector<std::string>{"s:disable"}) );
}

TEST(Frame, FailureIsIsolatedAndLoggedWithTypeAndPath) {
  Journal j;
  World w;
  // bad comes first, so its throw happens before good's tick is due.
  auto& bad = w.create_object("bad");
  auto& good = w.create_object("good");
  add_recorder(bad, j, "bad").throw_in_tick = true;
  add_recorder(good, j, "good");
  w.step();
  EXPECT_TRUE(j.has("good:tick"));
  EXPECT_TRUE(j.has("bad:late"));  // the rest of its own frame goes on
  EXPECT_TRUE(w.log().contains("on_tick in Recorder at /bad: bad tick", LogLevel::error));
  EXPECT_EQ(w.hook_errors(), 1u);
}

TEST(Frame, PhysicsStepsAreFixedAndFrameTimeReadsTheStep) {
  struct PhysicsReader : Component {
    WY_COMPONENT(PhysicsReader)
   public:
    static void describe(TypeBuilder<PhysicsReader>&) {}
    std::vector<float> seen;
    float tick_dt = 0;
    void on_physics_tick() override { seen.push_back(world().dt()); }
    void on_tick() override { tick_dt = world().dt(); }
  };
  World w(WorldSettings{.clock = {.frame_time = 0.1}});
  auto& p = w.create_object("p").add_component<PhysicsReader>();
  w.step();
  // 0.1 / 0.02 = 5 steps, each reading 0.02 from dt(), while the frame tick reads the whole 0.1.
  EXPECT_EQ(p.seen.size(), 5u);
  for (float dt : p.seen) EXPECT_FLOAT_EQ(dt, 0.02f);
  EXPECT_FLOAT_EQ(p.tick_dt, 0.1f);
  World fast;  // 1/60 s frames: 0 or 1 steps a frame, 50 a second
  auto& q = fast.create_object("q").add_component<PhysicsReader>();
  fast.run_frames(60);
  EXPECT_EQ(q.seen.size(), 50u);
}

TEST(Frame, DestroyDuringIterationAndLateCreationAreSafe) {
  struct Spawner : Component {
    WY_COMPONENT(Spawner)
   public:
    static void describe(TypeBuilder<Spawner>&) {}
    Journal* j = nullptr;
    ObjectRef victim;
    void on_tick() override {
      // The victim's tick is still due in this frame, and the new object joins while components
      // are being ticked; neither may be ticked before the frame ends.
      if (auto* v = victim.get()) world().destroy(*v);
      add_recorder(world().create_object("late"), *j, "late");
    }
  };
  Journal j;
  World w;
  auto& s = w.create_object("s").add_component<Spawner>();
  s.j = &j;
  auto& v = w.create_object("v");
  add_recorder(v, j, "v");
  s.victim = &v;
  w.step();
  EXPECT_FALSE(j.has("v:tick"));
  EXPECT_FALSE(j.has("late:tick"));
  EXPECT_TRUE(j.has("v:destroy parent=- kids=0"));
}

TEST(Frame, FrameTimesFromSettingsThatCannotBeUsedAreRefusedOrWarnedAbout) {
  for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -0.1, 0.0}) {
    World w(WorldSettings{.clock = {.frame_time = bad}});
    EXPECT_TRUE(w.log().contains("clock: frame time", LogLevel::error)) << bad;
    // Sixty frames add up to 1 s only at the default length.
    w.run_frames(60);
    EXPECT_NEAR(w.clock().time(), 1.0, 1e-9) << bad;  // the default 1/60 s took its place
  }
  World slow(WorldSettings{.clock = {.frame_time = 0.5}});
  EXPECT_TRUE(slow.log().contains("above the cap of", LogLevel::warning));
  slow.step();
  // One step moves the clock by the cap, a third of a second, and not by the 0.5 asked for.
  EXPECT_NEAR(slow.clock().time(), 1.0 / 3.0, 1e-9);
}
