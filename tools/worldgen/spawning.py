"""The world's spawn-point registries and scene spawners, and the templates they create."""

import layout
from built import built
from scenedata import Obj, Ref
from shapes import looks, solid_box, trigger_box

PROP_SIZE = (0.6, 0.6, 0.6)


def _registry(obj, type_name, points, **more):
    if built(type_name):
        obj.add(type_name, spawnPoints=[Ref(p) for p in points], **more)
    return obj


def _points(parent, prefix, positions):
    return [parent.child(Obj(f"{prefix}{k}", pos=pos)) for k, pos in enumerate(positions, start=1)]


def registries(spawn_root):
    """spawn_root: the object holding SpawnPoint1..4 (the online player points)."""
    _registry(spawn_root, "SpawnManager", spawn_root.children)
    roots = []
    # Single player starts where the first online point stands (a save moves it later).
    offline = Obj("SpawnGameManager")
    point = offline.child(Obj("OfflineSpawn", pos=layout.SPAWN_POINTS[0]))
    roots.append(_registry(offline, "SpawnGameManager", [point]))
    for k, positions in enumerate(layout.PROP_POINTS, start=1):
        r = Obj(f"SpawnGameManager{k}")
        roots.append(_registry(r, f"SpawnGameManager{k}", _points(r, f"PropPoint{k}_", positions)))
    monster = Obj("SpawnGameManagerMonster")
    first = _points(monster, "MonsterPointA", layout.MONSTER_POINTS[0])
    second = _points(monster, "MonsterPointB", layout.MONSTER_POINTS[1])
    roots.append(_registry(monster, "SpawnGameManagerMonster", first, spawnPoints2=[Ref(p) for p in second]))
    ai = Obj("SpawnAI")
    roots.append(_registry(ai, "SpawnAI", _points(ai, "AIPoint", layout.AI_POINTS)))
    return roots


SPAWNERS = ["SpawnG", "SpawnG2", "SpawnG3", "SpawnG4"]


def prop_name(k):
    return f"SpawnedProp{k}"


def spawners():
    roots = []
    for k, type_name in enumerate(SPAWNERS, start=1):
        s = Obj(type_name)
        s.add("NetworkView", view_id=layout.next_view_id())
        if built(type_name):
            s.add(type_name, AllCharacters=[f"NetTemplates/{prop_name(k)}"])
        roots.append(s)
    return roots


def prop(k):
    """What spawner k creates: a crate. The first shares the single-player point, so it
    carries no solid collider."""
    p = Obj(prop_name(k))
    p.add("NetworkView")
    if k == 1:
        trigger_box(p, PROP_SIZE, center=(0.0, PROP_SIZE[1] / 2, 0.0))
    else:
        solid_box(p, PROP_SIZE, center=(0.0, PROP_SIZE[1] / 2, 0.0))
    return looks(p, "Crate")


def player_manager(characters):
    pm = Obj("PlayerManager")
    pm.add("NetworkView")
    if built("PlayerManager"):
        pm.add("PlayerManager", AllCharacters=[f"NetTemplates/{c}" for c in characters])
    if built("ChangeName"):
        pm.add("ChangeName")
    return pm
