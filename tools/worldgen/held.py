"""The camera device and the flashlight: each character template's pick-up and drop pair with
its hold points, arm rigs and first-person view models, and the two items lying by the stand."""

import layout
from built import built
from scenedata import CompRef, Obj, Ref
from shapes import looks, resting, solid_box

DEVICE = "CameraDevice"
LIGHT = "flashlight"
# Per template: the pick-up, its drop, and the drop's field naming the pick-up.
PAIRS = {
    "Character0": ("GunManager", "drop", "gunManager"),
    "Character1": ("gunmanager1", "drop1", "gunmanager"),
    "Character2": ("gunmanager2", "drop2", "gunManager"),
}
ITEM_SIZE = (0.2, 0.15, 0.25)
# Root-relative hold points: in the right and the left hand, as every client shows them.
HOLD = (0.32, 1.2, 0.45)
HOLD_LIGHT = (-0.32, 1.2, 0.45)
# Camera-relative view models; the taker's own copy of the item sits in view, in front of
# everything else under the finger, so a tap on the held item hits it.
VIEW_MODEL = (0.22, -0.2, 0.0)
VIEW_MODEL_LIGHT = (-0.22, -0.2, 0.0)
OWN_COPY = (0.0, 0.0, 0.55)
# By the engine stand, on the ground.
DEVICE_AT = (layout.STAND[0] + 1.5, layout.GROUND, layout.STAND[2] - 1.5)
LIGHT_AT = (layout.STAND[0] + 2.1, layout.GROUND, layout.STAND[2] - 1.5)


def _view_model(cam, name, own_name, pos, material):
    model = cam.child(Obj(name, active=False, pos=pos))
    own = model.child(Obj(own_name, pos=OWN_COPY))
    solid_box(own, ITEM_SIZE)
    own.add("RigidBody", is_kinematic=True, use_gravity=False)
    looks(own, material)
    return model, own


def wire(root, cam, template):
    """Adds the template's pick-up and drop pair below `root`, whose camera is `cam`."""
    pick, drop, pick_field = PAIRS[template]
    hold = root.child(Obj("HoldPosition", pos=HOLD))
    hold_light = root.child(Obj("HoldPositionLight", pos=HOLD_LIGHT))
    arms = root.child(Obj("DeviceArms"))
    arms.add("IkRig", weight=0.0)
    arms_light = root.child(Obj("LightArms"))
    arms_light.add("IkRig", weight=0.0)
    model, own = _view_model(cam, "CameraPos", "HeldDevice", VIEW_MODEL, "CameraDevice")
    model_light, own_light = _view_model(cam, "CameraPosLight", "HeldLight", VIEW_MODEL_LIGHT, "Flashlight")
    if not (built(pick) and built(drop)):
        return
    rigs = {"rig": CompRef(arms, "IkRig"), "rigLight": CompRef(arms_light, "IkRig")}
    root.add(pick, HoldPosition=Ref(hold), HoldPositionLight=Ref(hold_light), currentWeapon=Ref(own),
             currentWeaponLight=Ref(own_light), CameraPos=Ref(model), CameraPosLight=Ref(model_light), **rigs)
    # The drop after its pick-up: a tap that takes an item is not also a tap on it.
    root.add(drop, CameraPos=Ref(model), CameraPosLight=Ref(model_light), **rigs,
             **{pick_field: CompRef(root, pick)})


def _item(name, tag, at, material):
    o = Obj(name, tag=tag, pos=resting(at, ITEM_SIZE))
    o.add("NetworkView", view_id=layout.next_view_id())
    o.add("RigidBody", mass=1.0)
    solid_box(o, ITEM_SIZE)
    looks(o, material)
    return o


def world():
    """The two items, each with its own scene view and no pose stream: every client drops an
    item from its own release pose."""
    device = _item(DEVICE, "CanGrab", DEVICE_AT, "CameraDevice")
    light = _item(LIGHT, "CanLight", LIGHT_AT, "Flashlight")
    light.add("Light", intensity=0.0)
    return [device, light]
