/*
 * Moves a scroll view's content with the pointer, fires bindings when a drag begins and ends, and
 * lets code deliver a drag without a pointer. Scrolling uses each event's delta rather than its
 * position, so the content does not jump to the pointer when a drag starts.
 */
#include "platform/ui/scroll_view.h"

#include "platform/core/world.h"

namespace wy {

void ScrollView::describe(TypeBuilder<ScrollView>& t) {
  t.field("content", &ScrollView::content);
  t.field("horizontal", &ScrollView::horizontal);
  t.field("vertical", &ScrollView::vertical);
}

void ScrollView::on_drag(const PointerEvent& e) {
  if (!content) return;
  // Each axis has its own switch: with the default flags, a delta of (5, 3) moves x by 5 and
  // leaves y alone.
  if (horizontal) content->anchoredPosition.x += e.delta.x;
  if (vertical) content->anchoredPosition.y += e.delta.y;
}

void DragEvents::describe(TypeBuilder<DragEvents>& t) {
  describe_calls(t, "onBeginDrag", &DragEvents::onBeginDragObjects, &DragEvents::onBeginDragTypes,
                 &DragEvents::onBeginDragMethods, &DragEvents::onBeginDragInts, &DragEvents::onBeginDragStrings);
  describe_calls(t, "onEndDrag", &DragEvents::onEndDragObjects, &DragEvents::onEndDragTypes,
                 &DragEvents::onEndDragMethods, &DragEvents::onEndDragInts, &DragEvents::onEndDragStrings);
}

void DragEvents::on_begin_drag(const PointerEvent&) {
  begin_.invoke(*this, {&onBeginDragObjects, &onBeginDragTypes, &onBeginDragMethods, &onBeginDragInts,
                        &onBeginDragStrings});
}

void DragEvents::on_end_drag(const PointerEvent&) {
  end_.invoke(*this, {&onEndDragObjects, &onEndDragTypes, &onEndDragMethods, &onEndDragInts, &onEndDragStrings});
}

// Calls the target's own handlers only: it does not climb to ancestors or ask takes_drags. The
// event's positions stay at zero, so handlers get just the delta and the pressed object.
void drag_object(SceneObject& target, DragPhase phase, Vec2 delta) {
  // Handlers may remove or disable components, so the list is gathered first and each entry is
  // checked again just before its call.
  std::vector<Ref<Component>> comps;
  for (const auto& c : target.components())
    if (dynamic_cast<PointerHandler*>(c.get())) comps.emplace_back(c.get());
  PointerEvent ev;
  ev.delta = delta;
  ev.pressed_object = ObjectRef(&target);
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c || !c->is_active_and_enabled()) continue;
    auto* h = dynamic_cast<PointerHandler*>(c);
    target.world().guard(c, "drag", [&] {
      if (phase == DragPhase::begin) h->on_begin_drag(ev);
      else if (phase == DragPhase::move) h->on_drag(ev);
      else h->on_end_drag(ev);
    });
  }
}

}  // namespace wy
