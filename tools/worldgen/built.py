"""Game and platform component types that exist so far.

The world is authored with every object, tag, name, layer, material and view its Parts need;
a component is added to its objects once its type is registered. The issue that builds a
type adds its name here, and the generator then emits it with all its editor-set fields.
"""

BUILT = {
    # "MissionComplite",
    # "PVCARTAG",
    # "EngineCollection",
    # "GasBak",
    # "SetColorCar",
    # "SyncColors",
}

# Platform vehicle types, by the names the vehicle module registers (not built yet).
VEHICLE_CONTROLLER = "VehicleController"
VEHICLE_STATE_SYNC = "VehicleStateSync"
VEHICLE_CAMERA = "VehicleCamera"
OWNERSHIP_BRIDGE = "VehicleOwnershipBridge"
WHEEL_COLLIDER = "WheelCollider"


def built(type_name):
    return type_name in BUILT
