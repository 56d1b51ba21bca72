/*
 * Resolves ownership by climbing to the nearest network view, and finds named parts by descending
 * through the children.
 */
#include "player/local_player.h"

#include "platform/net/network_view.h"

namespace game {

wy::SceneObject* player_object_of(const wy::SceneObject& o) {
  wy::NetworkView* v = o.get_component_in_parent<wy::NetworkView>(true);
  return v ? &v->object() : nullptr;
}

bool belongs_to_this_client(const wy::SceneObject& o) {
  const wy::NetworkView* v = o.get_component_in_parent<wy::NetworkView>(true);
  return !v || v->is_mine();
}

wy::SceneObject* find_own_with_tag(wy::World& w, std::string_view tag) {
  for (wy::SceneObject* o : w.find_all_with_tag(tag))
    if (belongs_to_this_client(*o)) return o;
  return nullptr;
}

wy::SceneObject* find_below(wy::SceneObject& root, std::string_view name) {
  if (root.name() == name) return &root;
  // Each child's whole subtree is searched before its next sibling; a destroyed child is skipped
  // with all that hangs below it.
  for (wy::SceneObject* k : root.children())
    if (!k->destroyed())
      if (wy::SceneObject* f = find_below(*k, name)) return f;
  return nullptr;
}

}  // namespace game
