#pragma once
// Pointer events on widgets. A component that wants them derives from PointerHandler as well
// as Component; the interface layer delivers press, release and drags to the first object
// from the one under the pointer upward that carries such a component.
#include "platform/core/math.h"
#include "platform/core/scene_object.h"

namespace wy {

struct PointerEvent {
  int pointer_id = 0;          // finger id; -1 for the primary mouse button
  Vec2 position{};             // pixels, origin bottom-left
  Vec2 delta{};                // since the last event of this pointer
  Vec2 press_position{};
  ObjectRef object_under;      // the topmost hit target under the pointer now, if any
  ObjectRef pressed_object;    // the object that took the press
};

class PointerHandler {
 public:
  virtual ~PointerHandler() = default;
  virtual void on_pointer_down(const PointerEvent&) {}
  virtual void on_pointer_up(const PointerEvent&) {}
  virtual void on_begin_drag(const PointerEvent&) {}
  virtual void on_drag(const PointerEvent&) {}
  virtual void on_end_drag(const PointerEvent&) {}
  // False for handlers that only take presses: a drag begun on them goes to the nearest
  // ancestor that takes drags (a list the button sits in), when there is one.
  virtual bool takes_drags() const { return true; }
};

}  // namespace wy
