"""The vitals on the character template (bars, death screen, death cameras), the death figure
"player1 2" and the world's death canvas with its two random death triggers."""

import layout
from built import built
from hud import button, canvas, caption, full_screen, rect
from scenedata import CompRef, Obj, Ref, SceneRef
from shapes import looks, trigger_box

HEALTH = "healthPlayer"
FIGURE = "player1 2"          # the death figure's template, resources/player1 2.json
DEATH_CANVAS = "CanvasDie"    # the world's death canvas, shown by the random death triggers
# The death screen draws above every control of the player's canvas and of the game's.
DEATH_SCREEN_ORDER = 50
BAR_SIZE = (300.0, 28.0)
# The two random death triggers stand in the yard's far corners, clear of the ground, so that
# only a walker (or a part carried or thrown there) sets them off: `TRIGGERDIE1` answers any
# collider.
TRIGGER_SIZE = (2.0, 2.0, 2.0)
TRIGGERS = [("TRIGGERDIE1", (-24.0, layout.GROUND + 1.2, 24.0)), ("triggerr1", (24.0, layout.GROUND + 1.2, 24.0))]


def _bar(parent, name, pos, sprite):
    b = parent.child(Obj(name))
    rect(b, (0.0, 1.0), pos, BAR_SIZE)
    b.add("Image", sprite=sprite, fillAmount=1.0)
    return b


def _death_screen(root):
    """The death screen on its own canvas, right after `PCanvas`: the seat code switches off
    the player's first canvas only."""
    screen = canvas("canvasDie", order=DEATH_SCREEN_ORDER)
    screen.active = False
    root.child(screen)
    screen.add("Image", sprite="death_screen")
    revive = screen.child(caption(button("ButtonRevive", (0.5, 0.5), (-150.0, -200.0)), "Revive"))
    leave = screen.child(caption(button("ButtonExit", (0.5, 0.5), (150.0, -200.0)), "To menu"))
    look = screen.child(caption(button("ButtonDieCam", (0.5, 0.5), (0.0, -380.0)), "Look around"))
    return screen, revive, leave, look


def _bind(b, root, type_name, method):
    btn = next(c for c in b.components if c.type == "Button")
    btn.fields.update(onClickObjects=[Ref(root)], onClickTypes=[type_name], onClickMethods=[method])


def wire(root, ui):
    """Adds the vitals to a character template whose `PCanvas` is `ui`; call it right after the
    player's canvas is built, so the death screen is the root's second canvas."""
    panel = ui.child(Obj("GamePanel"))
    full_screen(panel)
    health = _bar(panel, "healthBar", (40.0, -40.0), "bar_health")
    water = _bar(panel, "waterBar", (40.0, -80.0), "bar_water")
    screen, revive, leave, look = _death_screen(root)
    return panel, health, water, screen, revive, leave, look


def finish(root, ui_parts, controller_built):
    panel, health, water, screen, revive, leave, look = ui_parts
    spawn = root.child(Obj("targetSpawn", pos=(0.0, 0.05, 0.6)))
    cam1 = root.child(Obj("DieCam1", active=False, pos=(0.0, 4.0, -3.0), rot=(50.0, 0.0, 0.0)))
    cam1.add("Camera", depth=2)
    cam2 = root.child(Obj("DieCam2", active=False, pos=(0.0, 8.0, 0.0), rot=(90.0, 0.0, 0.0)))
    cam2.add("Camera", depth=2)
    light = root.child(Obj("DieLight", active=False, pos=(0.0, 3.0, 0.0)))
    light.add("Light")
    if not built(HEALTH):
        return
    ccc = {"ccc": CompRef(root, "CustomCharacterController")} if controller_built else {}
    root.add(HEALTH, targetSpawn=Ref(spawn), healthBar=CompRef(health, "Image"), waterBar=CompRef(water, "Image"),
             canvasDie=Ref(screen), gamepanel1=SceneRef("/CanvasGame"), gamepanel2=Ref(panel), cam1=Ref(cam1),
             cam2=Ref(cam2), **ccc)
    _bind(revive, root, HEALTH, "vozrdRekl")
    _bind(leave, root, HEALTH, "vuxod")
    screen.add("diecamon", cam=Ref(cam1), light=Ref(light))
    _bind(look, screen, "diecamon", "camOn")
    if built("DisableDieScripts22"):
        car = {"missionComplite": CompRef(root, "MissionComplite")} if built("MissionComplite") else {}
        screen.add("DisableDieScripts22", **car)  # bound to no button: a revive would leave it off
    for marker in ("canvasdie", "disableDieScripts", "DisableDieScripts3"):
        screen.add(marker)


def figure():
    """The body lying where a player died."""
    root = Obj(FIGURE)  # each clone is named "player1 2(Clone)"
    root.add("NetworkView")
    body = root.child(Obj("Body", pos=(0.0, 0.15, 0.0), rot=(0.0, 0.0, 90.0)))
    trigger_box(body, (0.3, 1.8, 0.45))
    looks(body, "Character")
    return root


def world():
    """The death canvas the random triggers show, and the triggers (layer 2, the ray passes)."""
    die = canvas(DEATH_CANVAS, enabled=False, order=DEATH_SCREEN_ORDER)
    die.add("Image", sprite="death_screen")
    roots = [die]
    for type_name, pos in TRIGGERS:
        t = Obj(type_name, layer="RaySkip", pos=pos)
        trigger_box(t, TRIGGER_SIZE)
        if built(type_name):
            t.add(type_name)
        roots.append(t)
    return roots
