"""The garage's parts: one object each with a mesh holder, a look and its CarPart."""

from scenedata import Obj, Ref

LEFT = {"FL": True, "FR": False, "RL": True, "RR": False}
LOCATION = {"FL": "FrontLeft", "FR": "FrontRight", "RL": "RearLeft", "RR": "RearRight"}


def box_vertices(size):
    hx, hy, hz = (s / 2 for s in size)
    return [[sx * hx, sy * hy, sz * hz] for sx in (-1, 1) for sy in (-1, 1) for sz in (-1, 1)]


def part(name, group, kind, mass, pos=(0.0, 0.0, 0.0), size=(0.2, 0.2, 0.2), material="Metal", active=True,
         depends=None, all_of=False, **fields):
    """A part posed at `pos` below its placement parent; its default pose is that pose."""
    o = Obj(name, active=active, pos=pos)
    o.add("MeshHolder", vertices=box_vertices(size))
    o.add("Renderer", materialNames=[material])
    kinds = {"BodyPart": "bodyparttype", "EnginePart": "engineparttype", "SuspensionPart": "suspensionparttype"}
    f = {"mass": mass, "havingmass": True, "unMountable": True, "showedname": name, "parttype": group,
         kinds[group]: kind, "DefLocalPos": list(pos)}
    if depends is not None:
        f.update(Dependent=True, DependsOnAll=all_of, DependsOn=[Ref(d) for d in depends])
    f.update(fields)
    o.add("CarPart", **f)
    return o


def body(name, kind, mass, pos, size, car="Sedan", material="CarPaint", **fields):
    return part(name, "BodyPart", kind, mass, pos, size, material, BodyType=car, **fields)


def engine(name, kind, mass, pos=(0.0, 0.0, 0.0), size=(0.2, 0.2, 0.2), key="Sedan", **fields):
    return part(name, "EnginePart", kind, mass, pos, size, EngineType=key, **fields)


def suspension(name, kind, mass, corner, pos=(0.0, 0.0, 0.0), size=(0.15, 0.15, 0.15), material="Metal",
               car="Sedan", **fields):
    return part(name, "SuspensionPart", kind, mass, pos, size, material, SuspensionType=car,
                location=LOCATION[corner], **fields)
