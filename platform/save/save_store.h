#pragma once
// The save file of one world: the save members of every marked component, as JSON, written
// atomically. A missing file leaves the scene's values; an unreadable or ill-typed one counts
// as missing, is logged, and is moved aside rather than deleted.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace wy {

class World;
class SceneManager;

class SaveStore {
 public:
  explicit SaveStore(World& w);
  ~SaveStore();
  SaveStore(const SaveStore&) = delete;
  SaveStore& operator=(const SaveStore&) = delete;

  // The one save file's name inside the world's storage; auto-save, load and delete all use it.
  void set_file_name(std::string name);
  const std::string& file_name() const { return file_; }

  // Asked before a scene's load on start: an empty answer loads, any other text is why not
  // (logged). The application installs it; without one the file always loads.
  using LoadCondition = std::function<std::string()>;
  void set_load_condition(LoadCondition condition) { condition_ = std::move(condition); }

  bool auto_save();
  // True when a file was read and applied.
  bool load();
  bool delete_file();
  bool exists() const;

  // The text auto_save() would write now.
  std::string snapshot() const;

 private:
  World& world_;
  SceneManager* scenes_ = nullptr;
  uint64_t listener_ = 0;
  std::string file_ = "save.json";
  LoadCondition condition_;
};

}  // namespace wy
