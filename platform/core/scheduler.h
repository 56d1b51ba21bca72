/*
 * Keeps two lists for a world, named calls and coroutines, each entry tied to an owning component.
 * World calls begin_frame, then run_due after the ticks, then run_end_of_frame. That order
 * matters, because end_of_frame_passed decides whether an end-of-frame wait belongs to this frame
 * or the next.
 */
#pragma once
// Delayed and repeating calls by method name, and the timed routines, of one world.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/routine.h"

namespace wy {

class Component;
class World;

class Scheduler {
 public:
  explicit Scheduler(World& world) : world_(world) {}
  ~Scheduler();

  void invoke(Component& c, std::string_view method, double delay, double period, bool repeating);
  void cancel(const Component& c, std::string_view method);
  void cancel_all(const Component& c);
  bool is_invoking(const Component& c, std::string_view method) const;
  size_t pending_calls() const;

  RoutineHandle start(Component& owner, Routine routine);
  void stop(const RoutineHandle& r);
  void stop_all(const Component& owner);
  size_t running_routines() const;

  // Frame steps: due calls then resumable routines (step 6); end-of-frame waits (step 9).
  void run_due();
  void run_end_of_frame();
  void begin_frame() { end_of_frame_passed_ = false; }

  double now() const;
  uint64_t frame() const;
  bool end_of_frame_passed() const { return end_of_frame_passed_; }

 private:
  struct Call {
    Ref<Component> target;
    // Compared for identity and not dereferenced; target tells whether the component still exists.
    const Component* raw;
    std::string method;
    double due;
    double period;
    bool repeating;
    uint64_t seq;
    // Calls flagged here are skipped by run_due and erased once its loop is over.
    bool cancelled = false;
  };
  void resume(const RoutineHandle& r);
  void finish(RoutineState& r);
  bool ready(const RoutineState& r) const;
  World& world_;
  std::vector<Call> calls_;
  std::vector<RoutineHandle> routines_;
  uint64_t next_seq_ = 0;
  bool end_of_frame_passed_ = false;
};

}  // namespace wy
