"""The lobby scene (build-list index 1) and its two row templates (resources/Lobby/)."""

import layout
import players as player_ui
from built import built
from hud import button, canvas, full_screen, rect
from scenedata import CompRef, Obj, Ref

PANELS = ["loading", "findroom", "create room", "findsroom", "room", "error", "exit"]
REGIONS = ["Europe", "Russia", "USA", "ASIA"]


def _bind(b, target, type_name, method, text=None):
    btn = next(c for c in b.components if c.type == "Button")
    btn.fields.update(onClickObjects=[Ref(target)], onClickTypes=[type_name], onClickMethods=[method])
    if text is not None:
        b.children[0].components[-1].fields["text"] = text
    return b


def _label(name, pos, size=(800.0, 80.0), rich=False):
    t = Obj(name)
    rect(t, (0.5, 0.5), pos, size)
    t.add("RichLabel" if rich else "Label", text="")
    return t


def _panel(name, open_at_start):
    p = Obj(name.title().replace(" ", "") + "Panel", active=open_at_start)
    full_screen(p)
    if built("Menu"):
        p.add("Menu", menuName=name, open=open_at_start)
    return p


def build():
    manager = Obj("RoomManager")
    if built("RoomManager"):
        manager.add("RoomManager")
    launcher = Obj("Launcher")
    launcher.add("NetworkView", view_id=layout.VIEW_LAUNCHER)

    ui = canvas("CanvasLobby")
    panels = {name: ui.child(_panel(name, name == "loading")) for name in PANELS}
    panels["loading"].child(_label("LoadingText", (0.0, 0.0))).components[-1].fields["text"] = "Loading..."

    find = panels["findroom"]
    rows = find.child(Obj("RoomList"))
    rect(rows, (0.5, 0.5), (0.0, 200.0), (800.0, 500.0))
    for k, (name, method, text) in enumerate((("Create", "CreateRoom", "Create"),
                                              ("CreatePrivate", "CreateRoomClose", "Create private"),
                                              ("PlayWithFriends", "GameWithFr", "Play with friends"),
                                              ("QuickPlay", "JoinRandomRoomS", "Quick play"))):
        find.child(_bind(button(name, (0.5, 0.0), (-480.0 + 320.0 * k, 200.0), size=(300.0, 120.0)),
                         launcher, "Launcher", method, text))
    regions = find.child(Obj("Regions"))
    if built("setregion"):
        regions.add("setregion")
    for k, name in enumerate(REGIONS):
        regions.child(_bind(button(name, (0.0, 1.0), (120.0 + 200.0 * k, -80.0), size=(180.0, 80.0)),
                            regions, "setregion", name, name))

    # Outside the panels, so they start with the scene: the nickname first, as the global chat
    # logs in with it at its own first tick.
    for o in player_ui.nickname((0.0, 1.0), (320.0, -60.0)):
        ui.child(o)
    ui.child(player_ui.global_chat())
    ui.child(player_ui.ping_label((1.0, 1.0), (-120.0, -50.0)))

    if built("MultiplayerMenu"):
        back = Obj("MultiplayerMenu")
        back.add("MultiplayerMenu")
        find.child(_bind(button("BackToMenu", (0.0, 0.0), (200.0, 200.0), size=(300.0, 120.0)), back,
                         "MultiplayerMenu", "DisconnectPlayer", "Back"))
        find.child(back)

    create = panels["create room"]
    field = create.child(Obj("RoomIdField"))
    rect(field, (0.5, 0.5), (0.0, 100.0), (600.0, 100.0))
    field.add("Image", sprite="field")
    field.add("RichInputField")
    create.child(_bind(button("Join", (0.5, 0.5), (0.0, -100.0), size=(300.0, 120.0)), launcher, "Launcher",
                       "GameWithFrSearch", "Join"))

    panels["findsroom"].child(_bind(button("Cancel", (0.5, 0.5), (0.0, -100.0), size=(300.0, 120.0)), launcher,
                                    "Launcher", "CancelSearch", "Cancel"))

    room = panels["room"]
    name = room.child(_label("RoomName", (0.0, 400.0)))
    count = room.child(_label("PlayersCount", (0.0, 320.0)))
    players = room.child(Obj("PlayerList"))
    rect(players, (0.5, 0.5), (0.0, 0.0), (800.0, 500.0))
    start = room.child(_bind(button("StartGame", (1.0, 0.0), (-200.0, 200.0), size=(300.0, 120.0)), launcher,
                             "Launcher", "StartGame", "Start"))
    start.active = False
    room.child(_bind(button("Leave", (0.0, 0.0), (200.0, 200.0), size=(300.0, 120.0)), launcher, "Launcher",
                     "LeaveRoom", "Leave"))

    error = panels["error"]
    line1 = error.child(_label("ErrorText", (0.0, 60.0)))
    line2 = error.child(_label("ErrorText2", (0.0, -40.0)))
    back = error.child(button("Back", (0.5, 0.0), (0.0, 200.0), size=(300.0, 120.0)))
    if built("MenuManager"):
        next(c for c in back.components if c.type == "Button").fields.update(onClickObjects=[Ref(ui)], onClickTypes=["MenuManager"],
                                          onClickMethods=["OpenMenu"], onClickStrings=["findroom"])
        back.children[0].components[-1].fields["text"] = "Back"
        ui.add("MenuManager", menus=[CompRef(p, "Menu") for p in panels.values()])

    if built("Launcher"):
        launcher.add("Launcher", roomNameInputField=CompRef(field, "RichInputField"),
                     errorText=CompRef(line1, "Label"), errorText2=CompRef(line2, "Label"),
                     roomNameText=CompRef(name, "Label"), Players=CompRef(count, "Label"),
                     roomListContent=Ref(rows), roomListItemTemplate="Lobby/RoomListItem",
                     playerListContent=Ref(players), PlayerListItemTemplate="Lobby/PlayerListItem",
                     startGameButton=Ref(start))
    return [manager, launcher, ui]


def player_row():
    row = Obj("PlayerListItem")
    rect(row, (0.5, 1.0), (0.0, -60.0), (760.0, 80.0))
    text = row.child(Obj("Text"))
    full_screen(text)
    text.add("RichLabel", text="", fontSize=32.0)
    if built("PlayerListItem"):
        row.add("PlayerListItem", text=CompRef(text, "RichLabel"))
    return row


def room_row():
    row = button("RoomListItem", (0.5, 1.0), (0.0, -60.0), size=(760.0, 80.0), label=False)
    text = row.child(Obj("Text"))
    full_screen(text)
    text.add("Label", text="")
    if built("RoomListItem"):
        row.add("RoomListItem", text=CompRef(text, "Label"))
        _bind(row, row, "RoomListItem", "OnClick")
    return row
