"""Where things are in the world, the layer numbers, and the fixed network view ids."""

# Layers (the build list names them). Loose parts sit on PARTS, which does not collide with
# the player root (3) or a seated or dead player (16), so a carried part never pushes its
# carrier.
DEFAULT = 0
RAY_SKIP = 2          # the interaction ray passes through
PLAYER_ROOT = 3
PARTS = 8
PLAYER_CHAR = 12
PLAYER_CHAR2 = 13
DIEPLAYER = 16

ALL_LAYERS = (1 << 32) - 1


def as_int32(bits):
    bits &= ALL_LAYERS
    return bits - (1 << 32) if bits >= (1 << 31) else bits


def without(*layers):
    bits = ALL_LAYERS
    for l in layers:
        bits &= ~(1 << l)
    return as_int32(bits)


# The yard's ground is 2 units above the world origin: the origin lies inside a closed pit
# under it, where fitted parts are parked out of reach and out of sight.
GROUND = 2.0
PIT_HALF = 4.0        # inner half width of the pit
PIT_FLOOR = -3.0      # top of the pit's floor

YARD_HALF = 30.0      # the fence stands at +/- this

CAR = (6.0, GROUND + 0.02, 8.0)
STAND = (-8.0, GROUND, 6.0)
PUMP = (-16.0, GROUND, 16.0)
SHOP = (42.0, GROUND, 42.0)   # the shop's storage room, outside the yard
SHOP_HALF = 5.0

SPAWN_POINTS = [(-14.0, GROUND + 0.05, -12.0), (-10.0, GROUND + 0.05, -16.0),
                (10.0, GROUND + 0.05, -16.0), (14.0, GROUND + 0.05, -12.0)]

# Fixed network view ids of scene objects. Instantiated objects get actor * 100000 + n, so
# every scene id stays below 100000. 1-99: shared objects; 100-199: loose parts in
# part-table order; later scene objects take ids from 200 on.
VIEW_CAR = 1
VIEW_STEERING_ANIMATION = 2
VIEW_ENGINE_STAND = 3
VIEW_CAR_COLORS = 4
VIEW_FIRST_LOOSE_PART = 101

# The car's two paint materials, shared by the body, the paint screen and the colour stream.
CAR_PAINT = ["CarPaint1", "CarPaint2"]

# Scene views added after the loose parts take the next free id from 200 on, in the order the
# generator asks; every such view takes its id from here.
FIRST_FREE_VIEW = 200
_next_view = [FIRST_FREE_VIEW]


def next_view_id():
    v = _next_view[0]
    _next_view[0] += 1
    return v


def reset_view_ids():
    _next_view[0] = FIRST_FREE_VIEW


# The lobby's launcher sits on a view that no world object uses.
VIEW_LAUNCHER = 90001

# Where the scene spawners' objects and the monsters may appear (the spawners' registries).
PROP_POINTS = [
    [(-20.0, GROUND + 0.05, 20.0), (-22.0, GROUND + 0.05, 14.0)],
    [(20.0, GROUND + 0.05, 20.0), (22.0, GROUND + 0.05, 14.0)],
    [(20.0, GROUND + 0.05, -4.0), (24.0, GROUND + 0.05, -8.0)],
]
# Outside the fence, clear of the shop's storage room.
MONSTER_POINTS = [[(-40.0, GROUND, 40.0), (40.0, GROUND, 25.0)], [(-40.0, GROUND, -40.0), (40.0, GROUND, -40.0)]]
AI_POINTS = [(-36.0, GROUND, 0.0), (36.0, GROUND, 0.0)]
