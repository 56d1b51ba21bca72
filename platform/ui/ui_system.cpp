/*
 * Turns input events into widget calls. A press is hit-tested against the graphics, climbs to the
 * nearest object with an active pointer handler, and is stored in pointers_ until its release;
 * moves and the release go by that record, not by what lies under the pointer later. Button
 * presses, joystick values and text from input events skip the hit test and look up their widget
 * or use the focused field. Handlers may change the scene or the pointer list, so pointers are
 * looked up again or copied around calls to them.
 */
#include "platform/ui/ui_system.h"

#include <algorithm>

#include "platform/core/resources.h"
#include "platform/camera/camera.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/graphic.h"
#include "platform/ui/input_field.h"
#include "platform/ui/joystick.h"

namespace wy {
namespace {

constexpr int kMousePointer = -1;

bool handles_pointer(const SceneObject& o) {
  for (const auto& c : o.components())
    if (dynamic_cast<PointerHandler*>(c.get()) && c->is_active_and_enabled()) return true;
  return false;
}

// Pre-order position in the hierarchy: later draws on top.
std::vector<int> draw_path(const SceneObject& o, const std::vector<SceneObject*>& roots) {
  // Built from the object upward and then reversed: child 2 of child 0 of root 3 gives {3, 0, 2}.
  // Compared as vectors, a parent sorts before its children because its path is a prefix of
  // theirs.
  std::vector<int> path;
  const SceneObject* top = &o;
  for (const SceneObject* p = &o; p->parent(); p = p->parent()) {
    path.push_back(p->sibling_index());
    top = p->parent();
  }
  auto it = std::find(roots.begin(), roots.end(), top);
  path.push_back(static_cast<int>(it - roots.begin()));
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

SceneObject* pointer_target_for(SceneObject* hit) {
  for (SceneObject* o = hit; o; o = o->parent())
    if (handles_pointer(*o)) return o;
  return nullptr;
}

// Where a drag begun on `pressed` goes: the first object from it upward with an active handler
// that takes drags; `pressed` itself when none does (a lone button still sees its drag).
SceneObject* drag_target_for(SceneObject* pressed) {
  // Handlers that refuse drags are passed over, so a drag begun on a button inside a list can
  // reach the list.
  for (SceneObject* o = pressed; o; o = o->parent())
    for (const auto& c : o->components())
      if (auto* h = dynamic_cast<PointerHandler*>(c.get()); h && c->is_active_and_enabled() && h->takes_drags())
        return o;
  return pressed;
}

UiSystem::UiSystem(World& w) : world_(w) {
  input_ = w.get<Input>().events().connect([this](const InputEvent& e, InputOutcome* out) { on_input_event(e, out); });
}

Graphic* UiSystem::hit_test(Vec2 p) const {
  Graphic* best = nullptr;
  int best_order = 0;
  std::vector<int> best_path;
  const auto roots = world_.roots();
  for (Graphic* g : world_.find_components<Graphic>()) {
    if (!g->raycastTarget || !g->is_active_and_enabled() || !takes_input(g->object())) continue;
    if (!screen_rect_of(g->object()).contains(p)) continue;
    const int order = canvas_sort_order(g->object());
    auto path = draw_path(g->object(), roots);
    // Canvas order decides first and hierarchy order breaks ties. Equal paths mean two graphics on
    // one object, where the later one found wins.
    if (!best || order > best_order || (order == best_order && path >= best_path)) {
      best = g;
      best_order = order;
      best_path = std::move(path);
    }
  }
  return best;
}

SceneObject* UiSystem::object_under(Vec2 p) const {
  Graphic* g = hit_test(p);
  return g ? &g->object() : nullptr;
}

std::vector<SceneObject*> UiSystem::candidates(const UiFind& which) const {
  if (which.by_object) {
    SceneObject* o = which.object.get();
    if (o && !o->destroyed()) return {o};
    return {};
  }
  if (which.by_tag) return world_.find_all_with_tag(which.key, true);
  std::vector<SceneObject*> out;
  if (SceneObject* o = world_.find(which.key)) out.push_back(o);
  // The second lookup may return the same object as the first, which must not be listed twice.
  if (SceneObject* o = world_.find(which.key, true); o && (out.empty() || out[0] != o)) out.push_back(o);
  return out;
}

// Falls back to the first button found even when it is unreachable, so that the caller can report
// why instead of saying that there is none.
Button* UiSystem::find_button(const UiFind& which) const {
  Button* first = nullptr;
  for (SceneObject* o : candidates(which)) {
    Button* b = o->get_component<Button>();
    if (!b) continue;
    if (b->reachable()) return b;
    if (!first) first = b;
  }
  return first;
}

Joystick* UiSystem::find_joystick(const UiFind& which) const {
  for (SceneObject* o : candidates(which))
    if (Joystick* j = o->get_component<Joystick>()) return j;
  return nullptr;
}

TextField* UiSystem::focused() const { return focused_.get(); }

void UiSystem::set_focus(TextField* f) {
  TextField* old = focused_.get();
  // The new field is recorded before the old one loses its flag. The flag is cleared directly,
  // without going through deactivate().
  focused_ = Ref<TextField>(f);
  if (old && old != f) old->focused_ = false;
}

void UiSystem::on_input_event(const InputEvent& e, InputOutcome* out) {
  using K = InputEvent::Kind;
  switch (e.kind) {
    case K::touch_down: pointer_down(e.id, e.position); break;
    case K::touch_move: pointer_move(e.id, e.position); break;
    case K::touch_up: pointer_up(e.id, e.position, false); break;
    case K::touch_cancel: pointer_up(e.id, e.position, true); break;
    // Of the mouse events, just those with id 0 press or release; moves are taken whatever their
    // id.
    case K::pointer_down: if (e.id == 0) pointer_down(kMousePointer, e.position); break;
    case K::pointer_move: pointer_move(kMousePointer, e.position); break;
    case K::pointer_up: if (e.id == 0) pointer_up(kMousePointer, e.position, false); break;
    case K::press_button: {
      Button* b = find_button(e.target);
      // found says that a widget exists, reached that the action got through to it; a blocked
      // button sets the first to true and the second to false.
      if (out) out->found = b != nullptr;
      if (!b) {
        world_.log().warn("press: no button on an object with {}", e.target.describe());
        break;
      }
      const bool reached = b->press();
      if (out) out->reached = reached;
      if (!reached)
        world_.log().info("press: button {} not reached ({})", b->describe_location(),
                          b->why_unreachable());
      break;
    }
    case K::joystick: {
      Joystick* j = find_joystick(e.target);
      if (out) out->found = out->reached = j != nullptr;
      if (!j) world_.log().warn("joystick: no joystick on an object with {}", e.target.describe());
      else j->set_values(e.position.x, e.position.y);
      break;
    }
    case K::type_text:
    case K::submit_text: {
      TextField* f = focused();
      if (out) out->found = f != nullptr;
      // A focused field that takes no typing still counts as found, but reached is not set.
      if (!f || !f->takes_typing()) break;
      if (out) out->reached = true;
      if (e.kind == K::type_text) f->type(e.text);
      else f->submit();
      break;
    }
    default: break;
  }
}

UiSystem::Pointer* UiSystem::pointer(int id) {
  for (Pointer& p : pointers_)
    if (p.id == id) return &p;
  return nullptr;
}

PointerEvent UiSystem::make_event(const Pointer& p, Vec2 pos, Vec2 delta) const {
  PointerEvent ev;
  ev.pointer_id = p.id;
  ev.position = pos;
  ev.delta = delta;
  ev.press_position = p.press_position;
  // Runs a fresh hit test, so the event names what is under the pointer now, while pressed_object
  // stays the object that took the press.
  ev.object_under = ObjectRef(object_under(pos));
  ev.pressed_object = p.target;
  return ev;
}

template <class F> void UiSystem::deliver(SceneObject* target, const char* hook, F&& f) {
  if (!target) return;
  // The handlers are collected as references first, because a hook may add, remove or destroy
  // components of this object. Each is checked again just before its turn, so one disabled by an
  // earlier hook is skipped.
  std::vector<Ref<Component>> comps;
  for (const auto& c : target->components())
    if (dynamic_cast<PointerHandler*>(c.get())) comps.emplace_back(c.get());
  for (auto& r : comps) {
    Component* c = r.get();
    if (!c || !c->is_active_and_enabled()) continue;
    auto* h = dynamic_cast<PointerHandler*>(c);
    world_.guard(c, hook, [&] { f(*h); });
  }
}

void UiSystem::pointer_down(int id, Vec2 pos) {
  if (pointer(id)) pointer_up(id, pos, true);  // a lost release: end the old press first
  SceneObject* under = object_under(pos);
  if (!under) {
    // A press on no graphic ends typing and goes to the scene as a tap. No pointer is recorded, so
    // its later moves and release are ignored here.
    if (TextField* f = focused()) f->deactivate();
    if (Camera* cam = main_camera(world_))
      world_.get<TapRouter>().tap(cam->screen_point_to_ray({pos.x, pos.y, 0}));
    return;
  }
  // May be null for a graphic without a handler above it. The press is still recorded and does not
  // become a scene tap, so plain panels block what is behind them.
  SceneObject* target = pointer_target_for(under);
  if (TextField* f = focused(); f && (!target || !target->get_component<TextField>()))
    f->deactivate();
  Pointer p;
  p.id = id;
  p.target = ObjectRef(target);
  p.under_at_press = ObjectRef(under);
  p.press_position = pos;
  p.last = pos;
  pointers_.push_back(p);
  PointerEvent ev = make_event(p, pos, {});
  // Ending the typing may have changed what lies under the point, so the event keeps the object
  // found before that.
  ev.object_under = ObjectRef(under);
  deliver(target, "on_pointer_down", [&](PointerHandler& h) { h.on_pointer_down(ev); });
}

void UiSystem::pointer_move(int id, Vec2 pos) {
  Pointer* p = pointer(id);
  if (!p) return;
  const Vec2 delta = pos - p->last;
  p->last = pos;
  SceneObject* target = p->target.get();
  const PointerEvent ev = make_event(*p, pos, delta);
  // Measures the straight distance from the press, not the path travelled: with a threshold of 10,
  // a move from (0, 0) to (6, 8) just starts a drag.
  if (!p->dragging && (pos - p->press_position).length() >= drag_threshold) {
    p->dragging = true;
    p->drag_target = ObjectRef(drag_target_for(target));
    // The move that starts a drag sends on_begin_drag and then on_drag with the same event. The
    // pointer is looked up again in between, because the first hook may have ended it or moved the
    // list's storage.
    deliver(p->drag_target.get(), "on_begin_drag", [&](PointerHandler& h) { h.on_begin_drag(ev); });
  }
  if ((p = pointer(id)) && p->dragging)
    deliver(p->drag_target.get(), "on_drag", [&](PointerHandler& h) { h.on_drag(ev); });
}

void UiSystem::pointer_up(int id, Vec2 pos, bool cancelled) {
  auto it = std::find_if(pointers_.begin(), pointers_.end(), [&](const Pointer& p) { return p.id == id; });
  if (it == pointers_.end()) return;
  // Copied and erased before any hook runs, so the handlers see the press as over and a new press
  // with the same id starts afresh. The hooks then run in the order release, click, end of drag.
  const Pointer p = *it;
  pointers_.erase(it);
  SceneObject* target = p.target.get();
  const PointerEvent ev = make_event(p, pos, pos - p.last);
  deliver(target, "on_pointer_up", [&](PointerHandler& h) { h.on_pointer_up(ev); });
  // A click: released over the object that took the press, unless a list took the drag.
  const bool drag_went_up = p.dragging && p.drag_target.get() != target;
  // The release point climbs to its handler just as the press did, so pressing a button's label
  // and releasing on its background still clicks.
  if (!cancelled && !drag_went_up && target && pointer_target_for(ev.object_under.get()) == target)
    if (Button* b = target->get_component<Button>()) b->press();
  if (p.dragging) deliver(p.drag_target.get(), "on_end_drag", [&](PointerHandler& h) { h.on_end_drag(ev); });
}

}  // namespace wy
