#pragma once
// Cameras: field of view, culling mask by layer, rays through screen points; the main camera
// is the camera of the object tagged "MainCamera".
#include <string_view>

#include "platform/core/component.h"
#include "platform/core/math.h"

namespace wy {

class World;

class Camera : public Component {
  WY_COMPONENT(Camera)
 public:
  static void describe(TypeBuilder<Camera>& t);

  float fieldOfView = 60;  // vertical, degrees
  float nearClip = 0.3f;
  float farClip = 1000;
  int cullingMask = -1;    // bit n shows layer n
  int depth = 0;
  Color backgroundColor{0.19f, 0.3f, 0.47f, 0};  // what a frame shows where nothing is drawn

  bool shows_layer(int layer) const;
  void show_layer(int layer);
  void hide_layer(int layer);
  // By the world's layer names; an unknown name changes nothing and is logged.
  bool shows_layer(std::string_view name) const;
  void show_layer(std::string_view name);
  void hide_layer(std::string_view name);

  // A ray from the near plane through a screen point in pixels (origin bottom-left; z unused),
  // for the world's current screen size.
  Ray screen_point_to_ray(Vec3 screen) const;
  // The inverse: pixels (origin bottom-left) and, as z, the distance in front of the camera
  // along its view axis; z <= 0 is behind it, where x and y mean nothing.
  Vec3 world_to_screen_point(Vec3 point) const;
  float aspect() const;
};

// The enabled camera on the first active object tagged "MainCamera", or null.
Camera* main_camera(World& w);

}  // namespace wy
