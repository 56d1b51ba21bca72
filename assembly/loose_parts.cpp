#include "assembly/loose_parts.h"

#include "assembly/claim_order.h"

#include "platform/net/network_view.h"
#include "platform/scene/scene_manager.h"
#include "shared/part_table.h"

namespace game {

LooseParts::LooseParts(wy::World& w) : world_(w) {
  // Read at once when a scene is built, before a relay can retag anything. Without a scene
  // manager (or one made later) the registry is read on first use, and read again once every
  // object it knew is gone (the scene it was read from was left).
  scenes_ = w.find<wy::SceneManager>();
  if (scenes_) listener_ = scenes_->add_built_listener([this](const wy::SceneBuilt&) { rebuild(); });
}

LooseParts::~LooseParts() {
  if (scenes_) scenes_->remove_listener(listener_);
}

void LooseParts::rebuild() {
  entries_.clear();
  for (wy::SceneObject* root : world_.roots()) {
    root->visit([&](wy::SceneObject& o) {
      const auto* view = o.get_component<wy::NetworkView>();
      if (!view || !view->networked() || !view->is_scene_view()) return;
      for (const PartRow& row : kPartTable)
        if (row.found_by.matches(o.tag(), o.name())) {
          entries_.push_back({row.part, view->id(), &o});
          if (!o.get_component<ClaimOrder>()) o.add_component<ClaimOrder>();
        }
    });
  }
  built_ = true;
}

void LooseParts::ensure() {
  // Read again when it was never read, read before the scene's parts existed, or every
  // object it knew is gone (the scene it was read from was left).
  for (const Entry& e : entries_)
    if (built_ && e.object) return;
  rebuild();
}

std::optional<Part> LooseParts::part_of_view(int view_id) {
  ensure();
  for (const Entry& e : entries_)
    if (e.object && e.view_id == view_id) return e.part;
  return std::nullopt;
}

std::optional<Part> LooseParts::part_of(const wy::SceneObject& obj) {
  ensure();
  for (const Entry& e : entries_)
    if (e.object.get() == &obj) return e.part;
  return std::nullopt;
}

}  // namespace game
