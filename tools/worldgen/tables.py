"""The game's own tables, as the build exports them (tools/worldgen/export_tables.cpp).

The generator never keeps a copy of what the game's tables hold: how a loose part is found
and what its claim and drop do to its collider come from here, so the two cannot drift.
"""

import json
import pathlib

_parts = None


def load(path):
    global _parts
    path = pathlib.Path(path)
    if not path.exists():
        raise SystemExit(f"no table export at {path}: build first (cmake --build build), "
                         "or name the export with --tables")
    try:
        doc = json.loads(path.read_text(encoding="utf-8"))
        _parts = list(doc["parts"])
    except (ValueError, KeyError, TypeError) as e:
        raise SystemExit(f"{path}: not a table export ({e})")


def parts():
    """The part table's rows, in table order: field, found_by ("tag" | "name"), text, claim,
    claim_collider, drop_enables."""
    if _parts is None:
        raise RuntimeError("tables.load() was not called")
    return _parts
