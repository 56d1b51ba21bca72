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
    claim_collider, drop_enables, and the fit table's fit point: fit_site, fit_found_by, fit_text."""
    if _parts is None:
        raise RuntimeError("tables.load() was not called")
    return _parts


def fit_point(field):
    """How the game finds the fit point of the part held in `field`: ("tag" | "name", text)."""
    for r in parts():
        if r["field"] == field:
            return r["fit_found_by"], r["fit_text"]
    raise SystemExit(f"no part \"{field}\" in the part table export")


def fit_tag(field):
    """The tag of the part's fit point; an error when the game finds that point by name."""
    kind, text = fit_point(field)
    if kind != "tag":
        raise SystemExit(f"the fit point of \"{field}\" is found by name, not by tag")
    return text
