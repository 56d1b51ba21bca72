"""The ground, the closed pit at the origin, the fenced yard, spawn points, the shop's storage
room, the fuel pump, and the scene's physics settings."""

import layout
from built import built
from scenedata import Obj
from shapes import looks, wall


def settings():
    masks = [-1] * (layout.DIEPLAYER + 1)
    masks[layout.PLAYER_ROOT] = layout.without(layout.PARTS)
    masks[layout.DIEPLAYER] = layout.without(layout.PARTS)
    masks[layout.PARTS] = layout.without(layout.PLAYER_ROOT, layout.DIEPLAYER)
    o = Obj("PhysicsSettings")
    return o.add("PhysicsSettings", layer_collision_masks=masks)


def sun():
    o = Obj("Sun", rot=(50.0, -30.0, 0.0))
    return o.add("Light", intensity=1.0, color=[1.0, 0.96, 0.9])


def ground():
    g = wall("Ground", (0.0, layout.GROUND - 0.5, 0.0), (200.0, 1.0, 200.0), material="Ground")
    return g


def pit():
    """Parked parts land at the origin, under the ground: closed on every side."""
    h = layout.PIT_HALF
    top = layout.GROUND - 1.0 - 0.5       # the roof sits right under the ground
    bottom = layout.PIT_FLOOR - 1.0
    mid, height = (top + bottom) / 2, top - bottom
    p = Obj("ParkingPit")
    p.child(wall("Floor", (0.0, layout.PIT_FLOOR - 0.5, 0.0), (2 * h + 2, 1.0, 2 * h + 2)))
    p.child(wall("Roof", (0.0, top + 0.25, 0.0), (2 * h + 2, 0.5, 2 * h + 2)))
    p.child(wall("WallEast", (h + 0.5, mid, 0.0), (1.0, height, 2 * h + 2)))
    p.child(wall("WallWest", (-h - 0.5, mid, 0.0), (1.0, height, 2 * h + 2)))
    p.child(wall("WallNorth", (0.0, mid, h + 0.5), (2 * h + 2, height, 1.0)))
    p.child(wall("WallSouth", (0.0, mid, -h - 0.5), (2 * h + 2, height, 1.0)))
    return p


def yard():
    a, y = layout.YARD_HALF, layout.GROUND + 1.25
    f = Obj("Yard")
    f.child(wall("FenceEast", (a, y, 0.0), (0.5, 2.5, 2 * a), material="Fence"))
    f.child(wall("FenceWest", (-a, y, 0.0), (0.5, 2.5, 2 * a), material="Fence"))
    f.child(wall("FenceNorth", (0.0, y, a), (2 * a, 2.5, 0.5), material="Fence"))
    f.child(wall("FenceSouth", (0.0, y, -a), (2 * a, 2.5, 0.5), material="Fence"))
    # The picture of the yard's easter egg shares the tag of a door fit point; it carries no
    # collider, so the ray never offers a door fit on it.
    pic = f.child(Obj("Picture", tag="Mission3", pos=(-a + 0.3, layout.GROUND + 1.8, 0.0), rot=(0.0, 90.0, 0.0)))
    pic.add("Animator", controller="Picture", boolParameters=["isFun"])
    looks(pic, "Picture")
    return f


def spawn_points():
    s = Obj("SpawnPoints")
    for k, pos in enumerate(layout.SPAWN_POINTS, start=1):
        s.child(Obj(f"SpawnPoint{k}", pos=pos))
    return s


def shop_storage():
    """Where the shop's parts wait until bought: a closed room outside the yard."""
    x, g, z = layout.SHOP
    h, height = layout.SHOP_HALF, 4.0
    y = g + height / 2
    s = Obj("ShopStorage")
    s.child(wall("Roof", (x, g + height + 0.25, z), (2 * h + 2, 0.5, 2 * h + 2)))
    s.child(wall("WallEast", (x + h + 0.5, y, z), (1.0, height, 2 * h + 2)))
    s.child(wall("WallWest", (x - h - 0.5, y, z), (1.0, height, 2 * h + 2)))
    s.child(wall("WallNorth", (x, y, z + h + 0.5), (2 * h + 2, height, 1.0)))
    s.child(wall("WallSouth", (x, y, z - h - 0.5), (2 * h + 2, height, 1.0)))
    return s


def fuel_pump():
    x, g, z = layout.PUMP
    return wall("FuelPump", (x, g + 0.9, z), (0.8, 1.8, 0.6), material="Pump")


def look_rig():
    """The one look rig of a client, which follows that client's own player (findcamrig), and
    the group its camera target joins. The vertical axis turns against its input, so an upward
    drag looks up."""
    rig = Obj("CamRig", tag="CamRigFind")
    rig.add("CameraRig", verticalInvert=True)
    if built("findcamrig"):
        rig.add("findcamrig")
    group = Obj("GroupCameraTarget", tag="GroupCameraTarget")
    group.add("CameraTargetGroup")
    if built("FindTargetCamera"):
        group.add("FindTargetCamera")
    return [rig, group]
