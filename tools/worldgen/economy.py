"""The economy's scene objects: the shop canvas with its cards, packs and confirmation panel,
the two delivery points, the shop opener and the map canvas, the fuel pump's zone and panel,
the oil gauge, and the sale point with its panel. Components sit on always-active objects,
their panels below them; nothing of the shop is save-marked."""

import layout
from built import built
from hud import button, canvas, full_screen, rect
from scenedata import CompRef, Obj, Ref
from shapes import trigger_box

# The item table's rows: card button and label fields, select handler, price, count shown, and
# the loose parts (fields of `MissionComplite`) the shop's own part fields point at.
ITEMS = [
    ("ButtonSeat", "TextSeat", "isSeatBool", 1800, 2),
    ("ButtonRul", "TextRul", "isRulBool", 590, 1),
    ("ButtonNewWheel1", "TextNewWheel1", "isNewWheel1", 2950, 4),
    ("ButtonNewWheel2", "TextNewWheel2", "isNewWheel2", 2450, 4),
    ("ButtonNewCompressor", "TextNewCompressor", "isNewCompressor", 3590, 1),
    ("ButtonNewCam", "TextNewCam", "isNewCam", 1650, 1),
    ("ButtonCzunlidr", "TextCzunlidr", "isNewCzulindr", 2000, 4),
    ("ButtonSpoiler", "TextSpoiler", "isNewSpoiler", 1400, 1),
]
SHOP_PARTS = {
    "newwheel1FL": "NewWheel1FL", "newwheel1FR": "NewWheel1FR", "newwheel1RL": "NewWheel1RL",
    "newwheel1RR": "NewWheel1RR", "newwheel2FL": "NewWheel2FL", "newwheel2FR": "NewWheel2FR",
    "newwheel2RL": "NewWheel2RL", "newwheel2RR": "NewWheel2RR", "NewCompressor": "Detal01",
    "NewCam": "Detal02", "NewCzunlidr": "Detal03", "NewSpoiler": "NewSpoiler",
}
PACKS = ["water25", "water50", "water100", "health25", "health50", "health100"]

# In the yard, 2 units apart: where bought parts arrive offline and online.
DELIVERY_OFFLINE = (-4.0, layout.GROUND + 0.5, -6.0)
DELIVERY_ONLINE = (-2.0, layout.GROUND + 0.5, -6.0)
PUMP_ZONE = (layout.PUMP[0], layout.GROUND + 1.0, layout.PUMP[2] - 1.5)
SALE_POINT = (20.0, layout.GROUND + 1.0, 20.0)


def bind(b, target, type_name, *methods):
    """Click bindings of a button made by `button()`."""
    btn = next(c for c in b.components if c.type == "Button")
    btn.fields.update(onClickObjects=[Ref(target)] * len(methods), onClickTypes=[type_name] * len(methods),
                      onClickMethods=list(methods))
    return b


def text(name, anchor, pos, size=(600.0, 80.0), value=""):
    t = Obj(name)
    rect(t, anchor, pos, size)
    t.add("RichLabel", text=value, fontSize=32.0)
    return t


def label_of(b):
    return CompRef(b.children[0], "RichLabel")


def panel(name, active=False):
    p = Obj(name, active=active)
    full_screen(p)
    return p.add("Image", color=[0.1, 0.1, 0.1, 0.85])


def shop(by_field):
    """The canvas "CanvasBuy" and everything the shop shows."""
    c = canvas("CanvasBuy", order=3)
    c.add("NetworkView", view_id=layout.next_view_id())
    wallet = c.child(text("Coins", (1.0, 1.0), (-200.0, -60.0), (300.0, 80.0)))
    if built("MoneyManager"):
        wallet.add("MoneyManager")
    buy = c.child(panel("buyPanel"))
    tabs = [buy.child(button(n, (0.0, 1.0), (160.0 + 260.0 * k, -80.0), size=(240.0, 100.0)))
            for k, n in enumerate(("TabParts", "TabEat", "TabDollars"))]
    parts_tab = buy.child(panel("zapshasty", active=True))
    eat_tab = buy.child(panel("eatpanel"))
    dollars_tab = buy.child(panel("dollarspanel"))
    close = buy.child(button("CloseBuy", (1.0, 1.0), (-100.0, -80.0), size=(120.0, 120.0), sprite="exit"))
    cards = []
    for k, (b_field, t_field, select, cost, count) in enumerate(ITEMS):
        card = parts_tab.child(button(b_field, (0.0, 1.0), (200.0 + 300.0 * (k % 4), -300.0 - 320.0 * (k // 4)),
                                      size=(280.0, 280.0)))
        cost_label = card.child(text("Cost", (0.5, 0.0), (0.0, 20.0), (260.0, 60.0)))
        count_label = card.child(text("Count", (0.5, 1.0), (0.0, -20.0), (260.0, 60.0)))
        card.add("ItemInfo", cost=cost, machX=count, GameCost=CompRef(cost_label, "RichLabel"),
                 GameObjX=CompRef(count_label, "RichLabel"))
        cards.append((card, b_field, t_field, select))
    packs = [eat_tab.child(button(p, (0.0, 1.0), (200.0 + 300.0 * (k % 3), -300.0 - 320.0 * (k // 3)),
                                  size=(280.0, 280.0))) for k, p in enumerate(PACKS)]
    confirm_panel = c.child(panel("openKupit"))
    confirm_text = confirm_panel.child(text("openKupitText1", (0.5, 0.5), (0.0, 120.0), (900.0, 200.0)))
    confirm = confirm_panel.child(button("ButtonPokupka", (0.5, 0.5), (-160.0, -120.0), size=(260.0, 120.0)))
    cancel = confirm_panel.child(button("ButtonOtmena", (0.5, 0.5), (160.0, -120.0), size=(260.0, 120.0)))
    notice = c.child(text("NexvataetMoney", (0.5, 1.0), (0.0, -200.0), (900.0, 80.0)))

    if built("BuyManager"):
        fields = dict(coins=CompRef(wallet, "RichLabel"), buyPanel=Ref(buy), zapshasty=Ref(parts_tab),
                      eatpanel=Ref(eat_tab), dollarspanel=Ref(dollars_tab), openKupit=Ref(confirm_panel),
                      openKupitText1=CompRef(confirm_text, "RichLabel"), ButtonPokupka=CompRef(confirm, "Button"),
                      NexvataetMoney=CompRef(notice, "RichLabel"))
        for card, b_field, t_field, select in cards:
            fields[b_field] = CompRef(card, "Button")
            fields[t_field] = label_of(card)
            bind(card, c, "BuyManager", select, "OpenKupitPanel")
        for field, part in SHOP_PARTS.items():
            fields[field] = Ref(by_field[part])
        c.add("BuyManager", **fields)
        for tab, method in zip(tabs, ("OpenZapshasty", "OpenEat", "OpenDollars")):
            bind(tab, c, "BuyManager", method)
        for b, method in zip(packs, PACKS):
            bind(b, c, "BuyManager", method)
        bind(close, c, "BuyManager", "CloseBuy")
        bind(cancel, c, "BuyManager", "CloseKupitPanel")
    adverts(c, dollars_tab)
    return c


def adverts(c, dollars_tab):
    """The revive advert and the rewarded video, on the always-active shop canvas; the video's
    button in the dollars tab. No `adshow` here: it would take the revive's notices."""
    if not built("BuyManager"):
        return
    if built("vozrdreklama"):
        c.add("vozrdreklama", bg=CompRef(c, "BuyManager"))
    if built("PokupkiReklama"):
        c.add("PokupkiReklama", buyMan=CompRef(c, "BuyManager"))
        video = dollars_tab.child(button("VideoButton", (0.5, 0.5), (0.0, 0.0), size=(420.0, 180.0)))
        bind(video, c, "PokupkiReklama", "showadRewarded")


def delivery_points(the_shop):
    offline = Obj("GameController", tag="GameController", pos=DELIVERY_OFFLINE)
    online = Obj("PositionTargetGame", pos=DELIVERY_ONLINE)
    manager = next((c for c in the_shop.components if c.type == "BuyManager"), None)
    if manager:
        manager.fields["PositionTargetGame"] = Ref(online)
    return [offline, online]


def opener(game_canvas):
    """The shop's button on the game canvas, and the map canvas the shop hides and shows."""
    b = game_canvas.child(button("OpenShop", (0.0, 1.0), (120.0, -120.0), sprite="shop", label=False,
                                 size=(120.0, 120.0)))
    if built("StoreManager"):
        b.add("StoreManager")
        bind(b, b, "StoreManager", "OpenCanvas")
    return canvas("MapCanvas", tag="Player2")


def pump(the_shop, canister):
    ui = canvas("FuelCanvas", order=2)
    fuel = ui.child(panel("FuelPanel"))
    sign = fuel.child(text("PriceSign", (0.5, 0.5), (0.0, 200.0)))
    slider_obj = fuel.child(Obj("LitreSlider"))
    rect(slider_obj, (0.5, 0.5), (0.0, 40.0), (700.0, 60.0))
    slider_obj.add("Image")
    slider_obj.add("Slider", minValue=0.0, maxValue=20.0)
    litres = fuel.child(text("SliderText", (0.5, 0.5), (0.0, -40.0)))
    buy = fuel.child(button("BuyFuel", (0.5, 0.5), (-160.0, -200.0), size=(260.0, 120.0)))
    close = fuel.child(button("CloseFuel", (0.5, 0.5), (160.0, -200.0), size=(260.0, 120.0)))

    zone = Obj("PumpZone", layer="RaySkip", pos=PUMP_ZONE)
    zone.add("NetworkView", view_id=layout.next_view_id())
    trigger_box(zone, (3.0, 2.0, 3.0))
    if built("gasbakfree"):
        zone.add("gasbakfree", GB=CompRef(canister, "GasBak"), buyM=CompRef(the_shop, "BuyManager"),
                 panelM=Ref(fuel), textGas=CompRef(sign, "RichLabel"))
        bind(buy, zone, "gasbakfree", "KupitOil")
        bind(close, zone, "gasbakfree", "CloseP")
    if built("sliderMoney"):
        ui.add("sliderMoney", slider=CompRef(slider_obj, "Slider"), textGas=CompRef(litres, "RichLabel"),
               GB=CompRef(canister, "GasBak"))
    if built("GasBak2"):
        zone.add("GasBak2")
    return [ui, zone]


def oil(the_car, the_shop):
    gauge = canvas("OilGauge", order=1)
    level = gauge.child(text("OilLevel", (0.0, 1.0), (360.0, -60.0), (300.0, 80.0)))
    if built("Work1"):
        gauge.add("Work1", pvCar=CompRef(the_car, "PVCARTAG"), textGas=CompRef(level, "RichLabel"))
        gauge.add("NetworkView", view_id=layout.next_view_id(), observed=[CompRef(gauge, "Work1")])
        gauge.add("SaveMark", types=["Work1"])
    else:
        gauge.add("NetworkView", view_id=layout.next_view_id())

    sale_ui = canvas("SaleCanvas", order=2)
    sale_ui.add("NetworkView", view_id=layout.next_view_id())
    sale = sale_ui.child(panel("SalePanel"))
    title = sale.child(text("textOil", (0.5, 0.5), (0.0, 240.0)))
    price = sale.child(text("SellOil", (0.5, 0.5), (0.0, 160.0)))
    offer = sale.child(text("SellOil2", (0.5, 0.5), (0.0, 60.0), (900.0, 80.0)))
    sell = sale.child(button("SellButton", (0.5, 0.5), (-160.0, -120.0), size=(260.0, 120.0)))
    close = sale.child(button("CloseSale", (0.5, 0.5), (160.0, -120.0), size=(260.0, 120.0)))
    if built("sellingOil"):
        sale_ui.add("sellingOil", work=CompRef(gauge, "Work1"), coins=CompRef(the_shop, "BuyManager"),
                    buyM=CompRef(the_shop, "BuyManager"), panel=Ref(sale), textOil=CompRef(title, "RichLabel"),
                    SellOil=CompRef(price, "RichLabel"), SellOil2=CompRef(offer, "RichLabel"))
        bind(sell, sale_ui, "sellingOil", "Prodat")
        bind(close, sale_ui, "sellingOil", "OffPanel")

    point = Obj("SalePoint", layer="RaySkip", pos=SALE_POINT)
    trigger_box(point, (3.0, 2.0, 3.0))
    sign = point.child(Obj("SaleSign", pos=(0.0, 1.5, 0.0)))
    sign.add("RichLabel", text="", fontSize=36.0)
    if built("onTriggerProdat"):
        point.add("onTriggerProdat", panel=Ref(sale), textGas=CompRef(sign, "RichLabel"))
    return [gauge, sale_ui, point]


def build(the_car, by_field, game_canvas):
    the_shop = shop(by_field)
    roots = [the_shop] + delivery_points(the_shop) + [opener(game_canvas)]
    roots += pump(the_shop, by_field["Benz"])
    roots += oil(the_car, the_shop)
    return roots
