#!/usr/bin/env python3
"""Generates the default world (scenes/world.json), the lobby (scenes/lobby.json), the title
(scenes/title.json), the main menu (scenes/menu.json), the page hunt (scenes/page-hunt.json), the player
character templates and spawners (resources/NetTemplates/) and the lobby rows (resources/Lobby/).

    worldgen.py            write the files into the source tree
    worldgen.py --out DIR  write them under DIR instead
    worldgen.py --check    exit 1 when the files in the tree differ from what this writes

The game's part table is read from the export the build writes (--tables; by default the one
in build/, the README's build tree), so build before running it.
"""

import argparse
import pathlib
import sys

sys.dont_write_bytecode = True  # run from the source tree; leave nothing behind in it

import ambient
import captions
import car
import character
import frontscreens
import economy
import held
import hud
import players
import layout
import looks
import lobby
import menus
import monsters
import parts
import pagehunt
import pause
import save
import spawning
import stand
import tables
import vitals
import yard
from scenedata import document as _document, dumps, emit

ROOT = pathlib.Path(__file__).resolve().parents[2]


def document(roots):
    """Every generated tree's captions carry their localised labels."""
    return _document(captions.localise(roots))


def world():
    loose, by_field = parts.build()
    the_car, car_fields = car.build()
    the_stand, stand_fields = stand.build(by_field["engine"])
    car.wire(the_car, car_fields, by_field, stand_fields, the_stand)
    stand.wire(the_stand, stand_fields, the_car)
    save.mark(the_car, the_stand, by_field)
    # The car comes early: its steering animation object must be found before anything else
    # that carries the tag "CanLight".
    layout.reset_view_ids()
    spawn_root = yard.spawn_points()
    roots = [yard.settings(), ambient.sky(yard.sun()), yard.ground(), yard.pit(), yard.yard(), spawn_root]
    roots += spawning.registries(spawn_root)
    roots += [the_car, the_stand]
    roots += yard.look_rig()
    interface = hud.build(the_car)
    roots += interface
    roots += loose
    roots += [yard.shop_storage(), yard.fuel_pump()]
    roots += spawning.spawners()
    roots += [save.manager()]
    roots += economy.build(the_car, by_field, interface[0])
    roots += ambient.build()
    roots += vitals.world()
    roots += pause.world(roots)
    roots += frontscreens.world_effects()
    roots += monsters.world()
    roots += held.world()
    roots += players.world(the_car, interface[0])
    return document(looks.dress(roots))


def outputs():
    files = {"scenes/world.json": world(), "scenes/lobby.json": document(lobby.build()),
             "scenes/title.json": document(menus.title()), "scenes/menu.json": document(menus.main_menu()),
             "scenes/page-hunt.json": document(pagehunt.build())}
    for name in character.TEMPLATES:
        files[f"resources/NetTemplates/{name}.json"] = document(looks.dress([character.build(name)]))
    files[f"resources/{vitals.FIGURE}.json"] = document(looks.dress([vitals.figure()]))
    files[f"resources/{monsters.ZOMBIE}.json"] = document(looks.dress([monsters.zombie()]))
    files["resources/NetTemplates/PlayerManager.json"] = document([spawning.player_manager(character.TEMPLATES)])
    for k in range(1, len(spawning.SPAWNERS) + 1):
        files[f"resources/NetTemplates/{spawning.prop_name(k)}.json"] = document([spawning.prop(k)])
    files["resources/Lobby/PlayerListItem.json"] = document([lobby.player_row()])
    files["resources/Lobby/RoomListItem.json"] = document([lobby.room_row()])
    return {path: dumps(tree) + "\n" for path, tree in files.items()}


def main(argv):
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--out", type=pathlib.Path, default=ROOT)
    ap.add_argument("--check", action="store_true")
    ap.add_argument("--tables", type=pathlib.Path, default=ROOT / "build/generated/worldgen/tables.json",
                    help="the part table export the build writes")
    args = ap.parse_args(argv)
    tables.load(args.tables)
    return emit(outputs(), ROOT, args.out, args.check, "tools/worldgen/worldgen.py")


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
