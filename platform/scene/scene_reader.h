#pragma once
// Reads scene data into a plan, checking everything before anything is built: component types
// and fields only through the type registry, values against each field's kind, references
// against the objects of the file, templates against the known resources. The work can be
// spread over frames (background loads) with step().
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/scene/scene_plan.h"

namespace wy {

class SceneReader {
 public:
  struct Context {
    std::function<int(std::string_view)> layer;          // layer by name, -1 when unknown
    std::function<bool(std::string_view)> has_template;  // a resource name that can be cloned
    bool single_root = false;                            // templates hold exactly one root
  };

  SceneReader(std::string file, Context ctx);
  ~SceneReader();
  SceneReader(const SceneReader&) = delete;
  SceneReader& operator=(const SceneReader&) = delete;

  // Parses the text and lays out the objects (names, ids, paths). False on the first error.
  bool begin(std::string_view text);
  // Checks up to `max_objects` more objects. False on the first error.
  bool step(size_t max_objects);
  bool finished() const;
  float fraction() const;  // share of the objects checked so far
  size_t object_count() const;
  const std::optional<SceneError>& error() const;
  ScenePlan take_plan();

  static std::variant<ScenePlan, SceneError> read(std::string file, std::string_view text, Context ctx);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace wy
