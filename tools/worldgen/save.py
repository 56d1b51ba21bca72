"""The single-player save file: its holder, and the marks on what it keeps.

The holder loads the file when the world is built (the application skips that online) and
names the one file the auto-save writes and the offline save wipe deletes. Nothing of the shop
and nothing of the players is saved; no mesh changes at run time, so no mesh holder is marked.
"""

from built import VEHICLE_CONTROLLER, VEHICLE_STATE_SYNC, WHEEL_COLLIDER, built
from scenedata import Obj

SAVE_FILE = "offline.save.json"


def manager():
    o = Obj("SaveManager", tag="SaveManagerr")
    if built("AutoSave"):
        o.add("AutoSave", load_on_start=True, file_name=SAVE_FILE)
    return o


def _mark(obj, *types):
    kept = [t for t in types if built(t) and obj.has(t)]
    if kept and built("SaveMark"):
        obj.add("SaveMark", types=kept)


def mark(the_car, the_stand, loose_by_field):
    """Marks the stand's flags, the car's progress, controller and wheel sync, the canister's
    fuel and every wheel collider's enabled flag."""
    _mark(the_stand, "EngineCollection")
    _mark(the_car, "PVCARTAG", VEHICLE_CONTROLLER, VEHICLE_STATE_SYNC)
    _mark(loose_by_field["Benz"], "GasBak")
    for o in the_car.walk():
        _mark(o, WHEEL_COLLIDER)
