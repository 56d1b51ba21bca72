#pragma once
// The pointer's look in one world: an image with its hot spot, drawn by software over the
// frame, or the system's own cursor. Reached as world.get<CursorState>(); the desktop
// backend reads it when it draws.
#include <string>

#include "platform/core/math.h"

namespace wy {

class CursorState {
 public:
  // `image` names a texture resource; an empty name is the system cursor.
  void set(std::string image, Vec2 hot_spot, bool software = true);
  void set_system() { set({}, {}, false); }
  bool is_system() const { return image_.empty(); }
  const std::string& image() const { return image_; }
  Vec2 hot_spot() const { return hot_spot_; }
  bool software() const { return software_; }
  // How many times the look changed, for tests that a frame left it alone.
  int changes() const { return changes_; }

 private:
  std::string image_;
  Vec2 hot_spot_{};
  bool software_ = false;
  int changes_ = 0;
};

}  // namespace wy
