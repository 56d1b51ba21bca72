"""The shared car: ghosts, fitted models, fit points, seats and their figures, exit markers.

Every child starts inactive unless said otherwise: a ghost shows only while its part is
carried, a fitted model only once its part is fitted. Object names the game never looks up
are the names of the car-relay fields that hold them. Ghosts carry trigger colliders with the
fit point's tag or name; fitted models carry a collider only where the ray must find them.
Everything the ray must reach sticks out of the body's collider.
"""

import layout
import tables
from built import OWNERSHIP_BRIDGE, VEHICLE_CONTROLLER, VEHICLE_STATE_SYNC, WHEEL_COLLIDER, built
from scenedata import CompRef, Obj, Ref
from shapes import looks, solid_box, trigger_box

WHEEL_UPRIGHT = (0.3, 0.7, 0.7)

# Every ghost carries its fit point's tag or name as the fit table has it (tables.py); the rows
# below name the part that fits there.

# corner number, corner name, the corner's stock wheel, position on the car
CORNERS = [
    (1, "FR", "wheel2", (0.8, 0.35, 1.3)),
    (2, "FL", "wheel1", (-0.8, 0.35, 1.3)),
    (3, "RL", "wheel3", (-0.8, 0.35, -1.3)),
    (4, "RR", "wheel4", (0.8, 0.35, -1.3)),
]

DOOR = (0.12, 0.8, 1.0)
# number, the door's part, model (handle) tag, position
DOORS = [
    (1, "DoorFL", "textZapas1", (-0.96, 0.8, 0.55)),
    (2, "DoorFR", "textZapas2", (0.96, 0.8, 0.55)),
    (3, "DoorRL", "textZapas3", (-0.96, 0.8, -0.5)),
    (4, "DoorRR", "textZapas4", (0.96, 0.8, -0.5)),
]

SEAT = (0.55, 0.6, 0.6)
DRIVER_SEAT = (-0.45, 1.3, 0.0)
PASSENGER_SEAT = (0.45, 1.3, 0.0)
REAR_SEAT = (0.0, 1.3, -0.9)
STEERING = (-0.45, 1.35, 0.55)
ENGINE_BAY = (0.0, 1.2, 1.45)
ENGINE_SIZE = (0.8, 0.4, 0.6)

# Ghost and fitted model of the other fitted parts: relay field of the ghost, the part, model
# field, name and tag, position, size, whether the model is a ray target. None for a model
# means the part has no model of its own. A ghost found by tag is named after its field.
PAIRS = [
    ("fakeKapot", "kapot", "Kapot", "Kapot", "kapot2", (0.0, 1.46, 1.45), (1.5, 0.08, 1.2), True),
    ("fakeBagajnik", "bagajnik", "Bagajnik", "Bagajnik", "bagajnikOrig", (0.0, 1.04, -1.6), (1.4, 0.08, 0.9), True),
    ("fakeBamperF", "BamperF", "BamperF", "BamperF", None, (0.0, 0.55, 2.2), (1.8, 0.3, 0.25), False),
    ("fakeBamperR", "BamperR", "BamperR", "BamperR", None, (0.0, 0.55, -2.2), (1.8, 0.3, 0.25), False),
    ("fakeLeftLight", "LeftLight", "LeftLight", "LeftLight", None, (-0.6, 0.85, 2.15), (0.3, 0.2, 0.15), False),
    ("fakeRightLight", "RightLight", "RightLight", "RightLight", None, (0.6, 0.85, 2.15), (0.3, 0.2, 0.15), False),
    ("fakeZadFaraL", "ZadFaraL", "ZadFaraL", "ZadFaraL", None, (-0.6, 0.85, -2.15), (0.3, 0.2, 0.15), False),
    ("fakeZadFaraR", "ZadFaraR", "ZadFaraR", "ZadFaraR", None, (0.6, 0.85, -2.15), (0.3, 0.2, 0.15), False),
    ("NewSpoilerFake", "NewSpoiler", "NewSpoiler", "NewSpoiler", None, (0.0, 1.25, -1.95), (1.4, 0.15, 0.35), False),
    ("fakeBenz", "Benz", None, None, None, (-0.95, 0.85, -1.5), (0.3, 0.4, 0.35), False),
    ("BarrelFake", "Barrel", None, None, None, (0.0, 1.55, -1.4), (0.6, 0.9, 0.6), False),
]

# Seats: ghost field, the seat's part, model field, model tag, position.
SEATS = [
    ("fakeSeatDriver", "SeatDriver", "SeatDriver", "SeatOld1Pick", DRIVER_SEAT),
    ("fakeNewSeat", "newSeat1", "NewSeat", "SeatNew1Pick", DRIVER_SEAT),
    ("fakeSeatTwo", "SeatTwo", "SeatTwo", "Seat2Old", PASSENGER_SEAT),
    ("fakeNewSPas", "newSeat2", "NewSeatPas", "Seat2New", PASSENGER_SEAT),
]

# Seat figure groups (the car relay's `player1`, `player12` to `player19`, ...): where each
# group sits. Rear seat 1 is on the right, behind the passenger; rear seat 2 on the left.
FIGURE_GROUPS = [
    ("Driver", DRIVER_SEAT),
    ("Passenger", PASSENGER_SEAT),
    ("Rear1", (0.45, 1.3, -0.9)),
    ("Rear2", (-0.45, 1.3, -0.9)),
]

# Exit markers, outside the body: driver left front, passenger right front, rear seat 1
# right rear, rear seat 2 left rear.
EXIT_MARKERS = [
    ("LeftDoor2", (-1.7, 0.05, 0.5)),
    ("RightDoorPass", (1.7, 0.05, 0.5)),
    ("ZadTrigger1", (1.7, 0.05, -0.7)),
    ("ZadTrigger2", (-1.7, 0.05, -0.7)),
]


def ghost_name_and_tag(field, part):
    """A ghost found by name carries that name and no tag; one found by tag is named `field`."""
    kind, text = tables.fit_point(part)
    return (text, None) if kind == "name" else (field, text)


def figure_names(group):
    g = str(group)
    return ["player" + g] + ["player" + g + str(k) for k in range(2, 10)]


def _part(parent, fields, field, name, tag=None, pos=None, size=None, collider=None, active=False,
          material="Part", layer=None):
    o = parent.child(Obj(name, tag=tag, layer=layer, active=active, pos=pos))
    if collider == "trigger":
        trigger_box(o, size)
    elif collider == "solid":
        solid_box(o, size)
    if material:
        looks(o, material)
    if field:
        fields[field] = o
    return o


def build():
    """The car, and its relay's object fields (field -> object)."""
    f = {}
    car = Obj("PVCAR", tag="PVCAR", pos=layout.CAR)
    car.add("NetworkView", view_id=layout.VIEW_CAR, ownership="request")
    car.add("RigidBody", mass=1100.0)
    solid_box(car, (1.8, 0.6, 4.2), center=(0.0, 0.7, 0.0))
    looks(car, *layout.CAR_PAINT, shared=True)
    f["PVCAR"] = car

    wheels = car.child(Obj("Wheels"))
    for n, corner, stock_wheel, pos in CORNERS:
        _part(wheels, f, f"Wheel{n}", corner, pos=pos, size=WHEEL_UPRIGHT, collider="trigger", material="Tyre")
        _part(wheels, f, f"Wheel{n}Colliders", f"Wheel{n}Colliders", pos=pos, material=None)
        _part(wheels, f, f"fakeWheel{n}", f"fakeWheel{n}", tag=tables.fit_tag(stock_wheel), pos=pos, size=WHEEL_UPRIGHT,
              collider="trigger", material="Ghost")
        # Holds the car up while the corner has no wheel; on the ray-skip layer, so the ghost in
        # the same place stays the ray's target.
        _part(wheels, f, f"fakeWheelColliders{n}", f"fakeWheelColliders{n}", pos=pos, size=WHEEL_UPRIGHT,
              collider="solid", active=True, material=None, layer="RaySkip")
        for s in (1, 2):
            model = f"WheelNew{corner}1Fake" if s == 1 else f"WheelNew2{corner}Fake"
            _part(wheels, f, f"NewWheel{s}{corner}", model, pos=pos, size=WHEEL_UPRIGHT, collider="trigger",
                  material="Tyre")
            _part(wheels, f, f"NewWheelCollider{corner}{s}", f"NewWheelCollider{corner}{s}", pos=pos, material=None)

    doors = car.child(Obj("Doors"))
    for n, door, handle_tag, pos in DOORS:
        _part(doors, f, f"fakeDoor{n}", f"fakeDoor{n}", tag=tables.fit_tag(door), pos=pos, size=DOOR, collider="trigger",
              material="Ghost")
        model = _part(doors, f, f"Door{n}Orig", f"Door{n}Orig", tag=handle_tag, pos=pos, size=DOOR,
                      collider="trigger")
        model.add("Animator", controller="Door", boolParameters=["isOpen"])

    body = car.child(Obj("BodyParts"))
    for ghost_field, fitted, model_field, model_name, model_tag, pos, size, target in PAIRS:
        ghost_name, ghost_tag = ghost_name_and_tag(ghost_field, fitted)
        _part(body, f, ghost_field, ghost_name, tag=ghost_tag, pos=pos, size=size, collider="trigger",
              material="Ghost")
        if model_field:
            model = _part(body, f, model_field, model_name, tag=model_tag, pos=pos, size=size,
                          collider="trigger" if target else None)
            if model_tag in ("kapot2", "bagajnikOrig"):
                model.add("Animator", controller="Door", boolParameters=["isOpen"])

    bay = car.child(Obj("EngineBay"))
    _part(bay, f, "fakeEngine", "fakeEngine", pos=ENGINE_BAY, material="Ghost")
    engine = _part(bay, f, "Engine", "EngineCar", pos=ENGINE_BAY, size=ENGINE_SIZE, collider="trigger")
    _part(engine, f, "Filter", "Filter", pos=(0.0, 0.25, 0.0))
    _part(engine, f, "Compressor", "Compressor", pos=(0.0, 0.25, 0.0))
    _part(bay, f, "tagCollection", "tagCollection", pos=ENGINE_BAY, size=(0.9, 0.5, 0.7), collider="trigger",
          material=None)
    # The engine block's own collider; on layer 2 so it never hides "EngineCar" from the ray.
    block = _part(bay, f, "EngineCollider", "EngineCollider", pos=ENGINE_BAY, size=ENGINE_SIZE, collider="solid",
                  material=None)
    block.layer = "RaySkip"

    steering = car.child(Obj("Steering"))
    for field, name, tag in (("fakeStWheel",) + ghost_name_and_tag("fakeStWheel", "StWheel"),
                             ("StWheel", "06SteeringF", None),
                             ("fakeNewRul",) + ghost_name_and_tag("fakeNewRul", "NewRul"), ("NewRul", "RulNewF", None)):
        _part(steering, f, field, name, tag=tag, pos=STEERING, size=(0.4, 0.4, 0.08), collider="trigger",
              material="Ghost" if field.startswith("fake") else "Part")
    # The object the steering hold buttons turn; it must come before the flashlight, which
    # carries the same tag while it lies free, in lookup order.
    anim = steering.child(Obj("SteeringAnimation", tag="CanLight", pos=STEERING))
    anim.add("Animator", controller="SteeringTurn", floatParameters=["turnAngle"])
    anim.add("NetworkView", view_id=layout.VIEW_STEERING_ANIMATION, ownership="takeover")

    seats = car.child(Obj("Seats"))
    for ghost_field, seat, model_field, model_tag, pos in SEATS:
        _part(seats, f, ghost_field, ghost_field, tag=tables.fit_tag(seat), pos=pos, size=SEAT, collider="trigger",
              material="Ghost")
        _part(seats, f, model_field, model_field, tag=model_tag, pos=pos, size=SEAT, collider="trigger")
    _part(seats, f, "fakeSeatRear", "fakeSeatRear", tag=tables.fit_tag("SeatRear"), pos=REAR_SEAT, size=(1.4, 0.6, 0.6),
          collider="trigger", material="Ghost")
    rear = _part(seats, f, "SeatRear", "SeatRear", pos=REAR_SEAT)
    # The rear places exist only once the rear seat is fitted.
    for name, x in (("ZadPass1", 0.45), ("ZadPass2", -0.45)):
        _part(rear, f, None, name, tag=name, pos=(x, 0.0, 0.0), size=(0.5, 0.6, 0.55), collider="trigger",
              active=True, material=None)
    # Kept off by the local player except while he drives; on layer 2, out of the ray's way.
    vodila = seats.child(Obj("BoxColliderVodila", tag="BoxColliderVodila", layer="RaySkip", pos=DRIVER_SEAT))
    solid_box(vodila, (0.6, 0.8, 0.7))

    figures = car.child(Obj("SeatFigures"))
    for group, (label, (x, y, z)) in enumerate(FIGURE_GROUPS, start=1):
        g = figures.child(Obj(label, pos=(x, y, z)))
        for k, name in enumerate(figure_names(group)):
            fig = g.child(Obj(name, layer="DIEPLAYER", pos=(0.0, 0.1 * k - 0.3, 0.0)))
            looks(fig, "Character")
            f[name] = fig

    markers = car.child(Obj("ExitMarkers"))
    for tag, pos in EXIT_MARKERS:
        markers.child(Obj(tag, tag=tag, pos=pos))
    return car, f


def wire(car, f, parts, stand_fields, stand):
    """Adds the components that exist so far to the car, with their editor-set fields."""
    if built(WHEEL_COLLIDER):
        for n, corner, _, _ in CORNERS:
            for holder in [f[f"Wheel{n}Colliders"]] + [f[f"NewWheelCollider{corner}{s}"] for s in (1, 2)]:
                holder.add(WHEEL_COLLIDER, radius=0.35)
    if built(VEHICLE_CONTROLLER):
        # Base maximum speed 160, empty tank, engine off, no steering visual; the four corners
        # (the controller's order: FL, FR, RL, RR) start on the stock models and colliders.
        order = [2, 1, 3, 4]
        car.add(VEHICLE_CONTROLLER, max_speed=160.0, fuel=0.0, engine_running=False, steering_wheel=None,
                wheel_visuals=[Ref(f[f"Wheel{n}"]) for n in order],
                wheel_colliders=[CompRef(f[f"Wheel{n}Colliders"], WHEEL_COLLIDER) for n in order])
    if built(VEHICLE_STATE_SYNC):
        # The relay's corner order: FR, FL, RL, RR.
        car.add(VEHICLE_STATE_SYNC, wheels=[Ref(f[f"Wheel{n}Colliders"]) for n in range(1, 5)])
        view = next(c for c in car.components if c.type == "NetworkView")
        view.fields["observed"] = [CompRef(car, VEHICLE_STATE_SYNC)]
    if built(OWNERSHIP_BRIDGE):
        car.add(OWNERSHIP_BRIDGE)
    if built("PVCARTAG"):
        fields = {k: Ref(v) for k, v in f.items()}
        fields["Benz"] = Ref(parts["Benz"])
        fields["Barrel"] = Ref(parts["Barrel"])
        fields["FilterEngine"] = Ref(stand_fields["AirFilter"])
        fields["CompressorEngine"] = Ref(stand_fields["Compressor"])
        if built("GasBak"):
            fields["gb"] = CompRef(parts["Benz"], "GasBak")
        if built(VEHICLE_CONTROLLER):
            fields["CarCtrl"] = CompRef(car, VEHICLE_CONTROLLER)
        if built(VEHICLE_STATE_SYNC):
            fields["car_sync"] = CompRef(car, VEHICLE_STATE_SYNC)
        if built("EngineCollection"):
            fields["engineCol"] = CompRef(stand, "EngineCollection")
        car.add("PVCARTAG", **fields)
