#include "platform/scene/register.h"

namespace wy {
void register_scene_types() {}
}  // namespace wy
