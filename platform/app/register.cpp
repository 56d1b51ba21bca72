#include "platform/app/register.h"

namespace wy {
void register_app_types() {}
}  // namespace wy
