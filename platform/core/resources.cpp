/*
 * Keeps a builder function per template name and runs it on request against the world given at
 * construction. An unknown name is logged and yields null, so callers must check the result.
 */
#include "platform/core/resources.h"

#include "platform/core/world.h"

namespace wy {

// Adding a name again replaces its earlier builder.
void Resources::add(std::string name, Builder builder) { builders_[std::move(name)] = std::move(builder); }

bool Resources::has(std::string_view name) const { return builders_.find(name) != builders_.end(); }

SceneObject* Resources::instantiate(std::string_view name, Vec3 position, Quat rotation) {
  auto it = builders_.find(name);
  if (it == builders_.end()) {
    world_.log().warn("no template named \"{}\"", name);
    return nullptr;
  }
  return it->second(world_, position, rotation);
}

std::vector<std::string> Resources::names() const {
  std::vector<std::string> out;
  for (const auto& [n, b] : builders_) out.push_back(n);
  return out;
}

}  // namespace wy
