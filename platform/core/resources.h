#pragma once
// Templates addressed by resource name ("NetTemplates/PlayerManager"). Scene data registers
// them; network instantiate and game code clone them. Names from peers resolve only here,
// never to a file path.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace wy {

class SceneObject;
class World;

class Resources {
 public:
  explicit Resources(World& w) : world_(w) {}
  // Builds a live copy of the template at the given pose (hooks included) and returns it.
  using Builder = std::function<SceneObject*(World&, Vec3 position, Quat rotation)>;
  void add(std::string name, Builder builder);
  bool has(std::string_view name) const;
  // The clone, or null (logged) for an unknown name.
  SceneObject* instantiate(std::string_view name, Vec3 position, Quat rotation);
  std::vector<std::string> names() const;

 private:
  World& world_;
  std::map<std::string, Builder, std::less<>> builders_;
};

// Pointer presses that reached no interface widget, as rays from the main camera; physics
// installs the handler that turns them into collider taps.
struct TapRouter {
  std::function<void(const Ray&)> handler;
  void tap(const Ray& r) const {
    if (handler) handler(r);
  }
};

}  // namespace wy
