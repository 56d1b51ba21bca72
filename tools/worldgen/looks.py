"""What every drawn object looks like in a window: a primitive of its own size and a colour.

One pass over the finished tree: each Renderer that names no mesh gets one. Its size comes
from the table below, else from the object's own solid or trigger box, else from its convex
mesh's bounds; its colour from its material, loose parts each in a colour of their family, so
the yard, the car and every part can be told apart at a glance. Colliders themselves are not
drawn.
"""

import re
import zlib

MATERIAL_COLOURS = {
    "Ground": [0.36, 0.46, 0.26, 1.0],
    "Concrete": [0.62, 0.62, 0.60, 1.0],
    "Fence": [0.47, 0.32, 0.18, 1.0],
    "CarPaint1": [0.72, 0.12, 0.10, 1.0],
    "CarPaint2": [0.72, 0.12, 0.10, 1.0],
    "Tyre": [0.10, 0.10, 0.11, 1.0],
    "Metal": [0.56, 0.59, 0.63, 1.0],
    "Ghost": [0.55, 0.85, 1.00, 0.30],
    "Character": [0.22, 0.40, 0.80, 1.0],
    "Character1": [0.80, 0.45, 0.20, 1.0],
    "Pump": [0.92, 0.76, 0.10, 1.0],
    "Sign": [0.95, 0.95, 0.90, 1.0],
    "Picture": [0.90, 0.84, 0.60, 1.0],
    "Turntable": [0.34, 0.34, 0.40, 1.0],
}

# Loose parts: one colour per family, picked by the family's name.
PART_PALETTE = [
    [0.90, 0.35, 0.20, 1.0], [0.20, 0.65, 0.90, 1.0], [0.95, 0.80, 0.20, 1.0], [0.55, 0.30, 0.75, 1.0],
    [0.25, 0.75, 0.40, 1.0], [0.90, 0.50, 0.70, 1.0], [0.55, 0.40, 0.25, 1.0], [0.95, 0.60, 0.15, 1.0],
    [0.30, 0.85, 0.80, 1.0], [0.80, 0.80, 0.80, 1.0], [0.60, 0.75, 0.20, 1.0], [0.35, 0.45, 0.60, 1.0],
]

# By object name: primitive, and a size where the object has no box of its own to take it from.
SHAPES = [
    (r"^(LooseWheel|WheelNew\d(FL|FR|RL|RR)$)", "cylinder", None),
    (r"^(barrel|LooseBenz)$", "cylinder", None),
    (r"^player\d+$", "capsule", None),
    (r"^Turntable$", "cylinder", [4.0, 0.1, 4.0]),
    (r"^Sign$", "box", [1.6, 0.8, 0.08]),
    (r"^Picture$", "box", [2.0, 1.2, 0.05]),
]
NOT_DRAWN = {"BundleLoading"}
DEFAULT_SIZE = [0.35, 0.35, 0.35]


def family(name):
    key = re.sub(r"^(Loose|fake|Fake)", "", name)
    key = re.sub(r"(Orig|Fake|F|\d+|FL|FR|RL|RR)+$", "", key)
    return key.lower() or name.lower()


def colour(obj, material):
    if material == "Part":
        return PART_PALETTE[zlib.crc32(family(obj.name).encode()) % len(PART_PALETTE)]
    return MATERIAL_COLOURS.get(material, [0.8, 0.8, 0.8, 1.0])


def own_box(obj):
    """Size and centre of the object's box, from its box collider or its convex mesh."""
    for c in obj.components:
        if c.type == "BoxCollider" and "size" in c.fields:
            return list(c.fields["size"]), c.fields.get("center")
    for c in obj.components:
        if c.type in ("MeshCollider", "MeshHolder") and c.fields.get("vertices"):
            vs = c.fields["vertices"]
            lo = [min(v[i] for v in vs) for i in range(3)]
            hi = [max(v[i] for v in vs) for i in range(3)]
            return [hi[i] - lo[i] for i in range(3)], [(hi[i] + lo[i]) / 2 for i in range(3)]
    return None, None


def dress(roots):
    for root in roots:
        for obj in root.walk():
            for c in obj.components:
                if c.type != "Renderer" or "mesh" in c.fields or obj.name in NOT_DRAWN:
                    continue
                shape, size = "box", None
                for pattern, prim, fixed in SHAPES:
                    if re.search(pattern, obj.name):
                        shape, size = prim, fixed
                        break
                centre = None
                if size is None:
                    size, centre = own_box(obj)
                c.fields["mesh"] = shape
                c.fields["meshSize"] = list(size or DEFAULT_SIZE)
                if centre is not None and any(abs(x) > 1e-6 for x in centre):
                    c.fields["meshOffset"] = list(centre)
                materials = c.fields.get("materialNames") or [""]
                c.fields["meshColor"] = colour(obj, materials[0])
    return roots
