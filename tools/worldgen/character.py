"""The player character templates (the list `AllCharacters`), network-instantiated."""

import frontscreens
import held
import layout
import pause
import vitals
from built import built
from scenedata import CompRef, Obj, Ref, SceneRef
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
TEMPLATES = ["Character0", "Character1", "Character2"]
# The body material of each look.
LOOKS = {"Character0": "Character", "Character1": "Character1", "Character2": "Character2"}


# The controller asset's parameters: the walking floats, the look turn and the jump trigger.
ANIMATOR_FLOATS = ["x", "y", "magnitude", "Blend", "MouseX"]
ANIMATOR_TRIGGERS = ["Jump"]
STEP_CLIPS = ["step1", "step2", "step3", "step4"]
BODY_MASS = 70.0
# The jump's impulse: 3.5 units a second of lift for a body of BODY_MASS.
JUMP_IMPULSE = 3.5 * BODY_MASS
CAMERA_RIG = "/CamRig"   # the world's look rig (world.py), which the player's camera follows
CONTROLLER = "CustomCharacterController"


def build(name):
    root = Obj(name, tag="Player", layer="PlayerRoot")
    observed = [CompRef(root, "TransformSync")]
    if built(CONTROLLER):
        observed.append(CompRef(root, CONTROLLER))
    root.add("NetworkView", observed=observed)
    root.add("TransformSync")
    root.add("RigidBody", mass=BODY_MASS, constraints=16 | 32 | 64, interpolation=1, collision_detection=1)
    root.add("CapsuleCollider", radius=0.35, height=1.8, center=[0.0, 0.9, 0.0])
    root.add("Animator", controller="Character", floatParameters=ANIMATOR_FLOATS,
             triggerParameters=ANIMATOR_TRIGGERS)
    root.add("SoundSource")
    root.add("RigBuilder")

    # The player's own canvas comes first below the root, depth first.
    ui = root.child(Obj("PCanvas"))
    ui.add("Canvas", sortOrder=5)
    voice = ui.child(Obj("voiceButton"))
    voice.add("UiRect", anchorMin=[0.0, 1.0, 0.0], anchorMax=[0.0, 1.0, 0.0], pivot=[0.0, 1.0, 0.0],
              anchoredPosition=[40.0, -300.0, 0.0], sizeDelta=[120.0, 120.0, 0.0])
    voice.add("Image", sprite="microphone")
    voice.add("Button")
    recorder = voice.child(Obj("Recorder"))
    if built("VoiceTransmitter"):
        recorder.add("VoiceTransmitter")
    if built("voiceChat"):
        voice.add("voiceChat", Recorder=CompRef(recorder, "VoiceTransmitter"), butt=CompRef(voice, "Image"),
                  view=CompRef(root, "NetworkView"))
        next(c for c in voice.components if c.type == "Button").fields.update(
            onClickObjects=[Ref(voice)], onClickTypes=["voiceChat"], onClickMethods=["_Call"])
    jump = ui.child(Obj("JumpButton"))
    jump.add("UiRect", anchorMin=[1.0, 0.0, 0.0], anchorMax=[1.0, 0.0, 0.0], pivot=[1.0, 0.0, 0.0],
             anchoredPosition=[-40.0, 40.0, 0.0], sizeDelta=[140.0, 140.0, 0.0])
    jump.add("Image", sprite="jump")
    jump.add("Button")
    death = vitals.wire(root, ui)
    pause_hud = pause.hud(ui)

    holder = root.child(Obj("player", pos=(0.0, EYE, 0.0)))
    cam = holder.child(Obj("Camera", tag="MainCamera"))
    cam.add("Camera", cullingMask=layout.without(layout.PLAYER_CHAR, layout.DIEPLAYER))
    cam.add("AudioListener")
    cam.add("CameraBrain", rig=SceneRef(CAMERA_RIG, "CameraRig"))
    ray = cam.child(Obj("rayGame", pos=RAY_ORIGIN))
    hand = cam.child(Obj("headtarget", pos=HAND_ANCHOR))
    second = cam.child(Obj("ZadTrigger3", pos=SECOND_ANCHOR))
    held.wire(root, cam, name)

    body = root.child(Obj("Body"))
    parts = {}
    for part, pos, size in BODY:
        b = body.child(Obj(part, layer="PlayerChar", pos=pos))
        trigger_box(b, size)
        looks(b, LOOKS[name])
        parts[part] = b
    right_hand = parts["player5"].child(Obj("rightHand", pos=(0.0, -0.3, 0.1)))
    christmas = body.child(Obj("ChristmasHead", layer="PlayerChar", active=False, pos=(0.0, 1.8, 0.0)))
    text = body.child(Obj("playerText", layer="PlayerChar", pos=(0.0, 2.1, 0.0)))
    text.add("RichLabel", text="")
    if built("UserName"):
        text.add("UserName", playerPV=CompRef(root, "NetworkView"), text=CompRef(text, "RichLabel"))

    # The left arm reaches for the right hand.
    ik = root.child(Obj("HandRig"))
    ik.add("IkRig")
    ik.add("TwoBoneIkConstraint", root=Ref(parts["player4"]), tip=Ref(parts["player4"]))

    head = root.child(Obj("head", pos=(0.0, EYE, 0.0)))
    aim = root.child(Obj("AimTarget", pos=(0.0, EYE, 0.7)))
    # What the world's look rig follows on the owner's client (findcamrig).
    root.child(Obj("CameraTarget", tag="CameraTarget", pos=(0.0, EYE, 0.0)))
    minimap = root.child(Obj("map"))
    minimap.add("MinimapOverlay")
    cammap = root.child(Obj("Cammap", pos=(0.0, 40.0, 0.0), rot=(90.0, 0.0, 0.0)))
    cammap.add("Camera", depth=-1, cullingMask=layout.without(layout.DIEPLAYER))
    frontscreens.player_effects(cam, minimap, death[0])

    if built("MissionComplite"):
        root.add("MissionComplite", rayGame=Ref(ray), player=Ref(root), headtarget=Ref(hand),
                 ZadTrigger3=Ref(second))
    if built(CONTROLLER):
        walking_body = {p: Ref(parts[p]) for p in parts}
        root.add(CONTROLLER, jumpForce=JUMP_IMPULSE, PCanvas=Ref(ui), map=Ref(minimap), Cammap=Ref(cammap),
                 anim=CompRef(root, "Animator"), rig=CompRef(root, "RigidBody"), mainCamera=Ref(cam),
                 myAL=CompRef(cam, "AudioListener"), AimTarget=Ref(aim), head=Ref(head), player=Ref(holder),
                 ChristmasHead=Ref(christmas), playerText=Ref(text), voiceButton=Ref(voice), **walking_body)
        button = next(c for c in jump.components if c.type == "Button")
        button.fields.update(onClickObjects=[Ref(root)], onClickTypes=[CONTROLLER], onClickMethods=["Jump"])
    vitals.finish(root, death, built(CONTROLLER))
    if built("diepanel"):
        panel = {"MyPlayer": CompRef(root, CONTROLLER)} if built(CONTROLLER) else {}
        root.add("diepanel", player=Ref(root), **panel)
    if built("TurnController"):
        root.add("TurnController", _animator=CompRef(root, "Animator"))
    if built("stepsound"):
        root.add("stepsound", clips=STEP_CLIPS, audioSource=CompRef(root, "SoundSource"))
    if built("rigsearch"):
        ik.add("rigsearch", leftHandIk=CompRef(ik, "TwoBoneIkConstraint"), rigBuilder=CompRef(root, "RigBuilder"))
    pause.wire(root, pause_hud, voice, minimap)
    _chat_buttons(root, ui, pause_hud["chatButton"], voice, minimap)
    return root


def _chat_buttons(root, ui, chat1, voice, minimap):
    """The room chat's open (`chat1`) and close (`chat2`) buttons, with the panel switch."""
    chat2 = ui.child(Obj("chat2", active=False))
    chat2.add("UiRect", anchorMin=[0.0, 1.0, 0.0], anchorMax=[0.0, 1.0, 0.0], pivot=[0.0, 1.0, 0.0],
              anchoredPosition=[40.0, -440.0, 0.0], sizeDelta=[120.0, 120.0, 0.0])
    chat2.add("Image", sprite="chat-close")
    chat2.add("Button")
    if not built("ChatPanel"):
        return
    pause_button = next(o for o in root.walk() if o.name == "PauseButton")
    panel = ui.child(Obj("ChatSwitch"))
    panel.add("ChatPanel", ChatsPanel=SceneRef("/ChatCanvas/ChatsPanel"), buttonPause=Ref(pause_button),
              chat1=Ref(chat1), chat2=Ref(chat2), voiceButton=Ref(voice), map=Ref(minimap))
    for b, method in ((chat1, "chatOn"), (chat2, "chatOff")):
        next(c for c in b.components if c.type == "Button").fields.update(
            onClickObjects=[Ref(panel)], onClickTypes=["ChatPanel"], onClickMethods=[method])
