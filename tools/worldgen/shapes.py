"""Small builders for the components most objects carry."""

from scenedata import Obj


def box_vertices(size, center=(0.0, 0.0, 0.0)):
    hx, hy, hz = (s / 2 for s in size)
    cx, cy, cz = center
    return [[cx + sx * hx, cy + sy * hy, cz + sz * hz] for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]


def solid_box(obj, size, center=None, enabled=True):
    fields = {"size": list(size)}
    if center is not None:
        fields["center"] = list(center)
    return obj.add("BoxCollider", enabled, **fields)


def trigger_box(obj, size, center=None, enabled=True):
    fields = {"is_trigger": True, "size": list(size)}
    if center is not None:
        fields["center"] = list(center)
    return obj.add("BoxCollider", enabled, **fields)


def mesh(obj, size, enabled=True):
    return obj.add("MeshCollider", enabled, vertices=box_vertices(size), convex=True)


def looks(obj, *materials, shared=False):
    fields = {"materialNames": list(materials)}
    if shared:
        fields["useSharedMaterials"] = True
    return obj.add("Renderer", **fields)


def wall(name, center, size, material="Concrete", layer=None):
    """A static block: a solid box with nothing but a look."""
    o = Obj(name, pos=center, layer=layer)
    solid_box(o, size)
    return looks(o, material)


def resting(base, size, lift=0.01):
    """Position that puts an object of this size on a surface at base's height."""
    x, y, z = base
    return (x, y + size[1] / 2 + lift, z)
