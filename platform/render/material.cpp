/*
 * Stores material properties by name and keeps one shared material per name. Lookups take a
 * string_view and build a std::string only on insertion, which the maps' transparent std::less<>
 * makes possible.
 */
#include "platform/render/material.h"

namespace wy {

// A colour that was never set is not stored by reading it; the caller's fallback comes back.
Color Material::get_color(std::string_view prop, Color fallback) const {
  auto it = colors_.find(prop);
  return it == colors_.end() ? fallback : it->second;
}

void Material::set_color(std::string_view prop, Color c) {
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

// The maps are copied by value, so later edits to either material do not reach the other.
std::shared_ptr<Material> Material::copy_as(std::string name) const {
  auto m = std::make_shared<Material>(std::move(name));
  m->colors_ = colors_;
  m->textures_ = textures_;
  return m;
}

std::shared_ptr<Material> Materials::get(std::string_view name) {
  auto it = by_name_.find(name);
  if (it != by_name_.end()) return it->second;
  auto m = std::make_shared<Material>(std::string(name));
  by_name_.emplace(std::string(name), m);
  return m;
}

// Unlike get, a miss adds nothing and returns null.
std::shared_ptr<Material> Materials::find(std::string_view name) const {
  auto it = by_name_.find(name);
  return it == by_name_.end() ? nullptr : it->second;
}

}  // namespace wy
