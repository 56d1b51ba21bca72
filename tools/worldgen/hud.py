"""The interface of one client: game canvas, car and passenger canvases, the vehicle camera,
the paint screen and the object that streams the paint colours."""

import layout
from built import DRIVING_CONTROLS, PEDAL_BUTTON, VEHICLE_CAMERA, built
from scenedata import CompRef, Obj, Ref, SceneRef


# Degrees per second at full look input while no "Sens" is stored. The panel's input is the
# drag x frame time x 20 and the rig turns input x speed x frame time, so a drag of D pixels
# turns D x 20 x speed / 3600 degrees at 60 frames a second: a full-width drag (1920) about
# half a turn.
LOOK_SENSITIVITY = 17.0
STEERING_ANIMATION = "/PVCAR/Steering/SteeringAnimation"  # car.py


def rect(obj, anchor, pos, size):
    a = [anchor[0], anchor[1], 0.0]
    return obj.add("UiRect", anchorMin=a, anchorMax=a, pivot=a, anchoredPosition=[pos[0], pos[1], 0.0],
                   sizeDelta=[size[0], size[1], 0.0])


def full_screen(obj):
    return obj.add("UiRect", anchorMin=[0.0, 0.0, 0.0], anchorMax=[1.0, 1.0, 0.0], sizeDelta=[0.0, 0.0, 0.0])


def canvas(name, tag=None, enabled=True, order=0):
    c = Obj(name, tag=tag)
    c.add("Canvas", enabled, sortOrder=order)
    return full_screen(c)


def button(name, anchor, pos, tag=None, image_on=True, sprite="button", label=True, size=(160.0, 160.0)):
    """A button whose image is its hit target, with its text label as the first child."""
    b = Obj(name, tag=tag)
    rect(b, anchor, pos, size)
    b.add("Image", image_on, sprite=sprite)
    b.add("Button")
    if label:
        t = b.child(Obj("Text"))
        full_screen(t)
        t.add("RichLabel", text="", fontSize=28.0)
    return b


def caption(b, text):
    """Sets the fixed caption of a button made by `button`."""
    b.children[0].components[-1].fields["text"] = text
    return b


def hold_button(name, anchor, pos, sprite):
    b = Obj(name)
    rect(b, anchor, pos, (150.0, 150.0))
    return b.add("Image", sprite=sprite)


def build(the_car):
    game = canvas("CanvasGame", tag="CanvasGame")
    # The look panel first, so the buttons draw over it.
    look = game.child(Obj("PausePanel1", tag="PausePanel1"))
    rect(look, (1.0, 0.0), (0.0, 0.0), (960.0, 1080.0))
    look.add("Image", color=[1.0, 1.0, 1.0, 0.0])
    if built("CameraControllerPanel"):
        look.add("CameraControllerPanel", isMobile=True, sensitivity=LOOK_SENSITIVITY)
    stick = game.child(Obj("MoveStick", tag="MoveStick"))
    rect(stick, (0.0, 0.0), (260.0, 260.0), (360.0, 360.0))
    stick.add("Image", sprite="joystick")
    stick.add("Joystick")
    game.child(button("butt4", (1.0, 0.0), (-200.0, 320.0), tag="butt4", image_on=False))
    game.child(button("butt10", (1.0, 0.0), (-400.0, 320.0), tag="butt10", image_on=False))
    game.child(button("butt5", (1.0, 0.0), (-200.0, 520.0), tag="butt5", image_on=False))
    # Any player can start the engine, seated or not.
    game.child(button("Finish", (1.0, 1.0), (-200.0, -200.0), tag="Finish", sprite="engine", label=False))
    help_text = game.child(Obj("TextHelp", tag="TextHelp"))
    rect(help_text, (0.5, 1.0), (0.0, -120.0), (900.0, 90.0))
    help_text.add("RichLabel", text="", fontSize=36.0)

    car = canvas("CanvasCar", tag="CanvasCar", enabled=False, order=1)
    car.child(caption(button("butt6", (1.0, 1.0), (-200.0, -400.0), tag="butt6", sprite="exit"), "Get out"))
    # The steering hold buttons double as the vehicle's own left and right controls.
    pedals = {
        "left_button": car.child(hold_button("SteerLeft", (0.0, 0.0), (200.0, 200.0), "left")),
        "right_button": car.child(hold_button("SteerRight", (0.0, 0.0), (420.0, 200.0), "right")),
        "throttle_button": car.child(hold_button("Gas", (1.0, 0.0), (-200.0, 200.0), "gas")),
        "brake_button": car.child(hold_button("Brake", (1.0, 0.0), (-420.0, 200.0), "brake")),
    }
    if built(DRIVING_CONTROLS):
        for b in pedals.values():
            b.add(PEDAL_BUTTON)
        car.add(DRIVING_CONTROLS, **{k: CompRef(b, PEDAL_BUTTON) for k, b in pedals.items()})
    # Beside their pedal role the two steering buttons turn the steering animation.
    for key, turn in (("left_button", "animturnleft"), ("right_button", "carPlayer")):
        if built(turn):
            pedals[key].add(turn, charAnim=SceneRef(STEERING_ANIMATION, "Animator"))

    pas = canvas("CanvasPass", tag="CanvasPass", enabled=False, order=1)
    pas.child(caption(button("ButtPass2", (1.0, 1.0), (-200.0, -400.0), tag="ButtPass2", sprite="exit"), "Get out"))

    cam = Obj("CarCamera", tag="CarCamera", pos=(layout.CAR[0], layout.CAR[1] + 3.0, layout.CAR[2] - 7.0))
    cam.add("Camera", depth=1, cullingMask=layout.without(layout.DIEPLAYER))
    if built(VEHICLE_CAMERA):
        cam.add(VEHICLE_CAMERA, target=Ref(the_car))

    paint = canvas("PaintScreen", order=2)
    presets = []
    for k, (name, method) in enumerate((("ButtonRed", "SetColorRed"), ("ButtonBlack", "SetColorBlack"),
                                       ("ButtonGreen", "SetColorGreen"))):
        b = paint.child(button(name, (0.0, 1.0), (120.0 + 130.0 * k, -120.0), sprite=name, label=False,
                               size=(110.0, 110.0)))
        presets.append((b, method))
    if built("SetColorCar"):
        paint.add("SetColorCar", ColorRed1=layout.CAR_PAINT[0], ColorRed2=layout.CAR_PAINT[1])
        for b, method in presets:
            btn = next(c for c in b.components if c.type == "Button")
            btn.fields.update(onClickObjects=[Ref(paint)], onClickTypes=["SetColorCar"], onClickMethods=[method])

    colors = Obj("CarColors")
    if built("SyncColors"):
        colors.add("SyncColors", body1=layout.CAR_PAINT[0], body2=layout.CAR_PAINT[1])
        colors.add("NetworkView", view_id=layout.VIEW_CAR_COLORS, observed=[CompRef(colors, "SyncColors")])
    else:
        colors.add("NetworkView", view_id=layout.VIEW_CAR_COLORS)
    return [game, car, pas, cam, paint, colors]
