/*
 * Keeps the rendering state that game code reads and writes, and lists the fields that scene data
 * can fill. Renderers name their materials; the world's material library turns each name into one
 * shared object, and a renderer either hands that out or makes its own copy. Quality changes pass
 * through a range check and are counted.
 */
#include "platform/models/rendering.h"

namespace wy {

void Light::describe(TypeBuilder<Light>& t) {
  t.field("intensity", &Light::intensity);
  t.field("range", &Light::range);
  t.field("color", &Light::color);
}

// A property that was never set yields the caller's fallback and is not stored.
Color Material::get_color(std::string_view prop, Color fallback) const {
  auto it = colors_.find(prop);
  return it == colors_.end() ? fallback : it->second;
}

void Material::set_color(std::string_view prop, Color c) {
  // The map compares string views directly, so a key string is built only when the property is
  // new.
  auto it = colors_.find(prop);
  if (it == colors_.end()) colors_.emplace(std::string(prop), c);
  else it->second = c;
}

std::string Material::get_texture(std::string_view prop) const {
  auto it = textures_.find(prop);
  return it == textures_.end() ? std::string() : it->second;
}

void Material::set_texture(std::string_view prop, std::string tex) {
  auto it = textures_.find(prop);
  if (it == textures_.end()) textures_.emplace(std::string(prop), std::move(tex));
  else it->second = std::move(tex);
}

// The maps are copied by value, so later edits to the copy and the source don't affect each other.
std::shared_ptr<Material> Material::copy_as(std::string name) const {
  auto m = std::make_shared<Material>(std::move(name));
  m->colors_ = colors_;
  m->textures_ = textures_;
  return m;
}

// Never returns null: an unknown name gets a blank material that later callers of the same name
// share. Use find to look without creating.
std::shared_ptr<Material> Materials::get(std::string_view name) {
  auto it = by_name_.find(name);
  if (it != by_name_.end()) return it->second;
  auto m = std::make_shared<Material>(std::string(name));
  by_name_.emplace(std::string(name), m);
  return m;
}

std::shared_ptr<Material> Materials::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second;
}

void Renderer::describe(TypeBuilder<Renderer>& t) {
  t.field("materialNames", &Renderer::materialNames);
  t.field("useSharedMaterials", &Renderer::useSharedMaterials);
}

// A rebuild replaces every slot, so edits made to per-object instances are lost when any name or
// the sharing flag changes. The returned reference is to the member list, whose contents change
// with the next rebuild.
const std::vector<std::shared_ptr<Material>>& Renderer::materials() {
  // Rebuilt only when scene data or code changed the slots; instances persist otherwise.
  if (built_from_ != materialNames || built_shared_ != useSharedMaterials || instances_.size() != materialNames.size()) {
    Materials& lib = world().get<Materials>();
    instances_.clear();
    for (const std::string& n : materialNames) {
      auto shared = lib.get(n);
      // An instance takes the shared material's properties as they are now; later edits to the
      // shared one don't reach it.
      instances_.push_back(useSharedMaterials ? shared : shared->copy_as(n + " (Instance)"));
    }
    built_from_ = materialNames;
    built_shared_ = useSharedMaterials;
  }
  return instances_;
}

// Bypasses the instances whatever useSharedMaterials says. Names new to the library are created by
// the lookup, even though this method is const.
std::vector<std::shared_ptr<Material>> Renderer::shared_materials() const {
  std::vector<std::shared_ptr<Material>> out;
  Materials& lib = world().get<Materials>();
  for (const std::string& n : materialNames) out.push_back(lib.get(n));
  return out;
}

void ParticleEffect::describe(TypeBuilder<ParticleEffect>& t) {
  t.field("playOnCreate", &ParticleEffect::playOnCreate);
}

void Outline::describe(TypeBuilder<Outline>& t) {
  t.field("color", &Outline::color);
  t.field("width", &Outline::width);
}

void MinimapOverlay::describe(TypeBuilder<MinimapOverlay>& t) {
  t.field("fullScreen", &MinimapOverlay::fullScreen);
}

void PostProcessLayer::describe(TypeBuilder<PostProcessLayer>& t) {
  t.field("profile", &PostProcessLayer::profile);
}

void QualitySettings::set_level(int level) {
  if (level < 0 || level >= kLevels) {
    world_.log().warn("quality level {} does not exist (0..{}); kept {}", level, kLevels - 1, level_);
    return;
  }
  // Only real changes are counted: from the initial 2, setting 2 leaves the count at 0, and
  // setting 0 makes it 1.
  if (level == level_) return;
  level_ = level;
  ++changes_;
}

}  // namespace wy
