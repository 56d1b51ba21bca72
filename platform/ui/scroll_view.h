#pragma once
// Dragged lists: a horizontal scroll view whose drag moves its content's anchored x with the
// pointer, and drag events that bind drag begin and drag end to declared methods as buttons
// bind clicks. A drag that starts on a button inside them goes to them (ui_system.h).
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/ui/canvas.h"
#include "platform/ui/pointer.h"
#include "platform/ui/ui_event.h"

namespace wy {

class ScrollView : public Component, public PointerHandler {
  WY_COMPONENT(ScrollView)
 public:
  static void describe(TypeBuilder<ScrollView>& t);
  Ref<UiRect> content;
  bool horizontal = true;
  bool vertical = false;
  void on_drag(const PointerEvent& e) override;
};

class DragEvents : public Component, public PointerHandler {
  WY_COMPONENT(DragEvents)
 public:
  static void describe(TypeBuilder<DragEvents>& t);
  UiEvent& on_begin() { return begin_; }
  UiEvent& on_end() { return end_; }
  void on_begin_drag(const PointerEvent&) override;
  void on_end_drag(const PointerEvent&) override;

 private:
  UiEvent begin_, end_;
  std::vector<ObjectRef> onBeginDragObjects, onEndDragObjects;
  std::vector<std::string> onBeginDragTypes, onBeginDragMethods, onBeginDragStrings;
  std::vector<std::string> onEndDragTypes, onEndDragMethods, onEndDragStrings;
  std::vector<int> onBeginDragInts, onEndDragInts;
};

enum class DragPhase { begin, move, end };

// A drag of the object's own pointer handlers, as the interface delivers one, without a
// pointer: for scripts and tools that name the dragged object.
void drag_object(SceneObject& target, DragPhase phase, Vec2 delta = {});

}  // namespace wy
