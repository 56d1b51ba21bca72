"""Game and platform component types that exist so far.

The world is authored with every object, tag, name, layer, material and view its Parts need;
a component is added to its objects once its type is registered. The issue that builds a
type adds its name here, and the generator then emits it with all its editor-set fields.
Every program that opens the project checks every template and scene against the types it
registers, so a name goes in only once all of them (the headless runner included) register it.
"""

BUILT = frozenset([
    "VehicleController",
    "VehicleStateSync",
    "VehicleCamera",
    "OwnershipBridge",
    "WheelCollider",
    "DrivingControls",
    "PedalButton",
    "MissionComplite",
    "ClaimOrder",
    "PVCARTAG",
    "EngineCollection",
    "GasBak",
    "GasBak2",
    "BuyManager",
    "StoreManager",
    "ItemInfo",
    "MoneyManager",
    "gasbakfree",
    "sliderMoney",
    "Work1",
    "sellingOil",
    "onTriggerProdat",
    "CustomCharacterController",
    "CameraControllerPanel",
    "FixedTouchField",
    "FPSControllerCustom",
    "touchpadss228",
    "findcamrig",
    "FindTargetCamera",
    "TurnController",
    "rigsearch",
    "stepsound",
    "PlayerMove",
    "MouseOrbitDemo",
    "SetColorCar",
    "SyncColors",
    "SaveMark",
    "AutoSave",
    "diepanel",
    "animturnleft",
    "carPlayer",
    "RoomManager",
    "Launcher",
    "MenuManager",
    "Menu",
    "PlayerListItem",
    "RoomListItem",
    "setregion",
    "PlayerManager",
    "SpawnManager",
    "SpawnGameManager",
    "SpawnGameManager1",
    "SpawnGameManager2",
    "SpawnGameManager3",
    "SpawnGameManagerMonster",
    "SpawnAI",
    "SpawnG",
    "SpawnG2",
    "SpawnG3",
    "SpawnG4",
    "TriggerAnimSound",
    "TriggerSound",
    "QT_LightBlink",
    "billboard",
    "BoxColliderT",
    "NightDay",
    "funpashalka",
    "MoveableObject",
    "spotlightoff",
    "rotateCar",
    "rotationObject",
    "BundleWebLoader",
    "healthPlayer",
    "TRIGGERDIE1",
    "triggerr1",
    "diecamon",
    "DisableDieScripts22",
    "canvasdie",
    "disableDieScripts",
    "DisableDieScripts3",
    "MenuLoader",
    "launcher2",
    "MultiplayerMenu",
    "MenuButton",
    "ExitGame",
    "FPSUnlock",
    "fpslock",
    # The pause panel and the single-player save.
    "paauseMenu",
    "SaveManager",
    "PositionSpawn",
    "SaveManagerCar",
    "textlang1",
    # Adverts.
    "adshow",
    "InterAd",
    "vozrdreklama",
    "PokupkiReklama",
    "AdsInitializer",
    "InterstitialAdExample",
])

# Platform vehicle types, as the vehicle module registers them.
VEHICLE_CONTROLLER = "VehicleController"
VEHICLE_STATE_SYNC = "VehicleStateSync"
VEHICLE_CAMERA = "VehicleCamera"
OWNERSHIP_BRIDGE = "OwnershipBridge"
WHEEL_COLLIDER = "WheelCollider"
DRIVING_CONTROLS = "DrivingControls"
PEDAL_BUTTON = "PedalButton"


def built(type_name):
    return type_name in BUILT
