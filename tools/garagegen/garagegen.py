#!/usr/bin/env python3
"""Generates the garage scene (scenes/garage.json): the constructor's cameras and points, the
floor with its race track, the shop, the garage and two cars.

    garagegen.py            write the file into the source tree
    garagegen.py --out DIR  write it under DIR instead
    garagegen.py --check    exit 1 when the file in the tree differs from what this writes
"""

import argparse
import pathlib
import sys

sys.dont_write_bytecode = True
ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.append(str(ROOT / "tools" / "worldgen"))  # the scene-data writer

import garage_cars as cars  # noqa: E402
from garage_parts import engine, body, suspension  # noqa: E402
from scenedata import CompRef, Obj, Ref, document, dumps, emit  # noqa: E402

GARAGE_POINT = (0.0, 0.05, 0.0)
RACE_TRACK_POINT = (0.0, 0.05, 100.0)
TRACK_LENGTH = 5000.0
TRACK_RUN_UP = 10.0
PARTS_LAYER = 8  # the preview camera shows this layer only


def floor():
    f = Obj("Floor")
    garage = f.child(Obj("Garage Floor", pos=(0.0, -0.5, 0.0)))
    garage.add("BoxCollider", size=[60.0, 1.0, 60.0]).add("Renderer", materialNames=["Concrete"])
    # A flat straight along +z, starting far enough behind the race-track point that the car's
    # rear wheels land on it too.
    start = RACE_TRACK_POINT[2] - TRACK_RUN_UP
    track = f.child(Obj("Race Track", pos=(0.0, -0.5, start + TRACK_LENGTH / 2)))
    track.add("BoxCollider", size=[40.0, 1.0, TRACK_LENGTH]).add("Renderer", materialNames=["Asphalt"])
    return f


def shop(sedan):
    s = Obj("Shop")
    hangs = sedan.parts
    items = [
        body("Roof Rack", "RoofRack", 12, (0.0, 0.0, 0.0), (1.2, 0.1, 1.4), depends=[hangs["Sedan Body"]], Price=1200,
             Description="A steel rack for the roof: luggage, boards, spare wheels."),
        body("Racing Seat", "DriverSeat", 10, (0.0, 0.0, 0.0), (0.5, 0.6, 0.5), material="Fabric", Price=8500,
             Description="A light bucket seat that holds the driver in the corners."),
        body("Pickup Hood", "Hood", 15, (0.0, 0.0, 0.0), (1.5, 0.08, 1.2), car="Pickup", Price=900,
             Description="The pickup's hood, straight from the factory."),
        engine("Turbo Compressor", "Compressor", 15, Price=3000, AddPower=True, AddingPower=200,
               Description="Forces more air into the engine: 50 hp more."),
        engine("Gearbox 1-speed", "GearBox", 30, Price=500, GearRatios=[3.0], TopGear=4.0,
               Description="A single gear: simple, short, loud."),
        engine("Rear Driveshaft", "DriveshaftRWD", 8, Price=400, Description="Carries the drive to the rear axle."),
    ]
    for corner, offset in (("FL", -5), ("FR", 5), ("RL", -5), ("RR", 5)):
        items.append(suspension(f"Spacer {corner}", "Wider", 1, corner, depends=[hangs[f"Brake Disk {corner}"]],
                                Price=250, WiderOffset=offset, Description="Puts the wheel 5 cm further out."))
    for item in items:
        item.active = False
        item.layer = PARTS_LAYER
        s.child(item)
    return s


def garage():
    g = Obj("Garage")
    g.child(engine("Supercharger V8", "Compressor", 14, key="V8", active=False, Price=2000, AddPower=True,
                   AddingPower=250))
    return g


def sounds():
    s = Obj("Sounds")
    for name, clip in (("Mount Sound", "garage_mount"), ("Unmount Sound", "garage_unmount"),
                       ("Error Sound", "garage_error"), ("Buy Sound", "garage_buy"), ("Spray Sound", "garage_spray"),
                       ("Door Open Sound", "garage_door_open"), ("Door Close Sound", "garage_door_close")):
        s.child(Obj(name)).add("SoundSource", clip=clip)
    return s


def screens():
    """The screens' icons, swatches and styles. The shop background has no image, so the preview
    camera's picture shows through it."""
    return {"BodyIcon": "Icons/Body", "SuspIcon": "Icons/Suspension", "EngineIcon": "Icons/Engine",
            "MountIcon": "Icons/Mount", "TuneIcon": "Icons/Tune", "PaintIcon": "Icons/Paint",
            "BodyColorsIcons": ["Swatches/Red", "Swatches/Blue", "Swatches/White", "Swatches/Black"],
            "BoxStyleForParts": {"name": "PartRow", "alignment": "MiddleLeft", "font_size": 14, "background": "box"},
            "LabelStyleForDescription": {"name": "PartDescription", "alignment": "UpperLeft", "font_size": 16},
            "BoxStyleForBackground": {"name": "ShopBackground", "alignment": "UpperCenter", "font_size": 24,
                                      "background": ""}}


def scene():
    sedan = cars.sedan(GARAGE_POINT)
    pickup = cars.pickup((GARAGE_POINT[0] + 4.0, GARAGE_POINT[1], GARAGE_POINT[2]))
    the_cars = Obj("Cars")
    the_cars.child(sedan.root)
    the_cars.child(pickup.root)
    the_shop, the_garage, the_sounds = shop(sedan), garage(), sounds()
    main = Obj("Main Camera", tag="MainCamera", pos=(4.0, 2.0, -5.0), rot=(15.0, -30.0, 0.0))
    # The shop's parts and the preview copy live on their own layer, seen by the preview camera only.
    main.add("Camera", cullingMask=-1 & ~(1 << PARTS_LAYER)).add("AudioListener")
    snd = {c.name: CompRef(c, "SoundSource") for c in the_sounds.children}
    preview = Obj("Preview Camera", active=False, pos=(0.0, -49.0, -2.0))
    preview.add("Camera", cullingMask=1 << PARTS_LAYER, depth=1)
    dummy = Obj("PreviewPartDummy", pos=(0.0, -50.0, 0.0))
    garage_point, race_point = Obj("GaragePoint", pos=GARAGE_POINT), Obj("RaceTrackPoint", pos=RACE_TRACK_POINT)
    # The car is chosen on the car-choice screen: none is set here.
    main.add("CarConstructorCore", GarageGO=Ref(the_garage), ShopGO=Ref(the_shop), CarsContainer=Ref(the_cars),
             GaragePoint=Ref(garage_point), RaceTrackPoint=Ref(race_point), PreviewPartDummy=Ref(dummy),
             PreviewCamera=CompRef(preview, "Camera"),
             BodyColors=[[1.0, 0.0, 0.0, 1.0], [0.0, 0.0, 1.0, 1.0], [1.0, 1.0, 1.0, 1.0], [0.1, 0.1, 0.1, 1.0]],
             CarPaintMaterial="CarPaint", RimPaintMaterial="RimPaint",
             MountSound=snd["Mount Sound"], unMountSound=snd["Unmount Sound"], ErrorSound=snd["Error Sound"],
             Buy=snd["Buy Sound"], Spray=snd["Spray Sound"], DoorOpenSound=snd["Door Open Sound"],
             DoorCloseSound=snd["Door Close Sound"],
             MountCursor="Cursors/Mount", TuneCursor="Cursors/Tune", PaintCursor="Cursors/Paint",
             **screens())
    main.add("CamControl", DistanceCam=3.5, target=Ref(garage_point))
    roots = [main, preview, dummy, garage_point, race_point, floor(), the_shop, the_garage, the_cars, the_sounds]
    return document(roots)


def outputs():
    return {"scenes/garage.json": dumps(scene()) + "\n"}


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", type=pathlib.Path, default=ROOT)
    ap.add_argument("--check", action="store_true")
    args = ap.parse_args(argv)
    return emit(outputs(), ROOT, args.out, args.check, "tools/garagegen/garagegen.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
