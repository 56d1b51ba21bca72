"""The engine stand: its fit point, the fifteen ghosts, and the seventeen fitted models that
ride under the engine assembly (the loose part tagged "Engine" that stands on it)."""

import layout
from built import VEHICLE_CONTROLLER, built
from scenedata import CompRef, Obj, Ref
from shapes import looks, solid_box, trigger_box

TABLE = (1.6, 1.0, 1.2)

GHOSTS = ["FakeCzulindr", "FakeCrunk", "FakeClutch", "FakeCylHead", "FakeCamVal", "FakeBelt", "FakeOilPan",
          "FakeValvesCover", "FakeHeadCover", "FakeIntMan", "FakeExMan", "FakeCarbur", "FakeAirFilter",
          "FakeIgnSys", "FakeCompressor"]

MODELS = ["Czulindr", "Crunk", "Clutch", "CylHead", "CamVal", "Belt", "OilPan", "ValvesCover", "HeadCover",
          "IntMan", "ExMan", "Carbur", "AirFilter", "IgnSys", "Compressor", "CamSport", "PistonsSport"]

# The fitted pistons are offered again by this name, so their model is a ray target that
# sticks out of the engine assembly's collider.
PISTONS_MODEL_NAME = "CzulindrFake"


def build(engine_assembly):
    """The stand, and the engine stand's object fields (field -> object)."""
    f = {}
    stand = Obj("EngineStand", pos=layout.STAND)
    stand.add("NetworkView", view_id=layout.VIEW_ENGINE_STAND)
    solid_box(stand, TABLE, center=(0.0, TABLE[1] / 2, 0.0))
    looks(stand, "Metal")

    fit = stand.child(Obj("zas", active=False, pos=(0.0, TABLE[1] + 0.45, 0.0)))
    trigger_box(fit, (1.1, 0.9, 0.9))
    f["tagCollection"] = fit

    ghosts = stand.child(Obj("Ghosts", pos=(0.0, TABLE[1] + 0.35, 0.0)))
    for k, name in enumerate(GHOSTS):
        g = ghosts.child(Obj(name, pos=(0.0, 0.02 * k, 0.0)))
        g.add("Outline", False)
        looks(g, "Ghost")
        f[name] = g

    for k, field in enumerate(MODELS):
        name = PISTONS_MODEL_NAME if field == "Czulindr" else field
        m = engine_assembly.child(Obj(name, active=False, pos=(0.0, 0.0, 0.0)))
        if field == "Czulindr":
            trigger_box(m, (0.5, 0.15, 0.3), center=(0.0, 0.4, 0.0))
        looks(m, "Metal")
        f[field] = m
    return stand, f


def wire(stand, f, car):
    if built("EngineCollection"):
        fields = {k: Ref(v) for k, v in f.items()}
        if built(VEHICLE_CONTROLLER):
            fields["carCtrl"] = CompRef(car, VEHICLE_CONTROLLER)
        stand.add("EngineCollection", **fields)
