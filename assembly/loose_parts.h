#pragma once
// The world's loose parts by network view id, taken from the part table and the scene's own
// objects when a scene is built (and on first use). Claims are checked against it, so that a
// claim can only ever move one of the loose parts, and only through the claim call of its row.
#include <optional>
#include <vector>

#include "platform/core/handle.h"
#include "platform/core/world.h"
#include "shared/part.h"

namespace wy {
class SceneObject;
class SceneManager;
}  // namespace wy

namespace game {

class LooseParts {
 public:
  explicit LooseParts(wy::World& w);
  ~LooseParts();
  LooseParts(const LooseParts&) = delete;
  LooseParts& operator=(const LooseParts&) = delete;

  // The loose part whose scene view carries this id, if any.
  std::optional<Part> part_of_view(int view_id);
  // The loose part this object is, if any.
  std::optional<Part> part_of(const wy::SceneObject& obj);
  // Reads the world's objects again (a scene was built).
  void rebuild();
  size_t size() { ensure(); return entries_.size(); }

 private:
  struct Entry {
    Part part;
    int view_id;
    wy::Ref<wy::SceneObject> object;
  };
  void ensure();

  wy::World& world_;
  wy::SceneManager* scenes_ = nullptr;
  uint64_t listener_ = 0;
  std::vector<Entry> entries_;
  bool built_ = false;
};

}  // namespace game
