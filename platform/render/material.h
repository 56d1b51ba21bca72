#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/math.h"

namespace wy {

// A material: colour properties and texture names by property name. "_Color",
// "_EmissionColor" and "_MainTex" are the ones the game names.
class Material {
 public:
  explicit Material(std::string name) : name_(std::move(name)) {}
  const std::string& name() const { return name_; }

  Color color() const { return get_color("_Color"); }
  void set_color(Color c) { set_color("_Color", c); }
  Color emission() const { return get_color("_EmissionColor", Color{0, 0, 0, 1}); }
  void set_emission(Color c) { set_color("_EmissionColor", c); }
  std::string main_texture() const { return get_texture("_MainTex"); }
  void set_main_texture(std::string tex) { set_texture("_MainTex", std::move(tex)); }

  Color get_color(std::string_view prop, Color fallback = Color{1, 1, 1, 1}) const;
  void set_color(std::string_view prop, Color c);
  std::string get_texture(std::string_view prop) const;
  void set_texture(std::string_view prop, std::string tex);

  // A copy under another name (per-object instances).
  std::shared_ptr<Material> copy_as(std::string name) const;

 private:
  std::string name_;
  std::map<std::string, Color, std::less<>> colors_;
  std::map<std::string, std::string, std::less<>> textures_;
};

// The shared materials of one world, by name.
class Materials {
 public:
  std::shared_ptr<Material> get(std::string_view name);  // created on first use
  std::shared_ptr<Material> find(std::string_view name) const;

 private:
  std::map<std::string, std::shared_ptr<Material>, std::less<>> by_name_;
};

}  // namespace wy
