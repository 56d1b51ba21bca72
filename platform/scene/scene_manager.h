#pragma once
// Scene loading for one world: the build list, templates by resource name, loads by index or
// name at the end of the frame, background loads with progress, and the scene-loaded notice.
#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/world.h"
#include "platform/scene/build_list.h"

namespace wy {

class SceneReader;
struct ScenePlan;

enum class LoadMode { single };

// The scene-loaded notice: after the new scene's creation and enable hooks (and the save-file
// load), before its first ticks.
struct SceneLoaded {
  int index = -1;
  std::string name;
  LoadMode mode = LoadMode::single;
};

// Sent just before the notice, with the objects of the new scene in scene-data order; the
// save-file store applies its load here.
struct SceneBuilt {
  int index = -1;
  const std::vector<SceneObject*>* objects = nullptr;
};

// A requested load. Progress stays in [0, 0.9] while the scene is prepared and becomes 1 only
// once the scene is active; a failed load is done, failed, and never reaches 1.
class SceneLoad : public AsyncOperation {
 public:
  int scene_index() const { return index_; }
  const std::string& scene_name() const { return name_; }
  bool background() const { return background_; }
  bool is_done() const override { return done_; }
  float progress() const override { return progress_; }
  bool failed() const { return failed_; }
  const std::string& error() const { return error_; }

 private:
  friend class SceneManager;
  int index_ = -1;
  std::string name_;
  bool background_ = false;
  bool done_ = false;
  bool failed_ = false;
  float progress_ = 0;
  std::string error_;
};

struct SceneSettings {
  size_t objects_per_step = 500;  // background loads check this many objects a frame
};

class SceneManager : public Service {
 public:
  using ListenerId = uint64_t;
  // Maps a background load's own progress (in [0, 0.9]) to what it reports; tests hold a load
  // at a value with it. A load activates only once its reported progress is 0.9.
  using PacingHook = std::function<float(const SceneLoad&, float progress)>;

  explicit SceneManager(World& w);
  ~SceneManager() override;

  // Reads the build list, applies its layer table, and checks and registers every template
  // under `resources` (file "<folder>/<Name>.json" is the resource "<folder>/<Name>"). False,
  // with one error line, when anything is wrong; nothing is registered then.
  bool open(const std::filesystem::path& build_list, const std::filesystem::path& resources = {});
  // `root` holds scenes/build-list.json, resources/ and the bundle folder bundles/.
  bool open_project(const std::filesystem::path& root);
  bool is_open() const { return list_.has_value(); }
  const BuildList* build_list() const { return list_ ? &*list_ : nullptr; }
  const std::string& last_error() const { return last_error_; }

  // Loads at the end of this frame. An unknown scene is logged and returns null. A scene that
  // is already loading is not loaded twice: the pending load is returned.
  std::shared_ptr<SceneLoad> load(int index);
  std::shared_ptr<SceneLoad> load(std::string_view name);
  // Background load: prepared over the next frames, then activated.
  std::shared_ptr<SceneLoad> load_async(int index);
  std::shared_ptr<SceneLoad> load_async(std::string_view name);
  // Loads at once, outside the frame (start-up). False when it failed.
  bool load_now(int index);
  bool load_now(std::string_view name);

  bool is_loading(int index) const;
  // The newest load requested (pending or finished), null before the first.
  std::shared_ptr<SceneLoad> current_load() const { return current_; }
  int active_index() const { return active_index_; }
  const std::string& active_name() const { return active_name_; }

  void set_pacing_hook(PacingHook hook) { pacing_ = std::move(hook); }
  SceneSettings& settings() { return settings_; }

  // The notices as signals, for scoped connections.
  Signal<const SceneLoaded&>& loaded() { return loaded_; }
  Signal<const SceneBuilt&>& built() { return built_; }
  // Listeners the manager holds until removed; one with an owner ends when the owner is
  // destroyed. Each runs under the frame loop's guard.
  ListenerId add_loaded_listener(std::function<void(const SceneLoaded&)> fn, Component* owner = nullptr);
  ListenerId add_built_listener(std::function<void(const SceneBuilt&)> fn, Component* owner = nullptr);
  void remove_listener(ListenerId id);

  // Stable ids that scene data gives the objects of the active scene.
  SceneObject* find_by_id(int id) const;
  std::optional<int> id_of(const SceneObject& o) const;

  void stage(Stage s) override;

 private:
  struct Pending {
    std::shared_ptr<SceneLoad> op;
    const SceneEntry* entry = nullptr;
    std::unique_ptr<SceneReader> reader;
    bool prepared = false;
  };

  const SceneEntry* entry(int index) const;
  const SceneEntry* entry(std::string_view name) const;
  std::shared_ptr<SceneLoad> request(const SceneEntry* e, bool background, std::string_view asked);
  void process();
  // False when the pending load needs more frames.
  bool advance(Pending& p);
  void fail(Pending& p, const std::string& error);
  void activate(Pending& p, const ScenePlan& plan);
  std::unique_ptr<SceneReader> make_reader(const std::string& file, bool single_root) const;
  template <class E> ListenerId add_listener(Signal<const E&>& signal, std::function<void(const E&)> fn, Component* owner);

  World& world_;
  std::optional<BuildList> list_;
  std::vector<std::string> template_names_;
  std::string last_error_;
  std::deque<Pending> queue_;
  std::shared_ptr<SceneLoad> current_;
  int active_index_ = -1;
  std::string active_name_;
  PacingHook pacing_;
  SceneSettings settings_;
  ListenerId next_listener_ = 1;
  Signal<const SceneLoaded&> loaded_;
  Signal<const SceneBuilt&> built_;
  std::unordered_map<ListenerId, Connection> held_;
  std::unordered_map<int, Ref<SceneObject>> by_id_;
  std::unordered_map<const SceneObject*, std::pair<Ref<SceneObject>, int>> ids_;
};

}  // namespace wy
