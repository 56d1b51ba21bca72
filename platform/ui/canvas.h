#pragma once
// Canvases, fade groups and anchored UI rectangles, and the rules that decide whether a
// widget is shown and takes input.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/scene_object.h"

namespace wy {

struct Rect {
  float x = 0, y = 0, width = 0, height = 0;  // pixels, origin bottom-left
  bool contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  Vec2 centre() const { return {x + width * 0.5f, y + height * 0.5f}; }
};

// A surface widgets draw on; a root canvas covers the screen. Its enabled flag (hiding the
// canvas) is separate from its object's active flag.
class Canvas : public Component {
  WY_COMPONENT(Canvas)
 public:
  static void describe(TypeBuilder<Canvas>& t);
  int sortOrder = 0;  // higher draws on top
};

// Opacity of everything below it; at 0 its widgets take no pointer or typing input.
class FadeGroup : public Component {
  WY_COMPONENT(FadeGroup)
 public:
  static void describe(TypeBuilder<FadeGroup>& t);
  float opacity() const { return clamp01(alpha); }
  void set_opacity(float a) { alpha = clamp01(a); }
  float alpha = 1;
};

// Anchored position and size inside the parent's rectangle (x and y used; z ignored).
class UiRect : public Component {
  WY_COMPONENT(UiRect)
 public:
  static void describe(TypeBuilder<UiRect>& t);
  Vec3 anchorMin{0.5f, 0.5f, 0};
  Vec3 anchorMax{0.5f, 0.5f, 0};
  Vec3 pivot{0.5f, 0.5f, 0};
  Vec3 anchoredPosition{};
  Vec3 sizeDelta{100, 100, 0};

  // Screen rectangle from the parent chain: a root canvas is the screen; an object without
  // a rectangle of its own passes its parent's on.
  Rect screen_rect() const;
};

// The screen rectangle of an object's area (its UiRect, else its parent's, else the screen).
Rect screen_rect_of(const SceneObject& obj);
// Every canvas from the object up is enabled, and there is at least one.
bool canvas_shown(const SceneObject& obj);
// Product of the enabled fade groups from the object up.
float effective_opacity(const SceneObject& obj);
// Active in the hierarchy, on a shown canvas, not faded out.
bool takes_input(const SceneObject& obj);
// The sort order of the object's root-most canvas (draw order between canvases).
int canvas_sort_order(const SceneObject& obj);

}  // namespace wy
