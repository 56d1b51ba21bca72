"""The two garage cars: one rig (rigid body, registry, part roots, chassis, wheel colliders and
dummies) and the parts each carries. Every part hangs where placement would put it, at its
default pose."""

from garage_parts import LEFT, body, engine, suspension
from scenedata import CompRef, Obj, Ref

WHEEL_X, WHEEL_Y, WHEEL_Z = 0.78, 0.43, 1.3
WHEEL = {"radius": 0.33, "suspension_distance": 0.2, "spring": 35000.0, "damper": 4500.0, "target_position": 0.5}
CORNERS = {"FL": (-1, 1), "FR": (1, 1), "RL": (-1, -1), "RR": (1, -1)}
ENGINE_DUMMY = (0.0, 0.75, 1.35)
STEERING_DUMMY = (-0.35, 1.05, 0.35)
BEAM_AXLE_DUMMY = (0.0, 0.3, -WHEEL_Z)
# drive-shaft dummy, its part's place relative to the block
SHAFTS = [("DriveshaftLDummy", "Driveshaft L", "DriveshaftL", (-0.35, -0.4, 0.0)),
          ("DriveshaftRDummy", "Driveshaft R", "DriveshaftR", (0.35, -0.4, 0.0)),
          ("DriveshaftRWDDummy", None, None, (0.0, -0.4, -1.0))]
LAYER_RAY_SKIP = 2
LIGHTS = [("Stop Light Left", -1), ("Stop Light Right", 1), ("Reverse Light Left", -1), ("Reverse Light Right", 1)]


class Car:
    def __init__(self, root):
        self.root = root
        self.parts = {}
        self.by_name = {}

    def named(self, name):
        return self.by_name[name]

    def hang(self, parent, part):
        parent.child(part)
        self.parts[part.name] = part
        return part


def add(v, w):
    return tuple(a + b for a, b in zip(v, w))


def rig(name, at, mass):
    root = Obj(name, pos=at)
    car = Car(root)
    root.add("RigidBody", mass=float(mass))
    for group in ("Body", "Engine", "Suspension"):
        car.by_name[group] = root.child(Obj(group))
    chassis = root.child(Obj("Chassis", layer=LAYER_RAY_SKIP, pos=(0.0, 0.8, 0.0)))
    chassis.add("BoxCollider", size=[1.6, 0.5, 4.2])
    skid = root.child(Obj("Skid Marks", active=False))
    skid.add("ParticleEffect")
    wheels = []
    for corner, (sx, sz) in CORNERS.items():
        wc = root.child(Obj(f"WheelCollider_{corner}", pos=(sx * WHEEL_X, WHEEL_Y, sz * WHEEL_Z)))
        wc.add("WheelCollider", **WHEEL)
        holder = wc.child(Obj(f"WCRotationHolder_{corner}"))
        hub = root.child(Obj(f"HubDummy_{corner}", pos=(sx * WHEEL_X, WHEEL_Y - 0.10, sz * WHEEL_Z)))
        arm = root.child(Obj(f"ArmDummy_{corner}", pos=(sx * 0.45, 0.3, sz * WHEEL_Z)))
        car.by_name[f"HubDummy_{corner}"] = hub
        car.by_name[f"ArmDummy_{corner}"] = arm
        wheels.append({"wheelLocation": corner, "WheelCollider": CompRef(wc, "WheelCollider"),
                       "steering": sz > 0, "handbrake": sz < 0, "HubDummy": Ref(hub), "ArmDummy": Ref(arm),
                       "WCRotationHolder": Ref(holder)})
    record = {}
    # The shafts and the steering wheel hang from their dummies: those sit inside their group's
    # root, so the checks that walk the root still find the parts.
    for dummy, _, _, offset in SHAFTS:
        car.by_name[dummy] = car.by_name["Engine"].child(Obj(dummy, pos=add(ENGINE_DUMMY, offset)))
        record[dummy] = Ref(car.by_name[dummy])
    car.by_name["EngineDummy"] = root.child(Obj("EngineDummy", pos=ENGINE_DUMMY))
    record["EngineDummy"] = Ref(car.by_name["EngineDummy"])
    car.by_name["SteeringWheelDummy"] = car.by_name["Body"].child(Obj("SteeringWheelDummy", pos=STEERING_DUMMY))
    car.by_name["BeamAxleDummy"] = root.child(Obj("BeamAxleDummy", pos=BEAM_AXLE_DUMMY))
    eye = root.child(Obj("CameraDriverPosition", pos=(-0.35, 1.35, 0.0)))
    lights = {}
    for light, side in LIGHTS:
        lights[light] = root.child(Obj(light, active=False, pos=(side * 0.6, 0.9, -2.15)))
        lights[light].add("Light")
    exhaust = root.child(Obj("Exhaust", pos=(0.4, 0.3, -2.1)))
    exhaust.add("ParticleEffect")
    exhaust.child(Obj("Exhaust Smoke")).add("ParticleEffect")
    sounds = {}
    for sound, clip in (("Engine Sound", "garage_engine"), ("Skid Sound", "garage_skid")):
        sounds[sound] = root.child(Obj(sound))
        sounds[sound].add("SoundSource", clip=clip, loop=True)
    # The registry first: the car's other scripts read what its ticks leave; then the driving,
    # then the animation of what the driving moved.
    root.components.insert(1, _registry(name, wheels, record, car, eye))
    root.add("CarController", Speedometer="Gauges/Speedometer", Tahometer="Gauges/Tachometer", Pointer="Gauges/Needle",
             ExhaustParticle=CompRef(exhaust, "ParticleEffect"), SkidParticles=CompRef(skid, "ParticleEffect"),
             MaxSteeringAngle=25.0, AirResistanceCoefficient=0.01, HandbrakeSidewaysFriction=0.8,
             AntirollBarForce=1000.0, IdleRpm=800.0, MaxRpm=6000.0, IncreaseGearRpm=5000.0, DecreaseGearRpm=2000.0,
             LeftStoplight=Ref(lights["Stop Light Left"]), RightStoplight=Ref(lights["Stop Light Right"]),
             LeftReverselight=Ref(lights["Reverse Light Left"]), RightReverselight=Ref(lights["Reverse Light Right"]),
             EngineSound=CompRef(sounds["Engine Sound"], "SoundSource"),
             skidSound=CompRef(sounds["Skid Sound"], "SoundSource"))
    root.add("AnimatedCarParts")
    return car


def _registry(name, wheels, engine_record, car, eye):
    from scenedata import Component
    return Component("ParametersKeeper", True, {
        "Wheels": wheels, "Engine": engine_record,
        "Body": {"SteeringWheelDummy": Ref(car.by_name["SteeringWheelDummy"])},
        "vinyls": [{"Name": "Stripes", "texture": "Vinyls/Stripes"}, {"Name": "Flames", "texture": "Vinyls/Flames"}],
        "CarName": name, "BeamAxleDummy": Ref(car.by_name["BeamAxleDummy"]), "CameraDriverPosition": Ref(eye)})


# name, kind, mass, place below the body root (or the shell), size, extra CarPart fields
BODY_ON_SHELL = [
    ("Hood", "Hood", 15, (0.0, 0.55, 1.45), (1.5, 0.08, 1.2), {"openable": True, "rotationAxis": "X"}),
    ("Trunk Lid", "TrunkDoor", 12, (0.0, 0.35, -1.6), (1.4, 0.08, 0.9), {"openable": True, "rotationAxis": "X",
                                                                        "opendirection": "Negative"}),
    ("Door Left", "Other", 20, (-0.82, 0.0, 0.2), (0.1, 0.7, 1.1), {"openable": True, "rotationAxis": "Y"}),
    ("Door Right", "Other", 20, (0.82, 0.0, 0.2), (0.1, 0.7, 1.1), {"openable": True, "rotationAxis": "Y",
                                                                   "opendirection": "Negative"}),
]
BODY_ON_ROOT = [
    ("Bumper Front", "BumperFront", 10, (0.0, 0.55, 2.15), (1.7, 0.3, 0.2)),
    ("Bumper Rear", "BumperRear", 10, (0.0, 0.55, -2.15), (1.7, 0.3, 0.2)),
    ("Grill", "Grill", 3, (0.0, 0.8, 2.1), (0.8, 0.2, 0.05)),
    ("Headlight Left", "HeadlightLeft", 2, (-0.6, 0.85, 2.1), (0.3, 0.15, 0.1)),
    ("Headlight Right", "HeadlightRight", 2, (0.6, 0.85, 2.1), (0.3, 0.15, 0.1)),
    ("Brakelight Left", "BrakelightLeft", 1, (-0.6, 0.9, -2.1), (0.3, 0.15, 0.1)),
    ("Brakelight Right", "BrakelightRight", 1, (0.6, 0.9, -2.1), (0.3, 0.15, 0.1)),
    ("Mirror Left", "MirrorLeft", 1, (-0.95, 1.15, 0.7), (0.15, 0.1, 0.05)),
    ("Mirror Right", "MirrorRight", 1, (0.95, 1.15, 0.7), (0.15, 0.1, 0.05)),
    ("Driver Seat", "DriverSeat", 15, (-0.35, 0.85, 0.0), (0.5, 0.6, 0.5)),
    ("Muffler", "Muffler", 25, (0.35, 0.25, -1.6), (0.3, 0.2, 0.6)),
]
# name, kind, mass, power, place on the block, extra fields
ENGINE_ON_BLOCK = [
    ("Gearbox 5-speed", "GearBox", 40, 0, (0.0, -0.1, -0.45), {"GearRatios": [3.6, 1.9, 1.4, 0.9, 0.6], "TopGear": 4.0}),
    ("Crankshaft", "Crankshaft", 15, 0, (0.0, -0.15, 0.0), {"spinning": True, "rotationAxis": "Z"}),
    ("Pistons", "Pistons", 10, 80, (0.0, 0.05, 0.0), {}),
    ("Cylinder Head", "CylinderHead", 15, 60, (0.0, 0.2, 0.0), {}),
    ("Camshaft", "Camshaft", 5, 60, (0.0, 0.28, 0.0), {"spinning": True, "rotationAxis": "Z"}),
    ("Camshaft Bearing Bridge", "CamshaftBearingBridge", 2, 0, (0.0, 0.31, 0.0), {}),
    ("Carburetor", "Carburetor", 4, 60, (0.2, 0.3, 0.0), {}),
    ("Intake Manifold", "IntakeManifold", 6, 40, (0.25, 0.15, 0.0), {}),
    ("Oil Pan", "OilPan", 6, 0, (0.0, -0.3, 0.0), {}),
    ("Ignition System", "IgnitionSystem", 3, 0, (-0.25, 0.15, 0.0), {}),
    ("Air Filter", "AirFilter", 2, 0, (0.2, 0.42, 0.0), {}),
]
# name, kind, mass, place on the hub (x mirrored on the right), extra fields
ON_HUB = [
    ("Absorber", "Absorber", 5, (0.0, 0.2, 0.0), {"SpringHeight": 20, "SpringRate": 35000, "AbsorberDamping": 4500}),
    ("Brake Disk", "BrakeDisk", 6, (-0.08, 0.0, 0.0), {"BrakingEfficiency": 1500}),
    ("Caliper", "Caliper", 2, (-0.08, 0.12, 0.0), {"BrakingEfficiency": 500}),
]


def sedan(at):
    car = rig("Sedan", at, 989)
    shell = car.hang(car.named("Body"), body("Sedan Body", "CarBody", 400, (0.0, 0.9, 0.0), (1.7, 0.7, 4.2),
                                             paintable=True))
    for name, kind, mass, pos, size, extra in BODY_ON_SHELL:
        car.hang(shell, body(name, kind, mass, pos, size, depends=[shell], paintable=True, **extra))
    for name, kind, mass, pos, size in BODY_ON_ROOT:
        car.hang(car.named("Body"), body(name, kind, mass, pos, size, material="CarPaint" if "Bumper" in name else "Metal"))
    car.hang(car.named("SteeringWheelDummy"), body("Steering Wheel", "SteeringWheel", 3, (0.0, 0.0, 0.0),
                                                   (0.35, 0.35, 0.05), material="Plastic"))
    _engine(car)
    _suspension(car)
    return car


def _engine(car):
    block = car.hang(car.named("Engine"), engine("Engine Block I4", "EngineBlock", 120, ENGINE_DUMMY, (0.5, 0.4, 0.6),
                                                 DriveType="FWD", AddPower=True, AddingPower=300))
    for name, kind, mass, power, pos, extra in ENGINE_ON_BLOCK:
        fields = dict(extra)
        if power:
            fields.update(AddPower=True, AddingPower=power)
        car.hang(block, engine(name, kind, mass, pos, **fields))
    head = car.parts["Cylinder Head"]
    car.hang(block, engine("Cylinder Head Cover", "CylinderHeadCover", 3, (0.0, 0.36, 0.0), depends=[head],
                           all_of=True))
    car.hang(block, engine("Timing Belt", "TimingBelt", 1, (0.0, 0.1, 0.3), depends=[car.parts["Camshaft"],
                           car.parts["Crankshaft"]], all_of=True, spinning=True, rotationAxis="Z"))
    for dummy, name, kind, offset in SHAFTS:
        if name:
            car.hang(car.named(dummy), engine(name, kind, 7, offset, (0.6, 0.06, 0.06)))
    # The shaft's pose is its dummy's: the dummy moves to where the block holds the shaft.
    for dummy, name, _, _ in SHAFTS:
        if name:
            car.parts[name].pos = (0.0, 0.0, 0.0)


def _suspension(car):
    for corner, (sx, sz) in CORNERS.items():
        hub_dummy = car.named(f"HubDummy_{corner}")
        hub = car.hang(car.named("Suspension"), suspension(f"Hub {corner}", "Hub", 8, corner, hub_dummy.pos,
                                                           rotationAxis="Y"))
        mirror = 1 if LEFT[corner] else -1
        for name, kind, mass, (x, y, z), extra in ON_HUB:
            car.hang(hub, suspension(f"{name} {corner}", kind, mass, corner, (x * mirror, y, z), depends=[hub], **extra))
        disk = car.parts[f"Brake Disk {corner}"]
        offset = -0.02 if LEFT[corner] else 0.02
        car.hang(disk, suspension(f"Wheel {corner}", "Wheel", 18, corner, (offset, 0.0, 0.0), (0.25, 0.66, 0.66),
                                  material="RimPaint", depends=[disk], paintable=True, WheelColliderOffset=offset))
        # The arm sits at its dummy's height, where the hub puts it across.
        arm_dummy = car.named(f"ArmDummy_{corner}")
        across = (0.15 * mirror, -0.05, 0.0)
        arm_x = hub_dummy.pos[0] + across[0]
        arm = suspension(f"Arm {corner}", "Arm", 4, corner, (arm_x - arm_dummy.pos[0], 0.0, 0.0), depends=[hub])
        car.hang(arm_dummy, arm)
        arm.components[-1].fields["DefLocalPos"] = list(across)
    car.hang(car.named("BeamAxleDummy"), suspension("Beam Axle", "BeamAxle", 30, "FL", (0.0, 0.0, 0.0),
                                                    (1.4, 0.1, 0.1)))


def pickup(at):
    car = rig("Pickup", at, 500)
    car.hang(car.named("Body"), body("Pickup Body", "CarBody", 500, (0.0, 0.9, 0.0), (1.8, 0.8, 4.8), car="Pickup",
                                     paintable=True))
    return car
