/*
 * Finds partners at run time: a scene object by tag or name, and a walker's body objects by
 * reflection; an undeclared or differently typed field leaves its entry null.
 */
#include "assembly/partners.h"

#include <string>

#include "platform/core/reflection.h"

namespace game {

wy::SceneObject* find_matching(const wy::World& w, const Match& m) {
  return m.test == TestKind::tag ? find_tagged(w, m.text) : find_named(w, m.text);
}

std::array<wy::SceneObject*, 8> walking_body(const wy::Component* walker) {
  std::array<wy::SceneObject*, 8> out{};
  if (!walker) return out;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // Entry 0 holds `player1`.
    const wy::FieldInfo* f = walker->type().field("player" + std::to_string(i + 1));
    if (!f) continue;
    const wy::Value v = f->get(*walker);
    if (const auto* ref = std::get_if<wy::ObjectRef>(&v)) out[i] = ref->get();
  }
  return out;
}

}  // namespace game
