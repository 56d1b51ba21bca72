/*
 * Adds the save system's component types to the shared type registry.
 */
#include "platform/save/register.h"

#include "platform/save/save_components.h"

namespace wy {
void register_save_types() {
  TypeRegistry::instance().add<SaveMark>();
  TypeRegistry::instance().add<AutoSave>();
}
}  // namespace wy
