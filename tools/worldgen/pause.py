"""The pause panel on the character templates, and the world's restore of the saved position.

The panel has a canvas of its own below the player's root, after the death screen: while the
player sits in the car the seat code switches off the player's first canvas, and the panel
must still open from there. The HUD objects it hides (`settiggg`, `chat1`, `voiceButton`)
stay on the player's canvas.
"""

import frontscreens
import layout
from built import built
from hud import button, full_screen, rect
from scenedata import CompRef, Obj, Ref, SceneRef

PANEL = "paauseMenu"
# Above the player's controls, below the death screen.
PAUSE_ORDER = 20
JOYSTICK = "/CanvasGame/MoveStick"  # hud.py
# The exit's Portuguese and Ukrainian texts serve both modes.
EXIT_POR = "Sair para o menu"
EXIT_UKR = "Вийти в меню"


def _bind(b, target, method):
    btn = next(c for c in b.components if c.type == "Button")
    btn.fields.update(onClickObjects=[Ref(target)], onClickTypes=[PANEL], onClickMethods=[method])


def _labelled(name, pos, text):
    b = button(name, (0.5, 0.5), pos, size=(420.0, 120.0))
    label = next(c for c in b.children[0].components if c.type == "RichLabel")
    label.fields["text"] = text
    return b


def _exit_button():
    """The exit, labelled by `textlang1` on a plain label."""
    b = Obj("Exit")
    rect(b, (0.5, 0.5), (0.0, -150.0), (420.0, 120.0))
    b.add("Image", sprite="button")
    b.add("Button")
    t = b.child(Obj("Text"))
    full_screen(t)
    t.add("Label", text="", fontSize=55)
    if built("textlang1"):
        t.add("textlang1", textPor=EXIT_POR, textUkr=EXIT_UKR)
    return b


def hud(ui):
    """The HUD objects the panel hides, on the player's canvas `ui`; returns them by field."""
    settings = ui.child(Obj("settiggg"))
    rect(settings, (0.0, 1.0), (160.0, -130.0), (100.0, 100.0))
    settings.add("Image", sprite="settings")
    chat = ui.child(button("chat1", (0.0, 1.0), (40.0, -440.0), sprite="chat", label=False, size=(120.0, 120.0)))
    return {"settiggg": settings, "chatButton": chat}


def wire(root, ui_objects, voice, minimap):
    """The pause canvas below `root`; call it after the death screen is built."""
    canvas = Obj("PauseCanvas")
    canvas.add("Canvas", sortOrder=PAUSE_ORDER)
    full_screen(canvas)
    root.child(canvas)
    pause = canvas.child(button("PauseButton", (0.0, 1.0), (40.0, -130.0), sprite="pause", label=False,
                                size=(100.0, 100.0)))
    pp = canvas.child(Obj("pp", active=False))
    full_screen(pp)
    pp.add("Image", color=[0.0, 0.0, 0.0, 0.6])
    menu = pp.child(Obj("menu"))
    full_screen(menu)
    resume = menu.child(_labelled("Continue", (0.0, 150.0), "Продолжить"))
    settings = menu.child(_labelled("Settings", (0.0, 0.0), "Настройки"))
    leave = menu.child(_exit_button())
    page = pp.child(Obj("settings123", active=False))
    full_screen(page)
    back = page.child(_labelled("Back", (0.0, -400.0), "Назад"))
    frontscreens.pause_settings(page)
    saving = canvas.child(Obj("savingPanel", active=False))
    full_screen(saving)
    saving.add("Image", sprite="saving")
    if not built(PANEL):
        return
    partners = {}
    if built("MissionComplite"):
        partners["MC"] = CompRef(root, "MissionComplite")
    if built("healthPlayer"):
        partners["healts"] = CompRef(root, "healthPlayer")
    canvas.add(PANEL, pp=Ref(pp), menu=Ref(menu), settings123=Ref(page), joystick=SceneRef(JOYSTICK),
               settiggg=Ref(ui_objects["settiggg"]), chatButton=Ref(ui_objects["chatButton"]), voiceButton=Ref(voice),
               map=Ref(minimap), savingPanel=Ref(saving), **partners)
    for b, method in ((pause, "PauseOn"), (resume, "_continue"), (settings, "_settings"), (leave, "ExitToMenu"),
                      (back, "_settingsnazad")):
        _bind(b, canvas, method)
    if built("SaveManager"):
        root.add("SaveManager", **({"MC": partners["MC"]} if "MC" in partners else {}))


def world(roots):
    """The restore of the saved position onto the single-player point, on a scene view."""
    point = next(o for r in roots for o in r.walk() if o.name == "OfflineSpawn")
    restore = Obj("PositionSpawn")
    restore.add("NetworkView", view_id=layout.next_view_id())
    if built("PositionSpawn"):
        restore.add("PositionSpawn", spawnPoint=Ref(point))
    return [restore]
