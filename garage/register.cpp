/*
 * Enters the six garage component types in the shared type registry, one add call each, and keeps
 * no flag of its own for a repeated call.
 */
#include "garage/register.h"

#include "garage/animated_car_parts.h"
#include "garage/cam_control.h"
#include "garage/car_constructor_core.h"
#include "garage/car_controller.h"
#include "garage/car_part.h"
#include "garage/parameters_keeper.h"

namespace Morvik {

void register_garage_types() {
  auto& r = wy::TypeRegistry::instance();
  r.add<CarPart>();
  r.add<ParametersKeeper>();
  r.add<CarConstructorCore>();
  r.add<AnimatedCarParts>();
  r.add<CamControl>();
  r.add<CarController>();
}

}  // namespace Morvik
