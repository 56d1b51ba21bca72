/*
 * Runs the world's frame pass once for each queued event and then once for a repaint, with
 * current() pointing at that pass's event.
 */
#include "platform/ui/gui_event.h"

#include "platform/core/world.h"

namespace wy {

GuiEvents::GuiEvents(World& world) : world_(world) {
  world_.set_frame_pass_driver([this](const std::function<void()>& run_pass) {
    // The queue is emptied first, so an event queued during a pass waits for the next frame.
    auto events = std::move(queued_);
    queued_.clear();
    events.push_back(GuiEvent{});
    for (auto& e : events) {
      current_ = &e;
      pass_begins_.emit(e);
      run_pass();
      pass_ends_.emit(e);
    }
    current_ = nullptr;
  });
}

// The driver captures this object, so it is removed before the object goes away.
GuiEvents::~GuiEvents() { world_.set_frame_pass_driver(nullptr); }

}  // namespace wy
