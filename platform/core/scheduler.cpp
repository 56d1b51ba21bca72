/*
 * Runs method calls and coroutines when a world's clock or frame count reaches the point they wait
 * for. A routine runs at once until its first wait; await_suspend records that wait in the shared
 * RoutineState, and ready checks it when run_due or run_end_of_frame passes over the list. Each
 * turn goes through resume, which handles errors and ends the routine with finish. Stopped or
 * cancelled entries are flagged and erased after the loops, so indexes stay valid.
 */
#include "platform/core/scheduler.h"

#include <algorithm>

#include "platform/core/component.h"
#include "platform/core/world.h"

namespace wy {

// Delays arrive as floats; this absorbs their rounding against the double clock.
constexpr double kTimeEpsilon = 1e-5;

Scheduler::~Scheduler() {
  for (auto& r : routines_)
    if (r->handle) {
      // The state can outlive the scheduler through other handles, so it must not keep a pointer
      // to the destroyed frame.
      r->handle.destroy();
      r->handle = {};
    }
}

double Scheduler::now() const { return world_.time(); }
uint64_t Scheduler::frame() const { return world_.frame(); }

void Scheduler::invoke(Component& c, std::string_view method, double delay, double period,
                       bool repeating) {
  const MethodInfo* m = c.type().method(method);
  if (!m || m->arg != ArgKind::None) {
    world_.log().error("cannot schedule \"{}\" on {}: no such method without arguments", method,
                       c.describe_location());
    return;
  }
  // A negative delay counts as zero, and a repeating call with a period of zero or less runs once.
  calls_.push_back({Ref<Component>(&c), &c, std::string(method), now() + std::max(0.0, delay),
                    period, repeating && period > 0, next_seq_++});
}

void Scheduler::cancel(const Component& c, std::string_view method) {
  // Only flagged: run_due may be in the middle of a call, holding indexes into calls_.
  for (auto& call : calls_)
    if (call.raw == &c && call.method == method) call.cancelled = true;
}

void Scheduler::cancel_all(const Component& c) {
  for (auto& call : calls_)
    if (call.raw == &c) call.cancelled = true;
}

bool Scheduler::is_invoking(const Component& c, std::string_view method) const {
  for (const auto& call : calls_)
    if (!call.cancelled && call.raw == &c && call.method == method && call.target) return true;
  return false;
}

size_t Scheduler::pending_calls() const {
  size_t n = 0;
  for (const auto& c : calls_) n += !c.cancelled;
  return n;
}

void Scheduler::run_due() {
  double t = now();
  // The due calls are picked before any of them runs, so a call that one of them adds with zero
  // delay waits for the next run.
  std::vector<size_t> due;
  for (size_t i = 0; i < calls_.size(); ++i)
    if (!calls_[i].cancelled && calls_[i].due <= t + kTimeEpsilon) due.push_back(i);
  std::sort(due.begin(), due.end(), [&](size_t a, size_t b) {
    return calls_[a].due != calls_[b].due ? calls_[a].due < calls_[b].due
                                          : calls_[a].seq < calls_[b].seq;
  });
  for (size_t i : due) {
    if (calls_[i].cancelled) continue;
    Component* target = calls_[i].target.get();
    if (!target || target->destroyed()) {
      calls_[i].cancelled = true;
      continue;
    }
    // Rescheduled before the call, so the method can cancel its own repetition. The period is
    // added to the old due time: due at 1.0 with period 0.5, at time 2.2 it runs once and is next
    // due at 1.5, catching up one run per frame.
    if (calls_[i].repeating) calls_[i].due += calls_[i].period;
    else calls_[i].cancelled = true;
    std::string method = calls_[i].method;  // the call may add calls and move the vector
    target->call_method(method);
  }
  std::erase_if(calls_, [](const Call& c) { return c.cancelled; });

  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    // Copied, because a routine started meanwhile can make the vector move its elements.
    RoutineHandle r = routines_[i];
    if (!r->done && r->wait != RoutineWait::end_of_frame && ready(*r)) resume(r);
  }
  std::erase_if(routines_, [](const RoutineHandle& r) { return r->done; });
}

void Scheduler::run_end_of_frame() {
  // Set before the loop: in frame 12, a routine that waits for the end of the frame again from
  // here gets wake frame 13 and so runs once per frame.
  end_of_frame_passed_ = true;
  size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    RoutineHandle r = routines_[i];
    if (!r->done && r->wait == RoutineWait::end_of_frame && r->wake_frame <= frame()) resume(r);
  }
  std::erase_if(routines_, [](const RoutineHandle& r) { return r->done; });
}

bool Scheduler::ready(const RoutineState& r) const {
  switch (r.wait) {
    case RoutineWait::seconds: return now() + kTimeEpsilon >= r.wake_time;
    case RoutineWait::next_frame: return frame() >= r.wake_frame;
    case RoutineWait::end_of_frame: return frame() >= r.wake_frame;
    case RoutineWait::routine: {
      auto a = r.awaited.lock();
      return !a || a->done;
    }
    case RoutineWait::operation: return !r.operation || r.operation->is_done();
    case RoutineWait::none: return false;
  }
  return false;
}

RoutineHandle Scheduler::start(Component& owner, Routine routine) {
  auto r = std::make_shared<RoutineState>();
  r->handle = routine.release();
  r->scheduler = this;
  r->owner = Ref<Component>(&owner);
  r->owner_raw = &owner;
  if (!r->handle) {
    r->done = true;
    return r;
  }
  r->handle.promise().state = r.get();
  // Listed before it runs, so a stop_all called from its own body finds it.
  routines_.push_back(r);
  resume(r);
  return r;
}

void Scheduler::resume(const RoutineHandle& r) {
  RoutineHandle keep = r;
  r->running = true;
  r->wait = RoutineWait::none;
  world_.guard(r->owner_raw, "routine", [&] { r->handle.resume(); });
  r->running = false;
  // The error is taken out and rethrown under guard before finish, which destroys the promise that
  // holds it.
  if (r->handle && r->handle.promise().error) {
    auto err = r->handle.promise().error;
    r->handle.promise().error = nullptr;
    world_.guard(r->owner_raw, "routine", [&] { std::rethrow_exception(err); });
  }
  if (r->stop_requested || !r->handle || r->handle.done()) finish(*r);
}

void Scheduler::finish(RoutineState& r) {
  // Set first: destroying the frame runs the destructors of its locals, and a stop from one of
  // them then returns at once.
  r.done = true;
  if (r.handle) {
    r.handle.destroy();
    r.handle = {};
  }
}

void Scheduler::stop(const RoutineHandle& r) {
  if (!r || r->done) return;
  // A frame cannot be destroyed while its body is executing; resume finishes it once control comes
  // back.
  if (r->running) r->stop_requested = true;
  else finish(*r);
}

void Scheduler::stop_all(const Component& owner) {
  for (auto& r : routines_)
    if (r->owner_raw == &owner) stop(r);
}

size_t Scheduler::running_routines() const {
  size_t n = 0;
  for (const auto& r : routines_) n += !r->done;
  return n;
}

namespace detail {
bool RoutineAwait::await_ready() const noexcept {
  switch (kind) {
    case RoutineWait::routine: {
      auto a = awaited.lock();
      return !a || a->done;
    }
    case RoutineWait::operation: return !operation || operation->is_done();
    default: return false;
  }
}

void RoutineAwait::await_suspend(Routine::Handle h) const {
  RoutineState* s = h.promise().state;
  Scheduler* sch = s->scheduler;
  s->wait = kind;
  switch (kind) {
    case RoutineWait::seconds: s->wake_time = sch->now() + seconds; break;
    case RoutineWait::next_frame: s->wake_frame = sch->frame() + 1; break;
    case RoutineWait::end_of_frame:
      s->wake_frame = sch->end_of_frame_passed() ? sch->frame() + 1 : sch->frame();
      break;
    case RoutineWait::routine: s->awaited = awaited; break;
    case RoutineWait::operation: s->operation = operation; break;
    case RoutineWait::none: break;
  }
}
}  // namespace detail

}  // namespace wy
