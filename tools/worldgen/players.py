"""The nickname field and label, the ping label and the global chat panel (lobby, main menu)."""

from built import built
from hud import button, rect
from scenedata import CompRef, Obj, Ref

NICKNAME_LIMIT = 32
GLOBAL_CHAT_COOL_DOWN = 5.0


def _label(name, anchor, pos, size, rich):
    t = Obj(name)
    rect(t, anchor, pos, size)
    t.add("RichLabel" if rich else "Label", text="")
    return t


def nickname(anchor, pos):
    """The nickname field (stored as "username") and the label that shows the nickname."""
    field = Obj("NicknameField")
    rect(field, anchor, pos, (600.0, 100.0))
    field.add("Image", sprite="field")
    field.add("RichInputField", characterLimit=NICKNAME_LIMIT)
    if built("PlayerNameManager"):
        field.add("PlayerNameManager", usernameInput=CompRef(field, "RichInputField"))
        next(c for c in field.components if c.type == "RichInputField").fields.update(
            onValueChangedObjects=[Ref(field)], onValueChangedTypes=["PlayerNameManager"],
            onValueChangedMethods=["OnUsernameInputValueChanged"])
    label = _label("NickName", anchor, (pos[0], pos[1] - 90.0), (600.0, 60.0), rich=True)
    if built("NickNameMenu"):
        label.add("NickNameMenu", text=CompRef(label, "RichLabel"))
    return [field, label]


def ping_label(anchor, pos):
    ping = _label("Ping", anchor, pos, (200.0, 60.0), rich=False)
    if built("PingCount"):
        ping.add("PingCount", textn=CompRef(ping, "Label"))
    return ping


def global_chat():
    """The global chat: the received lines, the line being typed and its send button."""
    panel = Obj("GlobalChat")
    rect(panel, (1.0, 0.5), (-320.0, 0.0), (600.0, 700.0))
    text = panel.child(_label("ChatText", (0.5, 1.0), (0.0, -260.0), (580.0, 500.0), rich=False))
    message = panel.child(Obj("ChatMessage"))
    rect(message, (0.5, 0.0), (-80.0, 60.0), (420.0, 90.0))
    message.add("Image", sprite="field")
    message.add("InputField")
    send = panel.child(button("SendChat", (0.5, 0.0), (220.0, 60.0), size=(140.0, 90.0)))
    if built("worldChat228"):
        panel.add("worldChat228", chatText=CompRef(text, "Label"), textMessage=CompRef(message, "InputField"),
                  timeCoolDown=GLOBAL_CHAT_COOL_DOWN)
        next(c for c in send.components if c.type == "Button").fields.update(
            onClickObjects=[Ref(panel)], onClickTypes=["worldChat228"], onClickMethods=["SendButton"])
        send.children[0].components[-1].fields["text"] = "Send"
    return panel


CHAT_INPUT_LIMIT = 200


def world(the_car, game_canvas):
    """The room chat (its manager on a scene view and its panel), the HUD's ping and nickname
    labels, and the two small streams: the steering animation's angle and the car body's scale."""
    import layout
    from hud import canvas, full_screen

    game_canvas.child(ping_label((1.0, 1.0), (-120.0, -50.0)))
    name = game_canvas.child(_label("NickNameView", (0.0, 1.0), (420.0, -50.0), (500.0, 60.0), rich=True))
    if built("NickNameView"):
        name.add("NickNameView", text=CompRef(name, "RichLabel"))

    ui = canvas("ChatCanvas", order=3)
    panel = ui.child(Obj("ChatsPanel"))
    rect(panel, (0.0, 0.5), (420.0, 0.0), (800.0, 700.0))
    panel.add("FadeGroup", alpha=0.0)
    content = panel.child(_label("ChatContent", (0.5, 1.0), (0.0, -280.0), (780.0, 540.0), rich=True))
    chat_input = panel.child(Obj("ChatInput"))
    rect(chat_input, (0.5, 0.0), (-80.0, 60.0), (600.0, 90.0))
    chat_input.add("Image", sprite="field")
    chat_input.add("RichInputField", characterLimit=CHAT_INPUT_LIMIT)
    send = panel.child(button("SendButton", (0.5, 0.0), (320.0, 60.0), size=(140.0, 90.0)))
    manager = Obj("ChatManager")
    manager.add("NetworkView", view_id=layout.next_view_id())
    if built("ChatManager"):
        manager.add("ChatManager", ChatInput=CompRef(chat_input, "RichInputField"),
                    ChatContent=CompRef(content, "RichLabel"))
        next(c for c in send.components if c.type == "Button").fields.update(
            onClickObjects=[Ref(manager)], onClickTypes=["ChatManager"], onClickMethods=["SubmitChat"])
        send.children[0].components[-1].fields["text"] = "Send"

    steering = next(o for o in the_car.walk() if o.name == "SteeringAnimation")
    if built("animationPV"):
        steering.add("animationPV", charAnim=CompRef(steering, "Animator"))
        view = next(c for c in steering.components if c.type == "NetworkView")
        view.fields["observed"] = view.fields.get("observed", []) + [CompRef(steering, "animationPV")]
    # Collider-free, so its scale moves neither the wheels nor the colliders beside it.
    body = the_car.child(Obj("CarBody"))
    if built("carsync"):
        the_car.add("carsync", Body=Ref(body))
        view = next(c for c in the_car.components if c.type == "NetworkView")
        view.fields["observed"] = view.fields.get("observed", []) + [CompRef(the_car, "carsync")]
    return [ui, manager]
