#pragma once
// Signals: the one way a service tells others that something happened. A slot is either held
// by a scoped Connection (it ends when the connection object does) or tied to a component
// (it ends when the component is destroyed). Emission runs over a snapshot, so slots may
// connect or disconnect others, or themselves, while it runs: a slot connected during an
// emission first hears the next one, a slot disconnected before its turn is not called.
#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/core/component.h"

namespace wy {

namespace detail {
struct SlotState {
  bool connected = true;
};
}  // namespace detail

// Scoped: disconnects its slot on destruction. Moving hands the slot on.
class [[nodiscard]] Connection {
 public:
  Connection() = default;
  explicit Connection(std::weak_ptr<detail::SlotState> s) : state_(std::move(s)) {}
  Connection(Connection&& o) noexcept : state_(std::exchange(o.state_, {})) {}
  Connection& operator=(Connection&& o) noexcept {
    if (this != &o) {
      disconnect();
      state_ = std::exchange(o.state_, {});
    }
    return *this;
  }
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection() { disconnect(); }

  void disconnect() {
    if (auto s = state_.lock()) s->connected = false;
    state_.reset();
  }
  // False once disconnected or once its signal is gone.
  bool connected() const {
    auto s = state_.lock();
    return s && s->connected;
  }

 private:
  std::weak_ptr<detail::SlotState> state_;
};

template <class... Args>
class Signal {
 public:
  using Slot = std::function<void(Args...)>;

  Signal() = default;
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;

  Connection connect(Slot fn) { return Connection(add(std::move(fn), nullptr)); }
  // Tied to `owner`: never called once the owner is destroyed, and dropped then.
  void connect(Component& owner, Slot fn) { add(std::move(fn), &owner); }

  void emit(Args... args) {
    prune();
    const auto snapshot = slots_;
    for (const auto& s : snapshot)
      if (s->live()) s->fn(args...);
  }

  // Slots still connected (a destroyed owner's counted until the next emission or connect).
  size_t size() const {
    return static_cast<size_t>(std::count_if(slots_.begin(), slots_.end(), [](const auto& s) { return s->live(); }));
  }
  bool empty() const { return size() == 0; }

 private:
  struct Entry {
    std::shared_ptr<detail::SlotState> state = std::make_shared<detail::SlotState>();
    bool owned = false;
    Ref<Component> owner;
    Slot fn;
    bool live() const {
      if (!state->connected) return false;
      if (!owned) return true;
      const Component* c = owner.get();
      return c && !c->destroyed();
    }
  };

  std::weak_ptr<detail::SlotState> add(Slot fn, Component* owner) {
    prune();
    auto e = std::make_shared<Entry>();
    e->owned = owner != nullptr;
    e->owner = Ref<Component>(owner);
    e->fn = std::move(fn);
    slots_.push_back(e);
    return e->state;
  }
  void prune() {
    std::erase_if(slots_, [](const auto& s) { return !s->live(); });
  }

  std::vector<std::shared_ptr<Entry>> slots_;
};

}  // namespace wy
