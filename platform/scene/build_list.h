#pragma once
// The build list: which scene file has which index and name, and the layer-name table.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "platform/scene/scene_plan.h"

namespace wy {

class World;

struct SceneEntry {
  int index = 0;
  std::string name;
  std::filesystem::path file;  // resolved against the build list's folder
};

class BuildList {
 public:
  // `label` names the file in errors; scene files are looked up relative to `folder`.
  static std::variant<BuildList, SceneError> parse(std::string_view text, const std::string& label,
                                                   const std::filesystem::path& folder);
  static std::variant<BuildList, SceneError> read(const std::filesystem::path& file);

  const SceneEntry* by_index(int index) const;
  const SceneEntry* by_name(std::string_view name) const;
  // A scene as command lines and scripts name it: an index in digits, else (or when no scene
  // has that index) its name.
  const SceneEntry* find(std::string_view name_or_index) const;
  const std::vector<SceneEntry>& scenes() const { return scenes_; }
  const std::vector<std::pair<int, std::string>>& layers() const { return layers_; }
  int layer(std::string_view name) const;  // -1 when unknown
  void apply_layers(World& w) const;

 private:
  std::vector<SceneEntry> scenes_;
  std::vector<std::pair<int, std::string>> layers_;
};

// Reads a whole text file; nullopt when it cannot be read or is over max_data_file_bytes.
std::optional<std::string> read_text_file(const std::filesystem::path& file);

// True when `file`, links resolved, lies strictly inside `folder`; `real` is what it resolves to.
bool path_resolves_inside(const std::filesystem::path& folder, const std::filesystem::path& file,
                          std::filesystem::path& real);

}  // namespace wy
