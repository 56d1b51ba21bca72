"""The page-hunt scene (scenes/page-hunt.json): a walled field with its walkable mesh, the
walker "_FPSPlayer" and his HUD, five pages, the page label, two monsters and a hiding place.
Every client plays it alone: nothing in it has a network view."""

import layout
from built import built
from hud import canvas, full_screen, rect
from monsters import nav_settings
from scenedata import CompRef, Obj, Ref
from shapes import looks, solid_box, trigger_box, wall

HALF = 30.0                    # the walls stand at +/- this
WALKER = "_FPSPlayer"
START = (0.0, 0.0, -20.0)      # the walker faces +z
EYE = 1.6
# Five pages straight ahead of the walker, 2 m apart; four end the hunt.
PAGES = [(0.0, 0.6, -18.0 + 2.0 * k) for k in range(5)]
MONSTERS = [("Monster1", (-20.0, 0.0, 20.0)), ("Monster2", (20.0, 0.0, 20.0))]
SIGHT = (6.0, 3.0, 14.0)       # the eyes' trigger: a box ahead of the monster
HIDING_PLACE = (12.0, 1.0, -20.0)
HIDING_SIZE = (3.0, 2.0, 3.0)
STEP_CLIPS = ["monster_step1", "monster_step2"]
# The walker's own colliders stay out of the walkable mesh.
NAV = {"cell_size": 0.3, "cell_height": 0.2, "layers": layout.without(layout.RAY_SKIP, layout.PLAYER_ROOT)}


def _if_built(obj, type_name, **fields):
    if built(type_name):
        obj.add(type_name, **fields)
    return obj


def _walls():
    roots = [wall("Ground", (0.0, -0.5, 0.0), (2 * HALF, 1.0, 2 * HALF), material="Ground")]
    for name, c, s in (("WallN", (0.0, 1.5, HALF), (2 * HALF, 3.0, 0.5)), ("WallS", (0.0, 1.5, -HALF), (2 * HALF, 3.0, 0.5)),
                       ("WallE", (HALF, 1.5, 0.0), (0.5, 3.0, 2 * HALF)), ("WallW", (-HALF, 1.5, 0.0), (0.5, 3.0, 2 * HALF))):
        roots.append(wall(name, c, s))
    return roots


def _walker():
    """The walker and its camera. Its trigger sits inside the two body boxes, so the line from a
    monster's eyes to its root meets a body box first."""
    p = Obj(WALKER, tag="Player", layer="PlayerRoot", pos=START)
    p.add("RigidBody", is_kinematic=True, use_gravity=False)
    trigger_box(p, (0.4, 1.6, 0.4), center=(0.0, 0.8, 0.0))
    _if_built(p, "player")
    legs = p.child(Obj("player1", layer="PlayerRoot", pos=(0.0, 0.5, 0.0)))
    solid_box(legs, (0.7, 1.0, 0.7))
    chest = p.child(Obj("player2", layer="PlayerRoot", pos=(0.0, 1.45, 0.0)))
    solid_box(chest, (0.7, 0.9, 0.7))
    cam = p.child(Obj("Camera", tag="MainCamera", pos=(0.0, EYE, 0.0)))
    cam.add("Camera")
    cam.add("AudioListener")
    p.add("FirstPersonWalker", camera=Ref(cam))
    return p


def _label(parent, name, anchor, pos, text, active=True):
    t = parent.child(Obj(name, active=active))
    rect(t, anchor, pos, (700.0, 90.0))
    t.add("Label", text=text, fontSize=40)
    return t


def _hud():
    hud = canvas("Hud")
    stick = hud.child(Obj("MoveStick", tag="MoveStick"))
    rect(stick, (0.0, 0.0), (260.0, 260.0), (360.0, 360.0))
    stick.add("Image", sprite="joystick")
    stick.add("Joystick")
    look = hud.child(Obj("TouchField"))
    rect(look, (1.0, 0.0), (-480.0, 540.0), (960.0, 1080.0))
    look.add("Image", color=[1.0, 1.0, 1.0, 0.0])
    if built("FixedTouchField"):
        look.add("FixedTouchField")
    if built("FPSControllerCustom"):
        touch = {"TouchField": CompRef(look, "FixedTouchField")} if built("FixedTouchField") else {}
        hud.add("FPSControllerCustom", MoveJoystick=CompRef(stick, "Joystick"), **touch)
    pages = _label(hud, "txtPages", (0.0, 1.0), (380.0, -60.0), "")
    hide = _label(hud, "HideText", (0.5, 0.0), (0.0, 200.0), "Tap to hide", active=False)
    leave = _label(hud, "UnhideText", (0.5, 0.0), (0.0, 200.0), "Tap to come out", active=False)
    return hud, pages, hide, leave


def _pages():
    roots = []
    for k, pos in enumerate(PAGES, start=1):
        page = Obj(f"Page{k}", tag="lostPage", layer="RaySkip", pos=pos)
        trigger_box(page, (0.6, 0.8, 0.1))
        looks(page, "Page")
        roots.append(page)
    return roots


def _monster(name, pos, death_cam):
    m = Obj(name, pos=pos, rot=(0.0, 180.0, 0.0))
    m.add("NavAgent", speed=0.5, turnSpeed=240.0, stoppingDistance=0.5)
    m.add("SoundSource")
    m.add("Animator", controller="Monster", floatParameters=["velocity"], triggerParameters=["dead"])
    eyes = m.child(Obj("eyes", layer="RaySkip", pos=(0.0, EYE, 0.0)))
    trigger_box(eyes, SIGHT, center=(0.0, 0.0, SIGHT[2] / 2 - 1.0))
    growl = m.child(Obj("Growl", pos=(0.0, EYE, 0.0)))
    growl.add("SoundSource", clip="growl")
    body = m.child(Obj("Body", pos=(0.0, 1.0, 0.0)))
    looks(body, "Monster")
    _if_built(m, "monster", eyes=Ref(eyes), growl=CompRef(growl, "SoundSource"), deathCam=Ref(death_cam),
              footsounds=STEP_CLIPS)
    return m


def _hiding_place(walker, hide, leave):
    place = Obj("HidingPlace", layer="RaySkip", pos=HIDING_PLACE)
    trigger_box(place, HIDING_SIZE)
    cam = place.child(Obj("HidingCamera", active=False, pos=(0.0, 0.6, 0.0)))
    cam.add("Camera", depth=2)
    _if_built(cam, "Hiding_cam", Player=Ref(walker), HidingCamera=Ref(cam), Sound="hide_out", text2=Ref(leave))
    _if_built(place, "Hiding_System", Player=Ref(walker), HidingCamera=Ref(cam), Sound="hide_in", text=Ref(hide),
              text2=Ref(leave))
    return place


def build():
    roots = _walls()
    roots.append(nav_settings("NavSettings", **NAV))
    sun = Obj("DirectionalLight", active=False, rot=(50.0, -30.0, 0.0))
    sun.add("Light", intensity=1.0)
    roots.append(sun)
    walker = _walker()
    roots.append(walker)
    hud, pages, hide, leave = _hud()
    roots.append(hud)
    roots += _pages()
    death_cams = []
    for k in range(len(MONSTERS)):
        cam = Obj(f"DeathCam{k + 1}", active=False)
        cam.add("Camera", depth=3)
        death_cams.append(cam)
    monsters = [_monster(name, pos, cam) for (name, pos), cam in zip(MONSTERS, death_cams)]
    roots += death_cams + monsters
    page_label = Obj("gameplayCanvas")
    _if_built(page_label, "gameplayCanvas", txtPages=CompRef(pages, "Label"), directionalLight=Ref(sun),
              monsters=[CompRef(m, "monster") for m in monsters], pagesTotal=4)
    roots.append(page_label)
    roots.append(_hiding_place(walker, hide, leave))
    return roots
