"""The world's ambient scripts: the turning sun and moon, the workshop's flickering lamp, the
sign, the eight yard lamps and their two buttons, the turntable, the picture's easter egg, the
teleport trap with its landing room, and the object loaded from the local bundle store."""

import hud
import layout
from built import built
from scenedata import Obj, Ref
from shapes import looks, trigger_box, wall

# The trap's landing point lies outside the yard's ground: a closed room is built around it.
LANDING = (65.0, -18.0, -167.0)
LANDING_HALF = 4.0
TRAP = (22.0, layout.GROUND, -22.0)
TURNTABLE = (-20.0, layout.GROUND, -4.0)


def _if_built(obj, type_name, **fields):
    if built(type_name):
        obj.add(type_name, **fields)
    return obj


def sky(sun):
    """The pivot turns about its own x axis; the sun and the moon ride on it."""
    pivot = Obj("SunAndLuna")
    pivot.child(sun)
    moon = pivot.child(Obj("Moon", rot=(-130.0, -30.0, 0.0)))
    moon.add("Light", intensity=0.2, color=[0.6, 0.7, 1.0])
    return _if_built(pivot, "NightDay", PivotSunAndLuna=Ref(pivot), Speed=0.5)


def workshop_lamp():
    x, g, z = layout.STAND
    lamp = Obj("WorkshopLamp", pos=(x, g + 3.0, z))
    lamp.add("Light", intensity=2.0, range=8.0)
    return _if_built(lamp, "QT_LightBlink")


def sign():
    s = Obj("Sign", pos=(0.0, layout.GROUND + 2.5, -layout.YARD_HALF + 1.0))
    looks(s, "Sign")
    return _if_built(s, "billboard")


def yard_lamps():
    """Eight lamps along the fence and the switch the two buttons call."""
    a, y = layout.YARD_HALF - 1.0, layout.GROUND + 4.0
    spots = [(-a, -a), (0.0, -a), (a, -a), (a, 0.0), (a, a), (0.0, a), (-a, a), (-a, 0.0)]
    lamps = Obj("YardLamps")
    lights = {}
    for k, (x, z) in enumerate(spots, start=1):
        lamp = lamps.child(Obj(f"light{k}", pos=(x, y, z), rot=(90.0, 0.0, 0.0)))
        lamp.add("Light", intensity=3.0, range=15.0)
        lights[f"light{k}"] = Ref(lamp)
    _if_built(lamps, "spotlightoff", **lights)
    panel = hud.canvas("CanvasLights", order=1)
    for k, (name, method) in enumerate((("LightsOff", "DayOff"), ("LightsOn", "DayOn"))):
        b = panel.child(hud.button(name, (0.0, 1.0), (120.0 + 130.0 * k, -260.0), sprite=name, label=False,
                                   size=(110.0, 110.0)))
        if built("spotlightoff"):
            btn = next(c for c in b.components if c.type == "Button")
            btn.fields.update(onClickObjects=[Ref(lamps)], onClickTypes=["spotlightoff"], onClickMethods=[method])
    return [lamps, panel]


def turntable():
    x, g, z = TURNTABLE
    t = Obj("Turntable", pos=(x, g + 0.5, z))
    looks(t, "Turntable")
    _if_built(t, "rotateCar", rot=[0.0, 1.0, 0.0], Speed=20.0)
    return _if_built(t, "MoveableObject")


def easter_egg():
    """A zone in front of the yard's picture (on the west fence)."""
    egg = Obj("EasterEgg", layer=layout.RAY_SKIP, pos=(-layout.YARD_HALF + 2.0, layout.GROUND + 1.0, 0.0))
    trigger_box(egg, (3.0, 2.0, 3.0))
    egg.add("NetworkView", view_id=layout.next_view_id())
    return _if_built(egg, "funpashalka")


def trap():
    x, g, z = TRAP
    t = Obj("TeleportTrap", layer=layout.RAY_SKIP, pos=(x, g + 1.0, z))
    trigger_box(t, (2.0, 2.0, 2.0))
    t.add("NetworkView", view_id=layout.next_view_id())
    return _if_built(t, "BoxColliderT")


def landing_room():
    x, y, z = LANDING
    h, height = LANDING_HALF, 3.0
    mid = y + height / 2
    r = Obj("LandingRoom")
    r.child(wall("Floor", (x, y - 0.5, z), (2 * h + 2, 1.0, 2 * h + 2)))
    r.child(wall("Roof", (x, y + height + 0.25, z), (2 * h + 2, 0.5, 2 * h + 2)))
    r.child(wall("WallEast", (x + h + 0.5, mid, z), (1.0, height, 2 * h + 2)))
    r.child(wall("WallWest", (x - h - 0.5, mid, z), (1.0, height, 2 * h + 2)))
    r.child(wall("WallNorth", (x, mid, z + h + 0.5), (2 * h + 2, height, 1.0)))
    r.child(wall("WallSouth", (x, mid, z - h - 0.5), (2 * h + 2, height, 1.0)))
    return r


def bundle_loader():
    loader = Obj("BundleLoader")
    indicator = loader.child(Obj("BundleLoading"))
    looks(indicator, "Loading")
    return _if_built(loader, "BundleWebLoader", loadBundle=Ref(indicator), bundleUrl="/assetbundles/testbundle",
                     assetName="BundledObject")


def build():
    """Every ambient root but the sky, which takes the scene's sun."""
    return [workshop_lamp(), sign(), *yard_lamps(), turntable(), easter_egg(), trap(), landing_room(),
            bundle_loader()]
