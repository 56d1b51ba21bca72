#include "platform/prefs/register.h"

namespace wy {
void register_prefs_types() {}
}  // namespace wy
