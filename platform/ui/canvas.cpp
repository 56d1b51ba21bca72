/*
 * Works out where UI objects sit on screen and whether they show and take input, by walking each
 * object's parent chain on every call. Nothing is cached, so moves, reparenting and flag changes
 * count from the next call. Rectangles are resolved recursively: each object asks for its parent's
 * first, and the recursion ends at a root canvas or a parentless object, both of which yield the
 * screen.
 */
#include "platform/ui/canvas.h"

#include "platform/core/world.h"
#include "platform/input/input.h"

namespace wy {

void Canvas::describe(TypeBuilder<Canvas>& t) { t.field("sortOrder", &Canvas::sortOrder); }

void FadeGroup::describe(TypeBuilder<FadeGroup>& t) { t.field("alpha", &FadeGroup::alpha); }

void UiRect::describe(TypeBuilder<UiRect>& t) {
  t.field("anchorMin", &UiRect::anchorMin);
  t.field("anchorMax", &UiRect::anchorMax);
  t.field("pivot", &UiRect::pivot);
  t.field("anchoredPosition", &UiRect::anchoredPosition);
  t.field("sizeDelta", &UiRect::sizeDelta);
}

namespace {

Rect screen(const World& w) {
  const Input* in = w.find<Input>();
  // With no Input in the world, layout still works against a 1920 by 1080 screen.
  const int sw = in ? in->screen_width() : 1920, sh = in ? in->screen_height() : 1080;
  return {0, 0, static_cast<float>(sw), static_cast<float>(sh)};
}

bool has_canvas_above(const SceneObject& obj) {
  for (const SceneObject* o = obj.parent(); o; o = o->parent())
    if (o->get_component<Canvas>()) return true;
  return false;
}

Rect parent_rect(const SceneObject& obj) {
  return obj.parent() ? screen_rect_of(*obj.parent()) : screen(obj.world());
}

}  // namespace

Rect UiRect::screen_rect() const {
  const SceneObject& me = object();
  // A root canvas ignores its own anchors and size; a canvas nested under another is laid out like
  // any other rectangle.
  if (me.get_component<Canvas>() && !has_canvas_above(me)) return screen(me.world());
  const Rect p = parent_rect(me);
  const float ax0 = p.x + p.width * anchorMin.x, ay0 = p.y + p.height * anchorMin.y;
  const float ax1 = p.x + p.width * anchorMax.x, ay1 = p.y + p.height * anchorMax.y;
  // sizeDelta adds to the span between the anchors. In a 1000 by 500 parent at the origin, the
  // default anchors meet at (500, 250), so the size is 100 by 100 and the result starts at (450,
  // 200).
  const float w = (ax1 - ax0) + sizeDelta.x, h = (ay1 - ay0) + sizeDelta.y;
  const float px = ax0 + (ax1 - ax0) * pivot.x + anchoredPosition.x;
  const float py = ay0 + (ay1 - ay0) * pivot.y + anchoredPosition.y;
  return {px - w * pivot.x, py - h * pivot.y, w, h};
}

Rect screen_rect_of(const SceneObject& obj) {
  if (const UiRect* r = obj.get_component<UiRect>()) return r->screen_rect();
  if (obj.get_component<Canvas>() && !has_canvas_above(obj)) return screen(obj.world());
  return parent_rect(obj);
}

bool canvas_shown(const SceneObject& obj) {
  bool any = false;
  for (const SceneObject* o = &obj; o; o = o->parent())
    if (const Canvas* c = o->get_component<Canvas>()) {
      if (!c->enabled()) return false;
      any = true;
    }
  // An object with no canvas at or above it counts as not shown.
  return any;
}

float effective_opacity(const SceneObject& obj) {
  float a = 1;
  // A disabled group is skipped, leaving opacity as it was; two enabled groups at 0.5 give 0.25.
  for (const SceneObject* o = &obj; o; o = o->parent())
    if (const FadeGroup* g = o->get_component<FadeGroup>(); g && g->enabled()) a *= g->opacity();
  return a;
}

bool takes_input(const SceneObject& obj) {
  return obj.active_in_hierarchy() && canvas_shown(obj) && effective_opacity(obj) > 0;
}

int canvas_sort_order(const SceneObject& obj) {
  int order = 0;
  // Each canvas found higher up overwrites the last, so a nested canvas's own order has no effect
  // here.
  for (const SceneObject* o = &obj; o; o = o->parent())
    if (const Canvas* c = o->get_component<Canvas>()) order = c->sortOrder;
  return order;
}

}  // namespace wy
