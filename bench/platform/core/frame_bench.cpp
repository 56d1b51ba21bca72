// Frame-loop costs: ticks over many objects, tag lookups, cloning a template.
#include <benchmark/benchmark.h>

#include "platform/core/world.h"

namespace {

class Spinner : public wy::Component {
  WY_COMPONENT(Spinner)
 public:
  static void describe(wy::TypeBuilder<Spinner>& t) {
    t.field("speed", &Spinner::speed);
    t.field("target", &Spinner::target);
  }
  float speed = 1;
  float angle = 0;
  wy::ObjectRef target;
  void on_tick() override { angle += speed * world().dt(); }
};

wy::World& quiet(wy::World& w) {
  w.log().set_console(false);
  return w;
}

void BM_FrameTick10k(benchmark::State& state) {
  wy::World w;
  quiet(w);
  for (int i = 0; i < 10000; ++i) w.create_object("o" + std::to_string(i)).add_component<Spinner>();
  w.step();
  for (auto _ : state) w.step();
  // kIsRate divides the component updates by the elapsed time and kInvert turns that into time per
  // update. For example, 100 steps in 0.05 s are 1,000,000 updates, so the counter holds 5e-8
  // seconds, which is 50 ns.
  state.counters["per_component_ns"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * 10000, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameTick10k)->Unit(benchmark::kMicrosecond);

void BM_FindWithTag10k(benchmark::State& state) {
  wy::World w;
  quiet(w);
  // Every hundredth object is "Rare", which makes 100 of them; 90 stay active after the loop
  // below.
  for (int i = 0; i < 10000; ++i) w.create_object("o").set_tag(i % 100 == 0 ? "Rare" : "Common");
  // Deactivate the earliest matches so the lookup must skip some.
  auto rare = w.find_all_with_tag("Rare");
  for (int i = 0; i < 10; ++i) rare[i]->set_active(false);
  for (auto _ : state) benchmark::DoNotOptimize(w.find_with_tag("Rare"));
}
BENCHMARK(BM_FindWithTag10k);

void BM_Clone200(benchmark::State& state) {
  wy::World w;
  quiet(w);
  auto& root = w.create_object("Template");
  std::vector<wy::SceneObject*> all{&root};
  for (int i = 1; i < 200; ++i) {
    // Each object gets up to four children: parts 1 to 4 hang under the root, 5 to 8 under part 1.
    // The index always names an object already made.
    auto& o = w.create_object("part" + std::to_string(i), all[(i - 1) / 4]);
    o.add_component<Spinner>().target = all[i / 2];
    all.push_back(&o);
  }
  root.set_active(false);
  for (auto _ : state) {
    auto& c = w.clone(root);
    // Removing the clone with the clock stopped leaves clone() alone in the measured time, and
    // clones don't pile up from one iteration to the next.
    state.PauseTiming();
    w.destroy(c);
    w.step();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_Clone200)->Unit(benchmark::kMicrosecond);

}  // namespace
