"""The front end's screens in the menus: the first-run language window (title and main menu),
the settings panel with its audio mixer, the character screen and the two snapping button
lists; and the settings' pieces in the world and the character templates."""

from built import built
from hud import button, caption, full_screen, rect
from scenedata import CompRef, Obj, Ref, SceneRef

LANGUAGES = (("Ru", "Русский"), ("Eng", "English"), ("Por", "Português"), ("Ukr", "Українська"))
DROPS = ("dropRu", "dropEu", "dropPor", "dropUkr")
# The look sensitivity: the look panel's maximum speed (hud.LOOK_SENSITIVITY with no "Sens").
SENSITIVITY_RANGE = (0.1, 50.0)
SNAP_SPACING = 300.0
CHARACTERS = 3


def _on(b, target, type_name, method, ints=None):
    btn = next(c for c in b.components if c.type == "Button")
    btn.fields.update(onClickObjects=[Ref(target)], onClickTypes=[type_name], onClickMethods=[method])
    if ints is not None:
        btn.fields["onClickInts"] = ints
    return b


def _text(name, anchor, pos, text, rich=True, size=(600.0, 80.0)):
    t = Obj(name)
    rect(t, anchor, pos, size)
    t.add("RichLabel" if rich else "Label", text=text)
    return t


def _slider(name, pos, lo, hi, value, target, type_name, method):
    s = Obj(name)
    rect(s, (0.5, 0.5), pos, (500.0, 60.0))
    s.add("Image", sprite="slider")
    s.add("Slider", minValue=lo, maxValue=hi, value=value, onValueChangedObjects=[Ref(target)],
          onValueChangedTypes=[type_name], onValueChangedMethods=[method])
    return s


def language_window(ui):
    """The window that asks for the language on the first run, with its splash brush."""
    brush = ui.child(Obj("Brush"))
    full_screen(brush)
    brush.add("Image", sprite="brush", color=[1.0, 1.0, 1.0, 0.0], raycastTarget=False)
    brush.add("Animator")
    window = ui.child(Obj("ChooseLanguage"))
    rect(window, (0.5, 0.5), (0.0, 0.0), (900.0, 700.0))
    window.add("Animator")  # its states slide it in and out
    window.add("FadeGroup", alpha=0.0)  # until it has slid in it takes no presses
    window.add("StateFade", shownStates=["Modal Window In"], hiddenStates=["Modal Window Out"])
    window.child(_text("Title", (0.5, 1.0), (0.0, -80.0), "Choose your language"))
    buttons = [window.child(caption(button("Language" + code, (0.5, 0.5), (0.0, 170.0 - 110.0 * k), size=(420.0, 90.0)),
                                    name)) for k, (code, name) in enumerate(LANGUAGES)]
    ok = window.child(caption(button("OkLanguage", (0.5, 0.0), (0.0, 80.0), size=(300.0, 90.0)), "OK"))
    if built("chooselanguage"):
        window.add("chooselanguage", brushAnimator=CompRef(brush, "Animator"), enableSplash=True)
        _on(ok, window, "chooselanguage", "ModalWindowOut")
    if built("localization"):
        window.add("localization")
        for b, (code, _) in zip(buttons, LANGUAGES):
            _on(b, window, "localization", code)
    return window


def _snap_list(parent, name, type_name, pos, buttons):
    """A dragged list of three buttons at anchored x 0, 300 and 600, snapping to its centre."""
    view = parent.child(Obj(name))
    rect(view, (0.5, 0.5), pos, (900.0, 140.0))
    view.add("Image", color=[1.0, 1.0, 1.0, 0.05])
    content = view.child(Obj("Content"))
    rect(content, (0.5, 0.5), (0.0, 0.0), (900.0, 140.0))
    centre = view.child(Obj("Center"))
    rect(centre, (0.5, 0.5), (0.0, 0.0), (10.0, 10.0))
    for k, b in enumerate(buttons):
        rect_of = next(c for c in b.components if c.type == "UiRect")
        rect_of.fields.update(anchorMin=[0.5, 0.5, 0.0], anchorMax=[0.5, 0.5, 0.0], pivot=[0.5, 0.5, 0.0],
                              anchoredPosition=[SNAP_SPACING * k, 0.0, 0.0])
        content.child(b)
    view.add("ScrollView", content=CompRef(content, "UiRect"))
    if built(type_name):
        view.add(type_name, panel=CompRef(content, "UiRect"), bttn=[Ref(b) for b in buttons],
                 center=CompRef(centre, "UiRect"))
        view.add("DragEvents", onBeginDragObjects=[Ref(view)], onBeginDragTypes=[type_name],
                 onBeginDragMethods=["StartDrag"], onEndDragObjects=[Ref(view)], onEndDragTypes=[type_name],
                 onEndDragMethods=["EndDrag"])
    return view


def _wire(holder, wiring):
    for type_name, fields, bindings in wiring:
        if not built(type_name):
            continue
        holder.add(type_name, **fields)
        for b, method, ints in bindings:
            _on(b, holder, type_name, method, ints)


def settings_controls(page, holder, mixer):
    """The settings themselves on `page`, their components on `holder`, the two volumes on the
    audio mixer `mixer` (a component reference); returns the snapping quality list."""
    page.child(_text("QualityTitle", (0.5, 1.0), (0.0, -60.0), "Quality"))
    qualities = [caption(button("Quality" + n, (0.5, 0.5), (0.0, 0.0), size=(260.0, 100.0)), n)
                 for n in ("Low", "Medium", "High")]
    quality_list = _snap_list(page, "ButtonList", "SnapScrolling", (0.0, 300.0), qualities)
    drops = [page.child(Obj("Quality" + d[4:])) for d in DROPS]
    for k, d in enumerate(drops):
        rect(d, (0.0, 1.0), (200.0, -200.0), (300.0, 80.0))
        d.add("Image", sprite="quality_" + DROPS[k])
        d.active = k == 0
    switches = {}
    for k, (name, text) in enumerate((("ShadowsOn", "Shadows on"), ("ShadowsOff", "Shadows off"),
                                      ("EffectsOn", "Effects on"), ("EffectsOff", "Effects off"))):
        switches[name] = page.child(caption(button(name, (0.5, 0.5), (-330.0 + 320.0 * k, 150.0), size=(300.0, 90.0)),
                                            text))
    sliders = {}
    for k, (name, title, lo, hi, value, type_name, method) in enumerate((
            ("SensitivitySlider", "Sensitivity", SENSITIVITY_RANGE[0], SENSITIVITY_RANGE[1], 17.0, "sensivitysettings",
             "SetMouseSensitivity"),
            ("VolumeSlider", "Volume", 0.0, 1.0, 1.0, "Settings", "ChangeVol"),
            ("MusicSlider", "Music", 0.0, 1.0, 1.0, "musicvoume", "Changevolume"))):
        page.child(_text(title + "Title", (0.5, 0.5), (-500.0, 40.0 - 100.0 * k), title))
        sliders[name] = page.child(_slider(name, (100.0, 40.0 - 100.0 * k), lo, hi, value, holder, type_name, method))
    language_drops = [page.child(Obj(d)) for d in DROPS]
    for k, d in enumerate(language_drops):
        rect(d, (1.0, 1.0), (-200.0, -200.0), (300.0, 80.0))
        d.add("Image", sprite="language_" + DROPS[k])
        d.active = k == 0
    _wire(holder, (
        ("setquality", dict(zip(DROPS, (Ref(d) for d in drops))),
         [(b, "Low Medium High".split()[k], [k]) for k, b in enumerate(qualities)]),
        ("shadowsSettings", {}, [(switches["ShadowsOn"], "SettingsEnable", None),
                                 (switches["ShadowsOff"], "SettingsDisable", None)]),
        ("enbsettings", {}, [(switches["EffectsOn"], "OnEnb", None), (switches["EffectsOff"], "OffEnb", None)]),
        ("sensivitysettings", {"mouseSensitivitySlider": CompRef(sliders["SensitivitySlider"], "Slider")}, []),
        ("Settings", {"volSlider": CompRef(sliders["VolumeSlider"], "Slider"), "mainMixer": mixer}, []),
        ("musicvoume", {"volsSlider": CompRef(sliders["MusicSlider"], "Slider"), "musicMixer": mixer}, []),
        ("fixedposition", {"BUTTONLIST": Ref(quality_list)}, []),
        ("Filtringbutton", {d: Ref(o) for d, o in zip(DROPS, language_drops)}, []),
    ))
    return quality_list


def settings(ui, menu_buttons, icon):
    """The settings panel of the main menu, its colour panels and the character screen; returns
    the objects to add at the scene's root (the screens' component holder and the mixer)."""
    holder = Obj("SettingsScreen")
    mixer = audio_mixer()
    open_button = ui.child(caption(button("SettingsButton", (1.0, 1.0), (-260.0, -100.0), size=(420.0, 120.0)),
                                   "Settings"))
    panel = ui.child(Obj("SettingsPanel", active=False))
    full_screen(panel)
    panel.add("Image", color=[0.0, 0.0, 0.0, 0.9])
    settings_controls(panel, holder, CompRef(mixer, "AudioMixer"))
    close = panel.child(caption(button("CloseSettings", (0.5, 0.0), (-200.0, 80.0), size=(300.0, 90.0)), "Close"))
    ok = panel.child(caption(button("Ok", (0.5, 0.0), (200.0, 80.0), size=(300.0, 90.0)), "OK"))

    colors = ui.child(Obj("ColorSettings"))
    rect(colors, (0.0, 0.0), (300.0, 200.0), (500.0, 300.0))
    panel1 = colors.child(Obj("Panel1"))
    full_screen(panel1)
    panel1.add("Image", color=[0.2, 0.4, 0.8, 0.6])
    panel2 = colors.child(Obj("Panel2", active=False))
    full_screen(panel2)
    panel2.add("Image", color=[0.8, 0.4, 0.2, 0.6])
    swatches = [caption(button("Colour1", (0.5, 0.5), (0.0, 0.0), size=(260.0, 100.0)), "Colour 1"),
                caption(button("Colour2", (0.5, 0.5), (0.0, 0.0), size=(260.0, 100.0)), "Colour 2"),
                caption(button("ColourOk", (0.5, 0.5), (0.0, 0.0), size=(260.0, 100.0)), "OK")]
    _snap_list(colors, "ButtonList2", "SnapScrolling2", (0.0, -200.0), swatches)

    characters = character_screen(ui)
    close1 = characters.child(caption(button("Ok1", (0.5, 0.0), (0.0, 60.0), size=(300.0, 90.0)), "Close"))
    _wire(holder, (
        ("EnableSettings", {"SettingsPanel": Ref(panel), "buttMenu": Ref(menu_buttons), "IconMenu": Ref(icon),
                            "ColorSettings": Ref(colors)},
         [(open_button, "EnabledSettings", None), (close, "DisabledSettings", None)]),
        ("Ok", {"settings": Ref(menu_buttons), "menu": Ref(panel), "stats": Ref(colors)}, [(ok, "Close", None)]),
        ("Ok1", {"settings1": Ref(characters), "menu1": Ref(menu_buttons), "stats1": Ref(icon)},
         [(close1, "Close", None)]),
        ("setcolorr", {"Panel1": Ref(panel1), "Panel2": Ref(panel2)},
         [(swatches[0], "SetColors2", None), (swatches[1], "SetColors", None), (swatches[2], "SetColors2", None)]),
    ))
    return [holder, mixer]


def audio_mixer():
    mixer = Obj("AudioMixer")
    mixer.add("AudioMixer", asset="Main")
    return mixer


def pause_settings(page):
    """The pause panel's settings page: the same settings, on the world's mixer."""
    holder = page.child(Obj("SettingsScreen"))
    settings_controls(page, holder, SceneRef("/AudioMixer", "AudioMixer"))


def character_screen(ui):
    """Three character models (the first shown), the step arrows (left hidden), the choose
    button and the chosen label."""
    screen = ui.child(Obj("CharactersPanel"))
    rect(screen, (1.0, 0.0), (-420.0, 420.0), (700.0, 700.0))
    screen.child(_text("CharactersTitle", (0.5, 1.0), (0.0, -50.0), "Characters"))
    models = []
    for k in range(CHARACTERS):
        m = screen.child(Obj(f"CharacterModel{k}", active=k == 0))
        rect(m, (0.5, 0.5), (0.0, 40.0), (300.0, 400.0))
        m.add("Image", sprite=f"character{k}")
        models.append(m)
    left = screen.child(button("ArrowLeft", (0.5, 0.5), (-260.0, 40.0), sprite="arrow_left", label=False,
                               size=(100.0, 100.0)))
    left.active = False
    right = screen.child(button("ArrowRight", (0.5, 0.5), (260.0, 40.0), sprite="arrow_right", label=False,
                                size=(100.0, 100.0)))
    choose = screen.child(caption(button("ChooseCharacter", (0.5, 0.0), (0.0, 170.0), size=(300.0, 90.0)),
                                  "Choose"))
    chosen = screen.child(_text("ChosenLabel", (0.5, 0.0), (0.0, 170.0), "Chosen", rich=False, size=(300.0, 90.0)))
    if built("vuborpersonaja"):
        screen.add("vuborpersonaja", AllCharacters=[Ref(m) for m in models], ArrowToLeft=Ref(left),
                   ArrowToRight=Ref(right), ButtonSelectCharacter=Ref(choose), TextSelectCharacter=Ref(chosen))
        _on(left, screen, "vuborpersonaja", "ArrowLeft")
        _on(right, screen, "vuborpersonaja", "ArrowRight")
        _on(choose, screen, "vuborpersonaja", "SelectCharacter")
    return screen


def world_effects():
    """The object shown only while post-processing is on with its switch, and the mixer the
    pause panel's volumes set."""
    effects = Obj("PostEffects")
    enb = effects.child(Obj("enb", active=False))
    enb.add("PostProcessLayer", profile="yard")
    if built("enbturn"):
        effects.add("enbturn", enb=Ref(enb))
    return [effects, audio_mixer()]


def player_effects(cam, minimap, health_hud):
    """The character template's post-processing layer and the map's health HUD switch."""
    cam.add("PostProcessLayer", False, profile="player")
    if built("enbturnplayer"):
        cam.add("enbturnplayer", volume=CompRef(cam, "PostProcessLayer"))
    if built("mapHealth"):
        minimap.add("mapHealth", sss=Ref(health_hud))
