#pragma once
// Asset bundles from the project's local bundle folder: data files of named assets in the
// scene-object format, checked whole before anything is built and limited to presentation and
// static-collision types. A fetch finishes on a later frame, as a download would.
#include <cstddef>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/routine.h"
#include "platform/core/world.h"
#include "platform/scene/scene_plan.h"

namespace wy {

class SceneObject;

struct BundleLimits {
  static constexpr size_t max_address_chars = 256;
  static constexpr std::uintmax_t max_file_bytes = std::uintmax_t{1} << 20;
  static constexpr size_t max_objects_per_asset = 256;
};

inline constexpr std::string_view kBundleFormat = "wrenchyard-bundle";
inline constexpr int kBundleVersion = 1;

// A checked bundle: each asset a plan with one root.
struct Bundle {
  std::string address;
  std::map<std::string, ScenePlan, std::less<>> assets;
  const ScenePlan* asset(std::string_view name) const;
};

class BundleFetch : public AsyncOperation {
 public:
  bool is_done() const override { return done_; }
  bool succeeded() const { return done_ && bundle_ != nullptr; }
  const std::string& address() const { return address_; }
  const std::string& error() const { return error_; }  // why it failed; empty otherwise
  const Bundle* bundle() const { return bundle_.get(); }
  // Drops the bundle; objects built from it stay.
  void release() { bundle_.reset(); }

 private:
  friend class BundleStore;
  std::string address_;
  int frames_left_ = 1;
  bool done_ = false;
  std::string error_;
  std::unique_ptr<Bundle> bundle_;
};

class BundleStore : public Service {
 public:
  explicit BundleStore(World& w) : world_(w) {}
  void stage(Stage s) override;

  // The bundle folder; an address maps to "<root>/<address>.bundle.json".
  void set_root(std::filesystem::path dir) { root_ = std::move(dir); }
  const std::filesystem::path& root() const { return root_; }
  // Frames from a fetch to its end (at least 1: the next frame).
  void set_latency_frames(int frames) { latency_ = frames < 1 ? 1 : frames; }

  std::shared_ptr<BundleFetch> fetch(std::string_view address);

  // Why an address is refused, or nullopt for a good one.
  static std::optional<std::string> check_address(std::string_view address);
  // Reads and checks a bundle's text; on failure `error` says why.
  std::unique_ptr<Bundle> parse(std::string_view address, std::string_view text, std::string& error) const;
  // Clones an asset with no parent at its own pose, named "<name>(Clone)"; returns the new
  // objects, the root first.
  std::vector<SceneObject*> instantiate(const ScenePlan& asset);

 private:
  void finish(BundleFetch& f);

  World& world_;
  std::filesystem::path root_ = "bundles";
  int latency_ = 1;
  std::vector<std::shared_ptr<BundleFetch>> pending_;
};

}  // namespace wy
