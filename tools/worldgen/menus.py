"""The title (build-list index 0) and the main menu (index 4)."""

import players as player_ui
import frontscreens
from built import built
from hud import button, canvas, full_screen, rect
from scenedata import CompRef, Obj, Ref

NEWS_LINK = "https://news.example.invalid/wrenchyard"  # placeholder until the channel exists


def bind(b, target, type_name, method, text):
    btn = next(c for c in b.components if c.type == "Button")
    btn.fields.update(onClickObjects=[Ref(target)], onClickTypes=[type_name], onClickMethods=[method])
    b.children[0].components[-1].fields["text"] = text
    return b


def _wide(name, pos):
    return button(name, (0.5, 0.5), pos, size=(420.0, 120.0))


def _room_manager():
    manager = Obj("RoomManager")
    if built("RoomManager"):
        manager.add("RoomManager")
    return manager


def title():
    ui = canvas("CanvasTitle")
    loader = ui.child(Obj("Title"))
    full_screen(loader)
    loader.add("Animator")
    loader.add("SoundSource")
    logo = ui.child(Obj("Logo"))
    rect(logo, (0.5, 1.0), (0.0, -240.0), (900.0, 300.0))
    logo.add("Image", sprite="logo")
    logo.add("Animator")
    music = Obj("Music")
    music.add("SoundSource", clip="title-theme", loop=True, playOnCreate=True)
    if built("MenuLoader"):
        loader.add("MenuLoader", animtwo=CompRef(logo, "Animator"), din="click",
                   audio1=CompRef(music, "SoundSource"))
        loader.child(bind(_wide("Start", (0.0, 0.0)), loader, "MenuLoader", "OnClickStart", "Start"))
        loader.child(bind(_wide("Exit", (0.0, -300.0)), loader, "MenuLoader", "OnClickExit", "Exit"))
    single = loader.child(_wide("SinglePlayer", (0.0, -150.0)))
    if built("MenuButton"):
        single.add("MenuButton", SceneName="Menu")
        bind(single, single, "MenuButton", "ButtonClick", "Single player")
    frontscreens.language_window(ui)
    frame_rate = Obj("FrameRate")
    if built("FPSUnlock"):
        frame_rate.add("FPSUnlock")
    return [_room_manager(), frame_rate, music, ui]


def main_menu():
    ui = canvas("CanvasMenu")
    ui.add("Animator", boolParameters=["isPlay"])  # launcher2 takes it from the canvas
    menu = Obj("Launcher")
    icon = ui.child(Obj("IconMenu"))
    rect(icon, (0.0, 1.0), (200.0, -120.0), (300.0, 160.0))
    icon.add("Image", sprite="logo")
    buttons = ui.child(Obj("buttMenu"))
    full_screen(buttons)
    cont = buttons.child(_wide("Continue", (0.0, 300.0)))
    new_game = buttons.child(_wide("NewGame", (0.0, 150.0)))
    multiplayer = buttons.child(_wide("Multiplayer", (0.0, 0.0)))
    news = buttons.child(_wide("News", (0.0, -150.0)))
    quit_button = buttons.child(_wide("Quit", (0.0, -300.0)))
    panel = ui.child(Obj("NewGamePanel", active=False))
    full_screen(panel)
    panel.add("Image", color=[0.0, 0.0, 0.0, 0.8])
    yes = panel.child(_wide("Yes", (-240.0, -100.0)))
    no = panel.child(_wide("No", (240.0, -100.0)))
    for o in player_ui.nickname((0.5, 1.0), (0.0, -120.0)):
        ui.child(o)
    screens = frontscreens.settings(ui, buttons, icon)
    if built("launcher2"):
        menu.add("launcher2", canvas=CompRef(ui, "Canvas"), buttonContinue=Ref(cont), newGamePanel=Ref(panel),
                 newsLink=NEWS_LINK)
        for b, method, text in ((cont, "Continue", "Continue"), (new_game, "StartNewGame1", "New game"),
                                (news, "OpenTelegram", "News"), (yes, "StartNewGame2", "Yes"),
                                (no, "StartNewOff", "No")):
            bind(b, menu, "launcher2", method, text)
    if built("MultiplayerMenu"):
        menu.add("MultiplayerMenu")
        bind(multiplayer, menu, "MultiplayerMenu", "Open", "Multiplayer")
    if built("ExitGame"):
        quit_button.add("ExitGame")
        bind(quit_button, quit_button, "ExitGame", "ExitGame1", "Quit")
    frame_rate = Obj("FrameRate")
    if built("fpslock"):
        frame_rate.add("fpslock")
    frontscreens.language_window(ui)  # last, so it draws over the screens
    return [_room_manager(), frame_rate, menu, ui] + screens
