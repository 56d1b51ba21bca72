/*
 * Adds the first-person walker component to the shared type registry.
 */
#include "platform/input/register.h"

#include "platform/input/first_person_walker.h"

namespace wy {

void register_input_types() { TypeRegistry::instance().add<FirstPersonWalker>(); }

}  // namespace wy
