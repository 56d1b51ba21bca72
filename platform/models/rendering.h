#pragma once
// Rendering state the game sets and reads: lights, materials and renderers, quality
// settings, post-processing, particle effects, outline highlights and the minimap overlay.
// Headless builds keep the state; a renderer later draws from it.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/world.h"

namespace wy {

class Light : public Component {
  WY_COMPONENT(Light)
 public:
  static void describe(TypeBuilder<Light>& t);
  float intensity = 1;
  float range = 10;
  Color color{1, 1, 1, 1};
};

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

class Renderer : public Component {
  WY_COMPONENT(Renderer)
 public:
  static void describe(TypeBuilder<Renderer>& t);
  std::vector<std::string> materialNames;  // the source materials, in slot order
  bool useSharedMaterials = false;         // edits reach every user of the material

  // This object's materials: per-object instances named "<source> (Instance)", made on first
  // use, or the shared ones when scene data asks for sharing.
  const std::vector<std::shared_ptr<Material>>& materials();
  std::shared_ptr<Material> material() { auto& m = materials(); return m.empty() ? nullptr : m.front(); }
  std::vector<std::shared_ptr<Material>> shared_materials() const;

 private:
  std::vector<std::shared_ptr<Material>> instances_;
  std::vector<std::string> built_from_;
  bool built_shared_ = false;
};

class ParticleEffect : public Component {
  WY_COMPONENT(ParticleEffect)
 public:
  static void describe(TypeBuilder<ParticleEffect>& t);
  bool playOnCreate = false;
  void play() { emitting_ = true; ++plays_; }
  void stop() { emitting_ = false; }
  bool is_emitting() const { return emitting_; }
  int plays() const { return plays_; }
  void on_create() override { if (playOnCreate) play(); }

 private:
  bool emitting_ = false;
  int plays_ = 0;
};

// The highlight drawn around an object; on while the component is enabled.
class Outline : public Component {
  WY_COMPONENT(Outline)
 public:
  static void describe(TypeBuilder<Outline>& t);
  Color color{1, 1, 1, 1};
  float width = 2;
  bool shown() const { return is_active_and_enabled(); }
};

class MinimapOverlay : public Component {
  WY_COMPONENT(MinimapOverlay)
 public:
  static void describe(TypeBuilder<MinimapOverlay>& t);
  bool fullScreen = false;
  bool is_full_screen() const { return fullScreen; }
};

// The post-processing stage of a camera; on while the component is enabled.
class PostProcessLayer : public Component {
  WY_COMPONENT(PostProcessLayer)
 public:
  static void describe(TypeBuilder<PostProcessLayer>& t);
  std::string profile;
};

enum class ShadowMode { off, hard_only, all };

// Project-wide quality state of one world.
class QualitySettings {
 public:
  explicit QualitySettings(World& w) : world_(w) {}
  static constexpr int kLevels = 3;
  static constexpr const char* kLevelNames[kLevels] = {"Low", "Medium", "High"};

  int level() const { return level_; }
  // 0..2; the current level is a no-op, anything else is refused with a log line.
  void set_level(int level);
  int level_changes() const { return changes_; }

  ShadowMode shadows = ShadowMode::all;
  int vsync_count = 1;          // 0: off
  int target_frame_rate = -1;   // -1: the platform default

 private:
  World& world_;
  int level_ = 2;
  int changes_ = 0;
};

}  // namespace wy
