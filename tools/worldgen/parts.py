"""The 52 loose car parts: how the game finds each one, its collider, where it lies."""

import layout
from built import built
from scenedata import CompRef, Obj
from shapes import looks, mesh, resting, solid_box, trigger_box

WHEEL = (0.7, 0.3, 0.7)
ENGINE_PART = (0.4, 0.25, 0.3)
SEAT = (0.55, 0.9, 0.6)
SPORT_PART = (0.4, 0.3, 0.35)
LAMP = (0.3, 0.2, 0.15)

# field of `MissionComplite`, found by ("tag" | "name", text), collider, place, size, mass.
# The collider kind follows the claim call and drop of each part: a mesh for the parts taken
# by "ClaimObject", the sport parts and the canister; a box for the stock and new wheels and
# the new seats (the new steering wheel's collider is never touched; it has a box too).
# Rows are in part-table order, which also fixes each part's view id.
LOOSE_PARTS = [
    ("wheel1", "tag", "LeftWheel", "box", "yard", WHEEL, 18.0),
    ("wheel2", "tag", "RightWheel", "box", "yard", WHEEL, 18.0),
    ("wheel3", "tag", "BLWheel", "box", "yard", WHEEL, 18.0),
    ("wheel4", "tag", "BRWheel", "box", "yard", WHEEL, 18.0),
    ("NewWheel1FL", "name", "WheelNew1FL", "box", "shop", WHEEL, 16.0),
    ("NewWheel1FR", "name", "WheelNew1FR", "box", "shop", WHEEL, 16.0),
    ("NewWheel1RL", "name", "WheelNew1RL", "box", "shop", WHEEL, 16.0),
    ("NewWheel1RR", "name", "WheelNew1RR", "box", "shop", WHEEL, 16.0),
    ("NewWheel2FL", "name", "WheelNew2FL", "box", "shop", WHEEL, 16.0),
    ("NewWheel2FR", "name", "WheelNew2FR", "box", "shop", WHEEL, 16.0),
    ("NewWheel2RL", "name", "WheelNew2RL", "box", "shop", WHEEL, 16.0),
    ("NewWheel2RR", "name", "WheelNew2RR", "box", "shop", WHEEL, 16.0),
    ("DoorFL", "tag", "DoorFL", "mesh", "yard", (1.1, 0.12, 1.0), 25.0),
    ("DoorFR", "tag", "DoorFR", "mesh", "yard", (1.1, 0.12, 1.0), 25.0),
    ("DoorRL", "tag", "DoorRL", "mesh", "yard", (1.0, 0.12, 1.0), 22.0),
    ("DoorRR", "tag", "DoorRR", "mesh", "yard", (1.0, 0.12, 1.0), 22.0),
    ("kapot", "tag", "kapot", "mesh", "yard", (1.5, 0.08, 1.2), 15.0),
    ("bagajnik", "tag", "bagajnik", "mesh", "yard", (1.4, 0.08, 0.9), 12.0),
    ("czulindr", "tag", "Czulindr", "mesh", "stand", ENGINE_PART, 6.0),
    ("Crunk", "tag", "Crunk", "mesh", "stand", (0.6, 0.2, 0.2), 9.0),
    ("Clutch", "tag", "Clutch", "mesh", "stand", (0.35, 0.12, 0.35), 5.0),
    ("CylHead", "tag", "CylHead", "mesh", "stand", (0.6, 0.15, 0.3), 8.0),
    ("CamVal", "tag", "CamVal", "mesh", "stand", (0.6, 0.08, 0.08), 2.0),
    ("Belt", "tag", "Belt", "mesh", "stand", (0.3, 0.05, 0.3), 0.5),
    ("OilPan", "tag", "OilPan", "mesh", "stand", (0.6, 0.15, 0.3), 4.0),
    ("ValvesCover", "tag", "ValvesCover", "mesh", "stand", (0.6, 0.1, 0.3), 2.0),
    ("HeadCover", "tag", "HeadCover", "mesh", "stand", (0.6, 0.1, 0.3), 2.0),
    ("IntMan", "tag", "IntMan", "mesh", "stand", (0.5, 0.2, 0.2), 3.0),
    ("ExMan", "tag", "ExMan", "mesh", "stand", (0.5, 0.2, 0.2), 4.0),
    ("Carbur", "tag", "Carbur", "mesh", "stand", (0.25, 0.25, 0.25), 2.5),
    ("AirFilter", "tag", "AirFilter", "mesh", "stand", (0.4, 0.12, 0.4), 1.5),
    ("IgnSys", "tag", "IgnSys", "mesh", "stand", ENGINE_PART, 2.0),
    ("Detal01", "name", "Detal01", "mesh", "shop", SPORT_PART, 8.0),
    ("Detal02", "name", "Detal02", "mesh", "shop", (0.6, 0.08, 0.08), 2.0),
    ("Detal03", "name", "Detal03", "mesh", "shop", ENGINE_PART, 6.0),
    ("engine", "tag", "Engine", "mesh", "stand_top", (0.9, 0.7, 0.7), 150.0),
    ("StWheel", "tag", "SteeringWheel", "mesh", "yard", (0.4, 0.08, 0.4), 2.0),
    ("NewRul", "name", "RulNew", "box", "shop", (0.4, 0.08, 0.4), 2.0),
    ("SeatDriver", "tag", "LF", "mesh", "yard", SEAT, 15.0),
    ("SeatTwo", "tag", "SeatTwo", "mesh", "yard", SEAT, 15.0),
    ("SeatRear", "tag", "SeatRear", "mesh", "yard", (1.4, 0.9, 0.6), 25.0),
    ("newSeat1", "tag", "NewSeat1", "box", "shop", SEAT, 14.0),
    ("newSeat2", "tag", "NewSeatPas1", "box", "shop", SEAT, 14.0),
    ("BamperF", "tag", "BumperF", "mesh", "yard", (1.8, 0.3, 0.25), 8.0),
    ("BamperR", "tag", "BumperR", "mesh", "yard", (1.8, 0.3, 0.25), 8.0),
    ("LeftLight", "tag", "LightLeft", "mesh", "yard", LAMP, 1.5),
    ("RightLight", "tag", "LightRight", "mesh", "yard", LAMP, 1.5),
    ("ZadFaraL", "tag", "LLightPick", "mesh", "yard", LAMP, 1.0),
    ("ZadFaraR", "tag", "RLightPick", "mesh", "yard", LAMP, 1.0),
    ("NewSpoiler", "name", "SpoilerSport", "mesh", "shop", (1.4, 0.15, 0.35), 6.0),
    ("Benz", "tag", "benz1", "mesh", "pump", (0.25, 0.4, 0.35), 5.0),
    ("Barrel", "name", "barrel", "mesh", "car", (0.6, 0.9, 0.6), 20.0),
]
assert len(LOOSE_PARTS) == 52


def _places():
    """Free spots per area, used in table order."""
    gx, gy, gz = layout.GROUND, layout.GROUND, layout.GROUND
    sx, sy, sz = layout.SHOP
    return {
        "yard": [(14.0 + 2.5 * c, gy, 0.0 + 3.0 * r) for r in range(5) for c in range(5)],
        "stand": [(-14.0 + 2.0 * c, gy, z) for z in (3.0, 9.0) for c in range(7)],
        "stand_top": [(layout.STAND[0], gy + 1.0, layout.STAND[2])],
        "pump": [(layout.PUMP[0] + 1.3, gy, layout.PUMP[2])],
        "car": [(layout.CAR[0], gy, layout.CAR[2] + 4.5)],
        "shop": [(sx + dx, sy, sz + dz) for dz in (-3.0, -1.0, 1.0, 3.0) for dx in (-3.0, -1.0, 1.0, 3.0)],
    }


def object_name(field, kind, text):
    if kind == "name":
        return text
    return "Loose" + field[0].upper() + field[1:]


def build():
    """Returns the loose parts as root objects, and a map from field to object."""
    places = _places()
    roots, by_field = [], {}
    for index, (field, kind, text, collider, where, size, mass) in enumerate(LOOSE_PARTS):
        spot = places[where].pop(0)
        o = Obj(object_name(field, kind, text), tag=text if kind == "tag" else None,
                layer="Parts", pos=resting(spot, size))
        o.add("NetworkView", view_id=layout.VIEW_FIRST_LOOSE_PART + index)
        o.add("RigidBody", mass=mass)
        if collider == "mesh":
            mesh(o, size)
        else:
            solid_box(o, size)
        looks(o, "Part")
        roots.append(o)
        by_field[field] = o

    # The canister's handle is a second ray target for the same pick.
    handle = by_field["Benz"].child(Obj("Handle", tag="benz2", layer="Parts", pos=(0.0, 0.25, 0.0)))
    trigger_box(handle, (0.08, 0.08, 0.2))
    if built("GasBak"):
        canister = by_field["Benz"]
        label = canister.child(Obj("LitreLabel", layer="Parts", pos=(0.0, 0.45, 0.0)))
        label.add("RichLabel")
        canister.add("GasBak", FloatGas=0.0, textGas=CompRef(label, "RichLabel"))
    return roots, by_field
