/*
 * Resolves a renderer's material names into material objects, either the world's shared ones or
 * private copies cached per renderer.
 */
#include "platform/render/renderer.h"

#include "platform/core/world.h"

namespace wy {

void Renderer::describe(TypeBuilder<Renderer>& t) {
  t.field("materialNames", &Renderer::materialNames);
  t.field("useSharedMaterials", &Renderer::useSharedMaterials);
  t.field("mesh", &Renderer::mesh);
  t.field("meshSize", &Renderer::meshSize);
  t.field("meshOffset", &Renderer::meshOffset);
  t.field("meshColor", &Renderer::meshColor);
}

const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  // Rebuilt only when scene data or code changed the slots; instances persist otherwise.
  if (built_from_ != materialNames || built_shared_ != useSharedMaterials || instances_.size() != materialNames.size()) {
    Materials& lib = world().get<Materials>();
    // A rebuild replaces every slot, so edits made to the old private copies are lost, even for
    // names that did not change.
    instances_.clear();
    for (const std::string& n : materialNames) {
      auto shared = lib.get(n);
      // A name used in two slots gives two separate copies here, or the same object twice when
      // sharing.
      instances_.push_back(useSharedMaterials ? shared : shared->copy_as(n + " (Instance)"));
    }
    built_from_ = materialNames;
    built_shared_ = useSharedMaterials;
  }
  return instances_;
}

// Leaves the cached instances alone, but get creates library materials that do not exist yet.
std::vector<std::shared_ptr<Material>> Renderer::shared_materials() const {
  std::vector<std::shared_ptr<Material>> out;
  Materials& lib = world().get<Materials>();
  for (const std::string& n : materialNames) out.push_back(lib.get(n));
  return out;
}

}  // namespace wy
