"""The player character templates (the list `AllCharacters`), network-instantiated."""

import layout
from built import built
from scenedata import CompRef, Obj, Ref
from shapes import looks, trigger_box

EYE = 1.6

# The walking body (`player1` to `player8`): name, position, size. Its colliders are
# triggers: rays and line casts hit them, but they never change how the body moves.
BODY = [
    ("player1", (0.0, 1.65, 0.0), (0.25, 0.3, 0.25)),    # head, around the camera
    ("player2", (0.0, 1.2, 0.0), (0.45, 0.6, 0.25)),     # chest
    ("player3", (0.0, 0.85, 0.0), (0.4, 0.2, 0.25)),     # hips
    ("player4", (-0.3, 1.2, 0.0), (0.12, 0.6, 0.12)),    # left arm
    ("player5", (0.3, 1.2, 0.0), (0.12, 0.6, 0.12)),     # right arm
    ("player6", (-0.12, 0.4, 0.0), (0.15, 0.8, 0.15)),   # left leg
    ("player7", (0.12, 0.4, 0.0), (0.15, 0.8, 0.15)),    # right leg
    ("player8", (0.0, 0.05, 0.05), (0.35, 0.1, 0.3)),    # feet
]

# Relative to the camera: the interaction ray starts at the camera and looks ahead; the hand
# anchor sits below, right and ahead of it, so a carried wheel never blocks the ray; the sport
# parts hang from a second anchor on the left.
RAY_ORIGIN = (0.0, 0.0, 0.0)
HAND_ANCHOR = (0.35, -0.5, 0.5)
SECOND_ANCHOR = (-0.35, -0.45, 0.6)

# Every look a player may have; PlayerManager lists them all as `AllCharacters`.
TEMPLATES = ["Character0", "Character1"]
# The body material of each look.
LOOKS = {"Character0": "Character", "Character1": "Character1"}


def build(name):
    root = Obj(name, tag="Player", layer="PlayerRoot")
    root.add("NetworkView", observed=[CompRef(root, "TransformSync")])
    root.add("TransformSync")
    root.add("RigidBody", mass=70.0, constraints=16 | 32 | 64, interpolation=1, collision_detection=1)
    root.add("CapsuleCollider", radius=0.35, height=1.8, center=[0.0, 0.9, 0.0])
    root.add("Animator", controller="Character")

    # The player's own canvas comes first below the root, depth first.
    ui = root.child(Obj("PCanvas"))
    ui.add("Canvas", sortOrder=5)
    voice = ui.child(Obj("voiceButton"))
    voice.add("UiRect", anchorMin=[0.0, 1.0, 0.0], anchorMax=[0.0, 1.0, 0.0], pivot=[0.0, 1.0, 0.0],
              anchoredPosition=[40.0, -300.0, 0.0], sizeDelta=[120.0, 120.0, 0.0])
    voice.add("Image", sprite="microphone")
    voice.add("Button")

    holder = root.child(Obj("player", pos=(0.0, EYE, 0.0)))
    cam = holder.child(Obj("Camera", tag="MainCamera"))
    cam.add("Camera", cullingMask=layout.without(layout.PLAYER_CHAR, layout.DIEPLAYER))
    cam.add("AudioListener")
    ray = cam.child(Obj("rayGame", pos=RAY_ORIGIN))
    hand = cam.child(Obj("headtarget", pos=HAND_ANCHOR))
    second = cam.child(Obj("ZadTrigger3", pos=SECOND_ANCHOR))

    body = root.child(Obj("Body"))
    for part, pos, size in BODY:
        b = body.child(Obj(part, layer="PlayerChar", pos=pos))
        trigger_box(b, size)
        looks(b, LOOKS[name])
    body.child(Obj("ChristmasHead", layer="PlayerChar", active=False, pos=(0.0, 1.8, 0.0)))
    body.child(Obj("playerText", layer="PlayerChar", pos=(0.0, 2.1, 0.0))).add("Label", text="")

    root.child(Obj("head", pos=(0.0, EYE, 0.0)))
    root.child(Obj("AimTarget", pos=(0.0, EYE, 0.7)))
    root.child(Obj("map")).add("MinimapOverlay")
    root.child(Obj("Cammap", pos=(0.0, 40.0, 0.0), rot=(90.0, 0.0, 0.0))).add(
        "Camera", depth=-1, cullingMask=layout.without(layout.DIEPLAYER))

    if built("MissionComplite"):
        root.add("MissionComplite", rayGame=Ref(ray), player=Ref(root), headtarget=Ref(hand),
                 ZadTrigger3=Ref(second))
    return root
