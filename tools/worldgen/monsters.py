"""The world's safe zones, its navigation settings and its behaviourless monster markers, and the
monster template the zones create (resources/Zombie.json)."""

import layout
from built import built
from scenedata import CompRef, Obj
from shapes import looks, trigger_box

ZOMBIE = "Zombie"          # the template's resource name, and the tag the zones clear
ZONE_SIZE = (4.0, 3.0, 4.0)
# Two zones inside the fence, clear of the spawn points, the car, the stand and the pump.
ZONES = [("SafeZone1", "aitrigger1", (-24.0, layout.GROUND + 1.5, 4.0)),
         ("SafeZone2", "aitrigger2", (24.0, layout.GROUND + 1.5, 4.0))]
# Monsters walk on the static world; players, dead players and loose parts move and stay out.
# A 0.5 cell keeps the 200 x 200 ground's build quick enough for every world load.
NAV_SETTINGS = {"cell_size": 0.5, "cell_height": 0.25,
                "layers": layout.without(layout.RAY_SKIP, layout.PLAYER_ROOT, layout.PARTS, layout.PLAYER_CHAR,
                                         layout.PLAYER_CHAR2, layout.DIEPLAYER)}
ANIMATION_FLOATS = ["Speed", "AngularSpeed", "Direction"]
ANIMATION_BOOLS = ["Turn Left", "Turn Right"]


def _if_built(obj, type_name, **fields):
    if built(type_name):
        obj.add(type_name, **fields)
    return obj


def nav_settings(name="NavSettings", **fields):
    return Obj(name).add("NavSettings", **{**NAV_SETTINGS, **fields})


def world():
    roots = [nav_settings()]
    for name, type_name, pos in ZONES:
        z = Obj(name, layer="RaySkip", pos=pos)
        trigger_box(z, ZONE_SIZE)
        z.add("NetworkView", view_id=layout.next_view_id())
        roots.append(_if_built(z, type_name, AllCharacters=[ZOMBIE], i=0))
    managers = Obj("MonsterManager")
    _if_built(managers, "MonsterManager")
    _if_built(managers, "spawnMonsterM")
    roots.append(managers)
    return roots


def zombie():
    root = Obj(ZOMBIE, tag=ZOMBIE)
    observed = [CompRef(root, "TransformSync")]
    if built("weepersyncanimation"):
        observed.append(CompRef(root, "weepersyncanimation"))
    root.add("NetworkView", observed=observed)
    root.add("TransformSync")
    _if_built(root, "weepersyncanimation")
    root.add("NavAgent", speed=2.0, turnSpeed=240.0, stoppingDistance=1.0)
    root.add("MonsterAi")
    root.add("Animator", controller="Zombie", floatParameters=ANIMATION_FLOATS, boolParameters=ANIMATION_BOOLS)
    body = root.child(Obj("Body", pos=(0.0, 0.9, 0.0)))
    looks(body, "Zombie")
    return root
