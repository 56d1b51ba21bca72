/*
 * Defines the coroutine type, its wait requests and the record that tracks a started routine.
 * Calling a routine only creates a suspended frame, which the Routine object owns until release()
 * hands it over. Inside the body, co_await on a helper such as wait_seconds passes the coroutine
 * handle to RoutineAwait, which carries the kind of wait and its data. RoutineState has matching
 * fields for the wait, along with the owner and progress flags.
 */
#pragma once
// Timed routines as C++20 coroutines. A routine is a member coroutine of a component, started
// with Component::start_routine; it may wait game seconds, one frame, the end of the frame,
// another routine, or an asynchronous operation.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <memory>

#include "platform/core/handle.h"

namespace wy {

class Component;
class Scheduler;

// Something that finishes later (a background scene load, for one).
class AsyncOperation {
 public:
  virtual ~AsyncOperation() = default;
  virtual bool is_done() const = 0;
  // The default has no intermediate steps: it jumps from 0 to 1 on completion.
  virtual float progress() const { return is_done() ? 1.0f : 0.0f; }
};

struct RoutineState;
using RoutineHandle = std::shared_ptr<RoutineState>;

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::exception_ptr error;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    // The body does not run until the handle is first resumed, which leaves time to attach the
    // state.
    std::suspend_always initial_suspend() noexcept { return {}; }
    // Stopping at the end keeps the frame alive, so done() and the stored error can still be read;
    // the frame must then be destroyed explicitly.
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    // The exception is kept here instead of leaving through resume(), so whoever resumes the
    // routine has to look at it.
    void unhandled_exception() { error = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  explicit Routine(Handle h) : h_(h) {}
  // The source is emptied so that the frame is not destroyed twice.
  Routine(Routine&& o) noexcept : h_(o.h_) { o.h_ = {}; }
  Routine& operator=(Routine&&) = delete;
  Routine(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  // After this the caller must destroy the frame, as the destructor no longer will.
  Handle release() {
    Handle h = h_;
    h_ = {};
    return h;
  }

 private:
  Handle h_;
};

enum class RoutineWait { none, seconds, next_frame, end_of_frame, routine, operation };

struct RoutineState {
  Routine::Handle handle;
  Scheduler* scheduler = nullptr;
  Ref<Component> owner;
  Component* owner_raw = nullptr;
  RoutineWait wait = RoutineWait::none;
  double wake_time = 0;
  uint64_t wake_frame = 0;
  // Weak, so waiting on a routine does not keep its state alive.
  std::weak_ptr<RoutineState> awaited;
  std::shared_ptr<AsyncOperation> operation;
  bool done = false;
  bool running = false;
  bool stop_requested = false;
  bool done_flag() const { return done; }
};

namespace detail {
struct RoutineAwait {
  RoutineWait kind;
  double seconds = 0;
  std::weak_ptr<RoutineState> awaited;
  std::shared_ptr<AsyncOperation> operation;
  bool await_ready() const noexcept;
  // Taking this exact handle type means these waits compile only inside a Routine coroutine.
  void await_suspend(Routine::Handle h) const;
  void await_resume() const noexcept {}
};
}  // namespace detail

inline detail::RoutineAwait wait_seconds(double s) { return {RoutineWait::seconds, s, {}, {}}; }
inline detail::RoutineAwait next_frame() { return {RoutineWait::next_frame, 0, {}, {}}; }
inline detail::RoutineAwait end_of_frame() { return {RoutineWait::end_of_frame, 0, {}, {}}; }
inline detail::RoutineAwait wait_for(const RoutineHandle& r) { return {RoutineWait::routine, 0, r, {}}; }
inline detail::RoutineAwait wait_for(std::shared_ptr<AsyncOperation> op) {
  return {RoutineWait::operation, 0, {}, std::move(op)};
}

}  // namespace wy
