#include "economy/register.h"

#include "economy/gas_bak.h"
#include "platform/core/reflection.h"

namespace game {

void register_economy_types() { wy::TypeRegistry::instance().add<GasBak>(); }

}  // namespace game
