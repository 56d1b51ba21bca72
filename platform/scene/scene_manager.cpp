/*
 * Opens a project's build list and templates, and replaces the current scene through a queue of
 * loads. The load methods go through request, which adds a Pending entry; process works on the
 * front entry at after_destroy, or at once for load_now. advance reads and checks the file, in one
 * go or in steps over several frames, and then activate clears the old scene, builds the new one
 * and tells the listeners. A file that fails its checks leaves the current scene standing.
 */
#include "platform/scene/scene_manager.h"

#include <fmt/format.h>

#include <algorithm>
#include <set>

#include "platform/core/data_file.h"
#include "platform/core/resources.h"
#include "platform/scene/bundle_store.h"
#include "platform/scene/scene_builder.h"
#include "platform/scene/scene_reader.h"

namespace wy {

SceneManager::SceneManager(World& w) : world_(w) {}
SceneManager::~SceneManager() = default;

// The template names are copied into the reader, but the build list is only pointed to, so list_
// must stay in place while the reader is in use. With no list, "Default" is the one known layer.
std::unique_ptr<SceneReader> SceneManager::make_reader(const std::string& file, bool single_root) const {
  SceneReader::Context ctx;
  const BuildList* list = list_ ? &*list_ : nullptr;
  ctx.layer = [list](std::string_view n) { return list ? list->layer(n) : (n == "Default" ? 0 : -1); };
  ctx.has_template = [names = template_names_](std::string_view n) {
    // Relies on template_names_ being sorted, which open ensures by sorting the files first.
    return std::binary_search(names.begin(), names.end(), n, std::less<>());
  };
  ctx.single_root = single_root;
  return std::make_unique<SceneReader>(file, std::move(ctx));
}

// Takes effect as a whole or not at all: the layers and templates are handed out after every
// template has passed, and a failure puts the previous list and names back.
bool SceneManager::open(const std::filesystem::path& build_list, const std::filesystem::path& resources) {
  auto fail = [&](const std::string& e) {
    last_error_ = e;
    world_.log().error("{}", e);
    return false;
  };
  auto parsed = BuildList::read(build_list);
  if (auto* err = std::get_if<SceneError>(&parsed)) return fail(err->text());
  BuildList list = std::move(std::get<BuildList>(parsed));

  // Every template is known by name before any is checked, so templates may name each other.
  std::vector<std::pair<std::string, std::filesystem::path>> files;
  std::error_code ec;
  if (!resources.empty() && std::filesystem::is_directory(resources, ec)) {
    for (auto it = std::filesystem::recursive_directory_iterator(resources, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (!it->is_regular_file() || it->path().extension() != ".json") continue;
      // The name is the path below the folder without its extension, with forward slashes:
      // "fx/spark.json" becomes "fx/spark".
      auto rel = std::filesystem::relative(it->path(), resources, ec);
      rel.replace_extension();
      files.emplace_back(rel.generic_string(), it->path());
    }
    if (ec) return fail(resources.string() + ": cannot list templates: " + ec.message());
  }
  std::sort(files.begin(), files.end());
  // The new list and names must be in place before the loop below, since make_reader takes both
  // from the members. The old ones are kept for a rollback.
  std::vector<std::string> previous = std::move(template_names_);
  std::optional<BuildList> previous_list = std::move(list_);
  template_names_.clear();
  for (auto& [name, path] : files) template_names_.push_back(name);
  list_ = std::move(list);

  std::vector<std::pair<std::string, std::shared_ptr<const ScenePlan>>> plans;
  for (auto& [name, path] : files) {
    std::string read_error;
    auto text = read_data_file(path, read_error);
    std::variant<ScenePlan, SceneError> r =
        SceneError{path.string(), "", read_error.empty() ? "cannot be read" : read_error};
    if (text) {
      // Templates are held to a single root, unlike scenes, which advance reads without that
      // limit.
      auto reader = make_reader(path.string(), true);
      if (reader->begin(*text) && reader->step(SIZE_MAX)) r = reader->take_plan();
      else r = *reader->error();
    }
    if (auto* err = std::get_if<SceneError>(&r)) {
      template_names_ = std::move(previous);
      list_ = std::move(previous_list);
      return fail(err->text());
    }
    plans.emplace_back(name, std::make_shared<const ScenePlan>(std::move(std::get<ScenePlan>(r))));
  }
  list_->apply_layers(world_);
  auto& resources_registry = world_.get<Resources>();
  for (auto& [name, plan] : plans) {
    // The factory shares ownership of the plan, so it stays usable after this method returns, and
    // each call builds a fresh copy at the given pose.
    resources_registry.add(name, [plan](World& w, Vec3 position, Quat rotation) -> SceneObject* {
      BuildOptions o;
      o.place_root = true;
      o.position = position;
      o.rotation = rotation;
      o.clone_name = true;
      auto objects = build_plan(w, *plan, o);
      return objects.empty() ? nullptr : objects.front();
    });
  }
  last_error_.clear();
  return true;
}

// The bundle folder is changed after open succeeds, so a failed open leaves it as it was.
bool SceneManager::open_project(const std::filesystem::path& root) {
  if (!open(root / "scenes" / "build-list.json", root / "resources")) return false;
  world_.get<BundleStore>().set_root(root / "bundles");
  return true;
}

const SceneEntry* SceneManager::entry(int index) const { return list_ ? list_->by_index(index) : nullptr; }
const SceneEntry* SceneManager::entry(std::string_view name) const { return list_ ? list_->by_name(name) : nullptr; }

// Returns null for an unknown scene. If the scene is already queued, its existing operation is
// returned with its original mode, so a plain load does not speed up a background one.
std::shared_ptr<SceneLoad> SceneManager::request(const SceneEntry* e, bool background, std::string_view asked) {
  if (!e) {
    world_.log().error("no scene {} in the build list; nothing loads", asked);
    return nullptr;
  }
  for (auto& p : queue_)
    if (p.entry->index == e->index) {
      world_.log().info("scene {} \"{}\" is already loading; request ignored", e->index, e->name);
      return p.op;
    }
  Pending p;
  p.op = std::make_shared<SceneLoad>();
  p.op->index_ = e->index;
  p.op->name_ = e->name;
  p.op->background_ = background;
  p.entry = e;
  current_ = p.op;
  queue_.push_back(std::move(p));
  return current_;
}

std::shared_ptr<SceneLoad> SceneManager::load(int index) {
  return request(entry(index), false, "index " + std::to_string(index));
}
std::shared_ptr<SceneLoad> SceneManager::load(std::string_view name) {
  return request(entry(name), false, fmt::format("\"{}\"", name));
}
std::shared_ptr<SceneLoad> SceneManager::load_async(int index) {
  return request(entry(index), true, "index " + std::to_string(index));
}
std::shared_ptr<SceneLoad> SceneManager::load_async(std::string_view name) {
  return request(entry(name), true, fmt::format("\"{}\"", name));
}

// False can also mean "not yet": if a background load is ahead in the queue, process stops there
// and this request stays queued for later frames.
bool SceneManager::load_now(int index) {
  auto op = load(index);
  if (!op) return false;
  process();
  return op->is_done() && !op->failed();
}

bool SceneManager::load_now(std::string_view name) {
  // Looked up here first so that an unknown name is logged as a name; the rest goes through the
  // index.
  const SceneEntry* e = entry(name);
  if (!e) {
    world_.log().error("no scene \"{}\" in the build list; nothing loads", name);
    return false;
  }
  return load_now(e->index);
}

bool SceneManager::is_loading(int index) const {
  for (const auto& p : queue_)
    if (p.entry->index == index) return true;
  return false;
}

void SceneManager::stage(Stage s) {
  if (s == Stage::after_destroy) process();
}

// Loads run strictly in order, and an unfinished front entry holds back those behind it. The front
// entry stays queued while advance runs, so a request for the same scene from a hook is treated as
// a duplicate.
void SceneManager::process() {
  while (!queue_.empty()) {
    if (!advance(queue_.front())) return;
    queue_.pop_front();
  }
}

// Marks the operation done as well as failed, so that code waiting for it stops waiting. The entry
// leaves the queue because advance returns true after this.
void SceneManager::fail(Pending& p, const std::string& error) {
  p.op->failed_ = true;
  p.op->done_ = true;
  p.op->error_ = error;
  last_error_ = error;
  world_.log().error("scene {} \"{}\" not loaded: {}", p.entry->index, p.entry->name, error);
}

// Returns true when the entry is finished, whether it succeeded or failed, and false when it needs
// another frame.
bool SceneManager::advance(Pending& p) {
  const std::string file = p.entry->file.string();
  // The reader is created once and kept in the entry, so later frames continue where the last step
  // stopped.
  if (!p.reader) {
    std::string read_error;
    auto text = read_data_file(p.entry->file, read_error);
    if (!text) {
      fail(p, file + ": " + (read_error.empty() ? "cannot be read" : read_error));
      return true;
    }
    p.reader = make_reader(file, false);
    if (!p.reader->begin(*text)) {
      fail(p, p.reader->error()->text());
      return true;
    }
  }
  if (!p.op->background_) {
    if (!p.reader->step(SIZE_MAX)) {
      fail(p, p.reader->error()->text());
      return true;
    }
    ScenePlan plan = p.reader->take_plan();
    activate(p, plan);
    return true;
  }
  // Background: one piece of work a frame; activation comes a frame after preparation.
  bool was_prepared = p.prepared;
  if (!p.prepared) {
    if (!p.reader->step(settings_.objects_per_step)) {
      fail(p, p.reader->error()->text());
      return true;
    }
    p.prepared = p.reader->finished();
  }
  // Preparation fills the range up to 0.9; the last tenth is granted by activate.
  float own = 0.9f * p.reader->fraction();
  float shown = pacing_ ? pacing_(*p.op, own) : own;
  // Pacing can slow the shown progress but not turn it back or run ahead of the real work. With
  // fraction 0.5 own is 0.45; if 0.2 was shown before, a pacing result of 0.1 gives 0.2 and 0.6
  // gives 0.45.
  p.op->progress_ = std::clamp(shown, p.op->progress_, own);
  // The frame that completes preparation still returns false. After that, pacing can delay
  // activation further by holding the progress below 0.9.
  if (!was_prepared || p.op->progress_ < 0.9f) return false;
  ScenePlan plan = p.reader->take_plan();
  activate(p, plan);
  return true;
}

void SceneManager::activate(Pending& p, const ScenePlan& plan) {
  // Everything that does not persist goes first, with its destroy hooks.
  std::vector<SceneObject*> doomed;
  for (SceneObject* o : world_.roots())
    if (!o->persistent()) doomed.push_back(o);
  for (SceneObject* o : doomed) world_.destroy(*o);
  if (!doomed.empty()) world_.destroy_immediate(*doomed.back());
  // The ids belong to the old scene and must go before the new ones are entered. Persistent
  // objects lose theirs as well.
  by_id_.clear();
  ids_.clear();

  std::vector<SceneObject*> objects = build_plan(world_, plan);
  // build_plan returns objects in plan order, so index i pairs an object with its id.
  for (size_t i = 0; i < objects.size(); ++i) {
    by_id_[plan.objects[i].id] = Ref<SceneObject>(objects[i]);
    ids_[objects[i]] = {Ref<SceneObject>(objects[i]), plan.objects[i].id};
  }
  active_index_ = p.entry->index;
  active_name_ = p.entry->name;
  world_.log().info("scene {} \"{}\" loaded: {} objects", active_index_, active_name_, objects.size());

  // Ids and the active scene are already set, so listeners can use them. The pointer to objects is
  // to a local list and is valid only during this call. done_ is set after both signals, so
  // listeners still see the operation as unfinished.
  built_.emit(SceneBuilt{active_index_, &objects});
  loaded_.emit(SceneLoaded{active_index_, active_name_, LoadMode::single});
  p.op->progress_ = 1.0f;
  p.op->done_ = true;
}

template <class E>
SceneManager::ListenerId SceneManager::add_listener(Signal<const E&>& signal, std::function<void(const E&)> fn,
                                                    Component* owner) {
  const ListenerId id = next_listener_++;
  // Held here either way, so remove_listener ends an owned one too.
  auto guarded = [this, owned = owner != nullptr, ref = Ref<Component>(owner), fn = std::move(fn)](const E& e) {
    Component* c = ref.get();
    if (owned && (!c || c->destroyed())) return;
    world_.guard(c, "scene-loaded listener", [&] { fn(e); });
  };
  held_.emplace(id, signal.connect(std::move(guarded)));
  return id;
}

SceneManager::ListenerId SceneManager::add_loaded_listener(std::function<void(const SceneLoaded&)> fn,
                                                           Component* owner) {
  return add_listener(loaded_, std::move(fn), owner);
}

SceneManager::ListenerId SceneManager::add_built_listener(std::function<void(const SceneBuilt&)> fn,
                                                          Component* owner) {
  return add_listener(built_, std::move(fn), owner);
}

// An id that is unknown or already removed does nothing.
void SceneManager::remove_listener(ListenerId id) { held_.erase(id); }

// An object that has been destroyed since the load gives null, even though its id is still in the
// map.
SceneObject* SceneManager::find_by_id(int id) const {
  auto it = by_id_.find(id);
  if (it == by_id_.end()) return nullptr;
  SceneObject* o = it->second.get();
  return o && !o->destroyed() ? o : nullptr;
}

std::optional<int> SceneManager::id_of(const SceneObject& o) const {
  auto it = ids_.find(&o);
  // The map is keyed by address, which a new object may reuse after the old one is gone. Comparing
  // the stored reference keeps the new object from inheriting the old id.
  if (it == ids_.end() || it->second.first.get() != &o) return std::nullopt;
  return it->second.second;
}

}  // namespace wy
