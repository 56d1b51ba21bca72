"""Scene objects as the scene format describes them, and a stable JSON writer for them."""

import difflib
import json
import sys


class Ref:
    """An object reference, written as the object's path once the tree is complete."""

    def __init__(self, obj):
        self.obj = obj


class CompRef:
    """A component reference: the first component of `type` on the object."""

    def __init__(self, obj, type_name):
        self.obj = obj
        self.type = type_name


class SceneRef:
    """From a template: an object of the scene the template is cloned into, by path."""

    def __init__(self, path, type_name=None):
        self.path = path
        self.type = type_name


class Component:
    def __init__(self, type_name, enabled=True, fields=None):
        self.type = type_name
        self.enabled = enabled
        self.fields = dict(fields or {})


class Obj:
    def __init__(self, name, tag=None, layer=None, active=True, pos=None, rot=None, scale=None):
        if not name or "/" in name:
            raise ValueError(f"bad object name {name!r}")
        self.name = name
        self.tag = tag
        self.layer = layer
        self.active = active
        self.pos = pos
        self.rot = rot
        self.scale = scale
        self.components = []
        self.children = []
        self.parent = None

    def add(self, type_name, enabled=True, **fields):
        self.components.append(Component(type_name, enabled, fields))
        return self

    def child(self, obj):
        if any(c.name == obj.name for c in self.children):
            raise ValueError(f"{self.path()}: two children named {obj.name!r}")
        obj.parent = self
        self.children.append(obj)
        return obj

    def has(self, type_name):
        return any(c.type == type_name for c in self.components)

    def path(self):
        return (self.parent.path() if self.parent else "") + "/" + self.name

    def walk(self):
        yield self
        for c in self.children:
            yield from c.walk()


def _value(v):
    if isinstance(v, Ref):
        return v.obj.path()
    if isinstance(v, CompRef):
        return {"object": v.obj.path(), "type": v.type}
    if isinstance(v, SceneRef):
        return {"scene": v.path} if v.type is None else {"scene": v.path, "type": v.type}
    if isinstance(v, (list, tuple)):
        return [_value(x) for x in v]
    if isinstance(v, dict):  # a record
        return {k: _value(x) for k, x in v.items()}
    if isinstance(v, float):
        r = round(v, 4)
        return 0.0 if r == 0 else r
    return v


def _object(o, ids):
    out = {"id": ids[id(o)], "name": o.name}
    if o.tag is not None:
        out["tag"] = o.tag
    if o.layer is not None:
        out["layer"] = o.layer
    if not o.active:
        out["active"] = False
    if o.pos is not None:
        out["position"] = _value(o.pos)
    if o.rot is not None:
        out["rotation"] = _value(o.rot)
    if o.scale is not None:
        out["scale"] = _value(o.scale)
    if o.components:
        comps = []
        for c in o.components:
            d = {"type": c.type}
            if not c.enabled:
                d["enabled"] = False
            if c.fields:
                d["fields"] = {k: _value(v) for k, v in c.fields.items()}
            comps.append(d)
        out["components"] = comps
    if o.children:
        out["children"] = [_object(c, ids) for c in o.children]
    return out


def document(roots):
    """The file's JSON tree; ids are given in depth-first order, so they are stable."""
    names = set()
    for r in roots:
        if r.name in names:
            raise ValueError(f"two roots named {r.name!r}")
        names.add(r.name)
    ids = {}
    for r in roots:
        for o in r.walk():
            ids[id(o)] = len(ids) + 1
    return {"objects": [_object(r, ids) for r in roots]}


def _scalar_list(v):
    return isinstance(v, list) and all(not isinstance(x, (dict, list)) for x in v)


def _flat(v):
    """Short lists of numbers, and lists of those, stay on one line."""
    return _scalar_list(v) or (isinstance(v, list) and v and all(_scalar_list(x) for x in v))


def dumps(tree, indent=0):
    pad = "  " * indent
    inner = "  " * (indent + 1)
    if isinstance(tree, dict):
        if not tree:
            return "{}"
        if not {"objects", "components", "children"} & tree.keys():
            line = json.dumps(tree, ensure_ascii=False, separators=(", ", ": "))
            if len(line) + len(pad) <= 110:
                return line
        items = [f"{inner}{json.dumps(k, ensure_ascii=False)}: {dumps(v, indent + 1)}" for k, v in tree.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(tree, list):
        if _flat(tree):
            return json.dumps(tree, ensure_ascii=False, separators=(", ", ": "))
        if not tree:
            return "[]"
        return "[\n" + ",\n".join(inner + dumps(v, indent + 1) for v in tree) + "\n" + pad + "]"
    return json.dumps(tree, ensure_ascii=False)


def emit(files, root, out, check, tool):
    """Writes generated files under `out`, or with `check` compares them with the tree under
    `root` and prints the first lines of each difference; returns the exit code."""
    if check:
        stale = []
        for rel, text in files.items():
            path = root / rel
            have = path.read_text(encoding="utf-8") if path.exists() else ""
            if have != text:
                stale.append(rel)
                diff = difflib.unified_diff(have.splitlines(), text.splitlines(), rel, rel + " (generated)",
                                            lineterm="", n=1)
                for line in list(diff)[:40]:
                    print(line)
        if stale:
            print(f"out of date: {', '.join(stale)}; run {tool}", file=sys.stderr)
            return 1
        return 0
    for rel, text in files.items():
        path = out / rel
        path.parent.mkdir(parents=True, exist_ok=True)
        path.write_text(text, encoding="utf-8")
        print(f"wrote {path}")
    return 0
