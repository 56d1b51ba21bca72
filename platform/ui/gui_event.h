#pragma once
// The immediate-mode interface pass: components deriving from GuiListener get on_gui() once
// per interface event queued for the frame and once more to repaint, after the late ticks
// (step 8 of the frame). GuiEvents says which event the pass is for.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/signal.h"

namespace wy {

class World;

struct GuiEvent {
  enum class Type { repaint, pointer_down, pointer_up, key_down, key_up, scroll } type = Type::repaint;
  Vec2 position{};  // interface pixels, origin top-left
  int button = 0;
  std::string key;
  bool used = false;
  float scroll = 0;  // wheel notches, positive away from the user
};

class GuiListener : public FramePassHook {
 public:
  virtual void on_gui() = 0;

 private:
  void run_frame_pass() final { on_gui(); }
};

// Per world (world.get<GuiEvents>()): the queue of interface events. Without it the pass runs
// once a frame, as a repaint.
class GuiEvents {
 public:
  explicit GuiEvents(World& world);
  ~GuiEvents();
  GuiEvents(const GuiEvents&) = delete;
  GuiEvents& operator=(const GuiEvents&) = delete;

  void queue(GuiEvent e) { queued_.push_back(std::move(e)); }
  // The event of the running pass; null outside the pass.
  GuiEvent* current() { return current_; }
  // Around every pass, with its event: the immediate interface resets and records here.
  Signal<GuiEvent&>& pass_begins() { return pass_begins_; }
  Signal<GuiEvent&>& pass_ends() { return pass_ends_; }

 private:
  World& world_;
  std::vector<GuiEvent> queued_;
  GuiEvent* current_ = nullptr;
  Signal<GuiEvent&> pass_begins_, pass_ends_;
};

}  // namespace wy
