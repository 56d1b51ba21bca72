/*
 * Adds the vehicle components to the shared type registry, where they can be found by type name; a
 * new vehicle component needs its own line in the function below.
 */
#include "platform/vehicle/register.h"

#include "platform/core/reflection.h"
#include "platform/vehicle/driving_controls.h"
#include "platform/vehicle/ownership_bridge.h"
#include "platform/vehicle/vehicle_camera.h"
#include "platform/vehicle/vehicle_controller.h"
#include "platform/vehicle/vehicle_state_sync.h"
#include "platform/vehicle/wheel_collider.h"

namespace wy {

void register_vehicle_types() {
  auto& r = TypeRegistry::instance();
  r.add<WheelCollider>();
  r.add<VehicleController>();
  r.add<VehicleStateSync>();
  r.add<OwnershipBridge>();
  r.add<VehicleCamera>();
  r.add<DrivingControls>();
  r.add<PedalButton>();
}

}  // namespace wy
