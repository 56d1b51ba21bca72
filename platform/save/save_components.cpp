/*
 * Decides which components a mark selects for saving, and passes the auto-save component's file
 * name and calls to the world's SaveStore.
 */
#include "platform/save/save_components.h"

#include <algorithm>

#include "platform/core/world.h"
#include "platform/save/save_store.h"

namespace wy {

// A mark leaves itself out. Listing a type by name is not enough: it must also have a saved field
// or save its enabled state.
bool SaveMark::covers(const Component& c) const {
  if (&c == this) return false;
  const auto& fields = c.type().fields();
  bool has_saved = std::any_of(fields.begin(), fields.end(), [](const FieldInfo& f) { return f.saved; });
  if (!has_saved && !c.type().saves_enabled()) return false;
  return types.empty() || std::find(types.begin(), types.end(), c.type().name()) != types.end();
}

// The store must be listening before the scene that holds this finishes building.
void AutoSave::on_create() {
  auto& store = world().get<SaveStore>();
  if (!file_name.empty()) store.set_file_name(file_name);
}

void AutoSave::auto_save() { world().get<SaveStore>().auto_save(); }
void AutoSave::delete_save() { world().get<SaveStore>().delete_file(); }

}  // namespace wy
