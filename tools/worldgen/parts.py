"""The 52 loose car parts: how the game finds each one, its collider, where it lies."""

import layout
import tables
from built import built
from scenedata import CompRef, Obj
from shapes import looks, mesh, resting, solid_box, trigger_box

WHEEL = (0.7, 0.3, 0.7)
ENGINE_PART = (0.4, 0.25, 0.3)
SEAT = (0.55, 0.9, 0.6)
SPORT_PART = (0.4, 0.3, 0.35)
LAMP = (0.3, 0.2, 0.15)

# Where each loose part lies, its size and its mass, by field of `MissionComplite`. How the game
# finds it (tag or object name) and the order of the rows, which also fixes each part's view
# id, are the part table's own (tables.py).
PLACES = {
    "wheel1": ("yard", WHEEL, 18.0),
    "wheel2": ("yard", WHEEL, 18.0),
    "wheel3": ("yard", WHEEL, 18.0),
    "wheel4": ("yard", WHEEL, 18.0),
    "NewWheel1FL": ("shop", WHEEL, 16.0),
    "NewWheel1FR": ("shop", WHEEL, 16.0),
    "NewWheel1RL": ("shop", WHEEL, 16.0),
    "NewWheel1RR": ("shop", WHEEL, 16.0),
    "NewWheel2FL": ("shop", WHEEL, 16.0),
    "NewWheel2FR": ("shop", WHEEL, 16.0),
    "NewWheel2RL": ("shop", WHEEL, 16.0),
    "NewWheel2RR": ("shop", WHEEL, 16.0),
    "DoorFL": ("yard", (1.1, 0.12, 1.0), 25.0),
    "DoorFR": ("yard", (1.1, 0.12, 1.0), 25.0),
    "DoorRL": ("yard", (1.0, 0.12, 1.0), 22.0),
    "DoorRR": ("yard", (1.0, 0.12, 1.0), 22.0),
    "kapot": ("yard", (1.5, 0.08, 1.2), 15.0),
    "bagajnik": ("yard", (1.4, 0.08, 0.9), 12.0),
    "czulindr": ("stand", ENGINE_PART, 6.0),
    "Crunk": ("stand", (0.6, 0.2, 0.2), 9.0),
    "Clutch": ("stand", (0.35, 0.12, 0.35), 5.0),
    "CylHead": ("stand", (0.6, 0.15, 0.3), 8.0),
    "CamVal": ("stand", (0.6, 0.08, 0.08), 2.0),
    "Belt": ("stand", (0.3, 0.05, 0.3), 0.5),
    "OilPan": ("stand", (0.6, 0.15, 0.3), 4.0),
    "ValvesCover": ("stand", (0.6, 0.1, 0.3), 2.0),
    "HeadCover": ("stand", (0.6, 0.1, 0.3), 2.0),
    "IntMan": ("stand", (0.5, 0.2, 0.2), 3.0),
    "ExMan": ("stand", (0.5, 0.2, 0.2), 4.0),
    "Carbur": ("stand", (0.25, 0.25, 0.25), 2.5),
    "AirFilter": ("stand", (0.4, 0.12, 0.4), 1.5),
    "IgnSys": ("stand", ENGINE_PART, 2.0),
    "Detal01": ("shop", SPORT_PART, 8.0),
    "Detal02": ("shop", (0.6, 0.08, 0.08), 2.0),
    "Detal03": ("shop", ENGINE_PART, 6.0),
    "engine": ("stand_top", (0.9, 0.7, 0.7), 150.0),
    "StWheel": ("yard", (0.4, 0.08, 0.4), 2.0),
    "NewRul": ("shop", (0.4, 0.08, 0.4), 2.0),
    "SeatDriver": ("yard", SEAT, 15.0),
    "SeatTwo": ("yard", SEAT, 15.0),
    "SeatRear": ("yard", (1.4, 0.9, 0.6), 25.0),
    "newSeat1": ("shop", SEAT, 14.0),
    "newSeat2": ("shop", SEAT, 14.0),
    "BamperF": ("yard", (1.8, 0.3, 0.25), 8.0),
    "BamperR": ("yard", (1.8, 0.3, 0.25), 8.0),
    "LeftLight": ("yard", LAMP, 1.5),
    "RightLight": ("yard", LAMP, 1.5),
    "ZadFaraL": ("yard", LAMP, 1.0),
    "ZadFaraR": ("yard", LAMP, 1.0),
    "NewSpoiler": ("shop", (1.4, 0.15, 0.35), 6.0),
    "Benz": ("pump", (0.25, 0.4, 0.35), 5.0),
    "Barrel": ("car", (0.6, 0.9, 0.6), 20.0),
}


def collider(row):
    """A mesh for the parts whose claim switches a mesh off or whose drop switches one back on
    (the parts taken by "ClaimObject", the sport parts and the canister); a box for the rest,
    the stock and new wheels and the new seats (the new steering wheel's collider is never
    touched; it has a box too)."""
    return "mesh" if row["claim_collider"] == "mesh_disabled" or row["drop_enables"] == "mesh" else "box"


def loose_parts():
    """field, found by ("tag" | "name"), text, collider, place, size, mass, in part-table order."""
    rows = tables.parts()
    fields = [r["field"] for r in rows]
    if sorted(fields) != sorted(PLACES):
        missing = sorted(set(fields) - set(PLACES))
        unknown = sorted(set(PLACES) - set(fields))
        raise SystemExit(f"parts.py: no place for {missing}; places for no part {unknown}")
    return [(r["field"], r["found_by"], r["text"], collider(r)) + PLACES[r["field"]] for r in rows]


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
    for index, (field, kind, text, collider_kind, where, size, mass) in enumerate(loose_parts()):
        spot = places[where].pop(0)
        o = Obj(object_name(field, kind, text), tag=text if kind == "tag" else None,
                layer="Parts", pos=resting(spot, size))
        o.add("NetworkView", view_id=layout.VIEW_FIRST_LOOSE_PART + index)
        if built("ClaimOrder"):
            o.add("ClaimOrder")
        o.add("RigidBody", mass=mass)
        if collider_kind == "mesh":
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
