#!/usr/bin/env python3
"""Writes the page templates of the store, the offers and the reward pages.

Run from the repository root: python3 tools/gen_store_pages.py
Layouts are in the 720 x 1280 reference canvas, origin at the centre, y up.
"""
import os
import sys

from common import write_or_check
from ui_templates import node, rect_transform, template_text

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "data", "UI"))

GEM = "Art/icons/gem-stone.svg"
GOLD = "Art/icons/coin.svg"
PART = "Art/icons/puzzle-piece.svg"
CROWN = "Art/icons/crown.svg"
PLAY = "Art/icons/play-button.svg"
BACK = "Art/icons/left-arrow.svg"
CROSS = "Art/icons/cross-mark.svg"
PANEL = "Art/UI/panel.svg"
PANEL_DARK = "Art/UI/panel_dark.svg"
BADGE = "Art/UI/store/badge_red.svg"
RIBBON = "Art/UI/store/ribbon.svg"
STORE_BG = "Art/UI/store/store_bg.svg"
FRAMES = ["Art/UI/frame_q%d.svg" % q for q in range(4)]
DARK = "#4e342e"
BROWN = "#6d4c41"
WHITE = "#ffffff"


def rect(w, h, x=0, y=0):
    return rect_transform([w, h], [x, y])


def stretch():
    return rect_transform(stretch=True)


def image(sprite=None, color=None, raycast=False, **extra):
    c = {"type": "Image", "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    c.update(extra)
    return c


def label(name, w, h, x, y, size, color=WHITE, key=None, text="", align="MiddleCenter", bold=False,
          outline=None, wrap=False, best_fit=False, active=True):
    t = {"type": "Text", "fontSize": size, "color": color, "alignment": align, "raycastTarget": False,
         "horizontalOverflow": "Wrap" if wrap else "Overflow"}
    if text:
        t["text"] = text
    if bold:
        t["fontStyle"] = "Bold"
    if outline:
        t["outlineColor"] = outline
    if best_fit:
        t.update({"resizeTextForBestFit": True, "resizeTextMinSize": max(12, size - 10), "resizeTextMaxSize": size,
                  "horizontalOverflow": "Wrap"})
    comps = [rect(w, h, x, y), t]
    if key is not None:
        comps.append({"type": "UIText", "key": key})
    return node(name, comps, active=active)


def button(name, w, h, x, y, sprite, text_size=26, key=None, text="", icon=None, children=None, active=True):
    kids = []
    if icon:
        kids.append(node("Icon", [rect(h - 22, h - 22, -w / 2 + h / 2, 0), image(icon)]))
        kids.append(label("Text", w - h, h, h / 2 - 6, 0, text_size, key=key, text=text, bold=True,
                          outline="#00000080", best_fit=True))
    else:
        kids.append(label("Text", w - 16, h, 0, 0, text_size, key=key, text=text, bold=True, outline="#00000080",
                          best_fit=True))
    kids += children or []
    return node(name, [rect(w, h, x, y), image(sprite, raycast=True),
                       {"type": "Button", "transition": "ColorTintAndScale"}], kids, active)


def close_button(x, y):
    return node("CloseBtn", [rect(72, 72, x, y), image("Art/UI/round_button_red.svg", raycast=True),
                             {"type": "Button", "transition": "ColorTintAndScale"}],
                [node("Icon", [rect(40, 40), image(CROSS)])])


def page(name, component, children, popup=True):
    comps = [stretch(), component]
    bg = image("Art/UI/store/dim.svg", color="#ffffffb8", raycast=True) if popup else image(color="#3e2723", raycast=True)
    kids = [node("Bg", [stretch(), bg])]
    if popup:
        comps.append({"type": "UIDoTweenAnim", "imageBg": "Bg", "contentNode": "Content", "imageBgAlphaValue": 0.7,
                      "imageBgTime": 0.25, "contentNodeTime": 0.3})
    return {"name": name, "active": False, "components": comps, "children": kids + children}


def slot(name, x, y, size, sprite="", count_size=22, count_text="", count_color=DARK):
    return node(name, [rect(size + 20, size + 34, x, y)], [
        node("icon", [rect(size, size, 0, 12), image(sprite or None)]),
        label("count", size + 30, 30, 0, -size / 2 - 4, count_size, count_color, text=count_text, bold=True),
    ])


def discount_badge(x, y):
    return [node("discountedBg", [rect(86, 44, x, y), image(BADGE)]),
            label("Discount", 86, 44, x, y, 22, WHITE, bold=True, outline="#00000080")]


def store_cell(name, x, y, store_id, icon, price_icon=None):
    """A box-shaped entry view: name, picture, purchases left, price button."""
    kids = [
        node("Bg", [stretch(), image(PANEL)]),
        label("Name", 150, 36, 0, 96, 23, DARK, bold=True, best_fit=True),
        node("Icon", [rect(112, 112, 0, 26), image(icon)]),
        label("Left", 150, 28, 0, -48, 19, BROWN),
        button("BuyBtn", 144, 58, 0, -100, "Art/UI/button_green.svg", 23, icon=price_icon),
    ] + discount_badge(52, 140)
    return node(name, [rect(164, 270, x, y), {
        "type": "StoreItem", "storeId": store_id, "nameTxt": "Name", "otherNumTxt": "Left", "buyBtn": "BuyBtn",
        "buyBtnTxt": "BuyBtn/Text", "disCount": "Discount"}], kids)


def debris_cell(name, x, y, store_id, icon):
    kids = [
        node("Bg", [stretch(), image(PANEL)]),
        label("Name", 150, 34, 0, 72, 21, DARK, bold=True, best_fit=True),
        node("Icon", [rect(78, 78, 0, 14), image(icon)]),
        label("Count", 150, 28, 0, -38, 21, BROWN, bold=True),
        label("Once", 150, 24, 0, 100, 17, "#ff7043", bold=True, active=False),
        button("BuyBtn", 140, 50, 0, -78, "Art/UI/button_blue.svg", 22, icon=GEM),
    ]
    return node(name, [rect(164, 200, x, y), {
        "type": "StoreDebrisItem", "storeId": store_id, "nameTxt": "Name", "awardCount": "Count",
        "awardCountOnce": "Once", "priceNum": "BuyBtn/Text", "icon": "Icon", "buyBtn": "BuyBtn"}], kids)


def section_title(name, y, key=None):
    return node(name + "Bar", [rect(680, 44, 0, y), image(RIBBON)], [
        label("Text", 600, 44, 0, 0, 26, WHITE, key=key, bold=True, outline="#00000090")])


def store_page():
    boxes_y = 392
    cells = [store_cell("Item0", -261, boxes_y, 1, GEM, PLAY), store_cell("Item1", -87, boxes_y, 2,
             "Art/Items/box_ADS.svg", PLAY), store_cell("Item2", 87, boxes_y, 3, "Art/Items/box_Normal.svg", GEM),
             store_cell("Item3", 261, boxes_y, 4, "Art/Items/box_Super.svg", GEM)]
    pack = node("Pack", [rect(690, 150, 0, 178), {
        "type": "StoreItem", "storeId": 37, "nameTxt": "Name", "buyBtn": "BuyBtn", "buyBtnTxt": "BuyBtn/Text",
        "disCount": "Discount", "info": "Info",
        "infoItems": ["Slots/S0", "Slots/S1", "Slots/S2", "Slots/S3"]}], [
        node("Bg", [stretch(), image(PANEL_DARK)]),
        label("Name", 220, 40, -220, 40, 28, "#ffd54f", bold=True, outline="#000000a0", best_fit=True),
        label("Info", 220, 30, -220, 2, 20, WHITE, best_fit=True),
        node("Slots", [rect(330, 110, 50, -8)], [slot("S%d" % i, -105 + 70 * i, 0, 52, count_size=19,
                                                     count_color="#ffe082") for i in range(4)]),
        button("BuyBtn", 140, 62, 262, -30, "Art/UI/button_yellow.svg", 24),
    ] + discount_badge(300, 52))
    debris = [debris_cell("Debris%d" % i, -261 + 174 * i, -22, sid, ic)
              for i, (sid, ic) in enumerate([(5, PART), (6, PART), (7, "Art/icons/nut-and-bolt.svg"),
                                             (8, "Art/icons/nut-and-bolt.svg")])]
    free = [button("FreeGemBtn", 330, 80, -172, -172, "Art/UI/button_purple.svg", 26, key="Store_1", icon=GEM),
            button("FreeGoldBtn", 330, 80, 172, -172, "Art/UI/button_yellow.svg", 26, key="Store_53", icon=GOLD)]
    tech = node("TechList", [rect(700, 236, 0, -420), {"type": "HorizontalLayoutGroup", "childAlignment": "MiddleCenter",
                                                        "spacing": 10, "childForceExpandWidth": False,
                                                        "childForceExpandHeight": False}])
    mask = node("TechMask", [rect(700, 240, 0, -420), image(color="#000000b8", raycast=True)], [
        node("Lock", [rect(72, 72, 0, 30), image("Art/icons/locked.svg")]),
        label("Text", 640, 44, 0, -36, 28, WHITE, bold=True, outline="#000000c0")])
    top = node("Top", [rect(720, 100, 0, 590), image(color="#5d4037")], [
        node("BackBtn", [rect(76, 76, -310, 0), image("Art/UI/round_button_blue.svg", raycast=True),
                         {"type": "Button", "transition": "ColorTintAndScale"}],
             [node("Icon", [rect(44, 44), image(BACK)])]),
        label("Title", 300, 70, -90, 0, 40, "#ffe082", key="Store_Title", bold=True, outline="#000000c0"),
        node("Gem", [rect(40, 40, 120, 0), image(GEM)]),
        label("GemTxt", 100, 40, 190, 0, 26, WHITE, align="MiddleLeft", bold=True, outline="#00000090"),
        node("Coin", [rect(40, 40, 244, 0), image(GOLD)]),
        label("CoinTxt", 90, 40, 312, 0, 26, WHITE, align="MiddleLeft", bold=True, outline="#00000090"),
    ])
    teach = node("BoxTeach", [rect(164, 270, -87, boxes_y), image(color="#ffffff30", raycast=True),
                              {"type": "Button", "transition": "None"}],
                 [node("Hand", [rect(70, 70, 40, -60), image("Art/icons/up-arrow.svg")])],
                 active=False)
    score = node("ScoreTeach", [rect(320, 60, 0, -245), image(color="#00000080")], [
        label("Text", 300, 60, 0, 0, 22, WHITE, key="Score_Tip")], active=False)
    score_btn = button("ScoreBtn", 180, 56, 0, -245, "Art/UI/button_green.svg", 22, key="Score_Rate", active=False)
    comp = {"type": "StorePage", "pageType": "Main",
            "storeItem0": "Content/Item0", "storeItem1": "Content/Item1", "storeItem2": "Content/Item2",
            "storeItem3": "Content/Item3", "incrediblePack": "Content/Pack",
            "debrisItems": ["Content/Debris0", "Content/Debris1", "Content/Debris2", "Content/Debris3"],
            "debrisTitleTxt": "Content/DebrisBar/Text", "technologyTitleTxt": "Content/TechBar/Text",
            "storeTechItemPre": "StoreTechItem", "listTran": "Content/TechList", "techItemMask": "Content/TechMask",
            "techMaskTxt": "Content/TechMask/Text", "boxTeach": "Content/BoxTeach", "scoreTeach": "Content/ScoreTeach",
            "scoreBtn": "Content/ScoreBtn", "freeGemBtn": "Content/FreeGemBtn", "freeGoldBtn": "Content/FreeGoldBtn",
            "backBtn": "Content/Top/BackBtn", "diamondTxt": "Content/Top/GemTxt", "goldTxt": "Content/Top/CoinTxt"}
    content = node("Content", [stretch(), image(STORE_BG)],
                   [top] + cells + [pack, section_title("Debris", 86)] + debris + free +
                   [section_title("Tech", -264), tech, mask, teach, score, score_btn])
    return page("StorePage", comp, [content], popup=False)


def tech_item():
    return {"name": "StoreTechItem", "active": False, "components": [rect(164, 236), {
        "type": "StoreTechItem", "nameTxt": "Name", "buyBtn": "BuyBtn", "buyBtnTxt": "BuyBtn/Text", "numTxt": "Num",
        "curIcon": "Icon"}, {"type": "LayoutElement", "preferredWidth": 164, "preferredHeight": 236}], "children": [
        node("Bg", [stretch(), image(PANEL)]),
        label("Name", 150, 52, 0, 82, 20, DARK, bold=True, wrap=True, best_fit=True),
        node("Icon", [rect(84, 84, 0, 12), image()]),
        label("Num", 150, 28, 0, -44, 21, BROWN, bold=True),
        button("BuyBtn", 144, 54, 0, -88, "Art/UI/button_blue.svg", 22, icon=GEM),
    ]}


def gift_row(name, y, store_id, slots, sprites=None, counts=None, daily=False):
    kids = [node("Bg", [stretch(), image(PANEL)]),
            label("Name", 230, 40, -210, 52, 28, DARK, bold=True, align="MiddleLeft", best_fit=True),
            label("Info", 230, 80, -210, -22, 20, BROWN, align="MiddleLeft", wrap=True)]
    slot_nodes = []
    for i in range(slots):
        text = counts[i] if counts else ""
        slot_nodes.append(slot("S%d" % i, -98 + 64 * i if slots > 2 else -40 + 80 * i, 0, 48,
                               sprites[i] if sprites else "", 19, text))
    kids.append(node("Slots", [rect(300, 110, 48, 0)], slot_nodes))
    count = [label("count", 150, 26, 0, -50, 17, BROWN)] if daily else []
    kids.append(button("BuyBtn", 150, 66, 255, 6, "Art/UI/button_yellow.svg", 24, children=count))
    comp = {"type": "StoreItem", "storeId": store_id, "nameTxt": "Name", "buyBtn": "BuyBtn",
            "buyBtnTxt": "BuyBtn/Text", "info": "Info", "infoItems": ["Slots/S%d" % i for i in range(slots)]}
    if sprites:
        comp["infoItemSprites"] = sprites
    return node(name, [rect(690, 178, 0, y), comp], kids)


def gift_page():
    top = node("Top", [rect(720, 100, 0, 590), image(color="#5d4037")], [
        node("BackBtn", [rect(76, 76, -310, 0), image("Art/UI/round_button_blue.svg", raycast=True),
                         {"type": "Button", "transition": "ColorTintAndScale"}],
             [node("Icon", [rect(44, 44), image(BACK)])]),
        label("Title", 400, 70, 0, 0, 40, "#ffe082", key="GiftBag_Title", bold=True, outline="#000000c0")])
    rows = [gift_row("Vip", 430, 38, 2, [CROWN, GEM], ["VIP", "300"]),
            gift_row("Card", 240, 39, 2, [GEM, GEM]),
            gift_row("Day1", 50, 42, 2, daily=True),
            gift_row("Day2", -140, 43, 3, daily=True),
            gift_row("Day3", -330, 44, 4, daily=True)]
    comp = {"type": "GiftBagPage", "pageType": "Main", "vipItem": "Content/Vip", "monthlyCardItem": "Content/Card",
            "dayItems": ["Content/Day1", "Content/Day2", "Content/Day3"], "backBtn": "Content/Top/BackBtn"}
    return page("GiftBagPage", comp, [node("Content", [stretch(), image(STORE_BG)], [top] + rows)], popup=False)


def offer_pop(name, store_id, icon, button_sprite, price_icon=None):
    item = node("Item", [rect(560, 520, 0, -10), {
        "type": "StoreItem", "storeId": store_id, "nameTxt": "Name", "otherNumTxt": "Left", "buyBtn": "BuyBtn",
        "buyBtnTxt": "BuyBtn/Text", "disCount": "Discount", "info": "Info", "infoItems": ["Slot"]}], [
        label("Name", 480, 60, 0, 214, 36, "#ffe082", bold=True, outline="#000000c0"),
        node("Glow", [rect(260, 260, 0, 60), image("Art/UI/store/glow.svg")]),
        slot("Slot", 0, 50, 150, icon, 30, count_color="#ffe082"),
        label("Info", 480, 60, 0, -84, 22, WHITE, wrap=True),
        label("Left", 480, 30, 0, -126, 20, "#ffcc80"),
        button("BuyBtn", 290, 76, 0, -190, button_sprite, 28, icon=price_icon),
    ] + discount_badge(200, 180))
    content = node("Content", [rect(600, 620), image(PANEL_DARK)], [item, close_button(270, 280)])
    comp = {"type": name, "pageType": "Popup", "storeItem": "Content/Item", "closeBtn": "Content/CloseBtn"}
    return page(name, comp, [content])


def reward_row():
    return {"name": "RewardRow", "active": False, "components": [rect(130, 150), image(FRAMES[0])], "children": [
        node("icon", [rect(84, 84, 0, 14), image()]),
        label("count", 124, 30, 0, -50, 22, WHITE, bold=True, outline="#000000c0")]}


def award_card(name="AwardCardItem", w=150, h=190, big=False):
    s = 1.7 if big else 1.0
    return {"name": name, "active": not big, "components": [rect(w, h), {
        "type": "AwardCardItem", "bgSprite": FRAMES, "bgDefaultSpr": FRAMES[0], "bgImg": "Frame",
        "countTxt": "Count", "nameTxt": "Name", "curIcon": "Icon", "starObj": "Stars",
        "stars": ["Stars/S%d" % i for i in range(5)], "technologyDes": "TechDes", "technologyNameTxt": "TechName"}],
        "children": [
            node("Frame", [stretch(), image(FRAMES[0])]),
            node("Icon", [rect(86 * s, 86 * s, 0, 22 * s), image()]),
            label("Name", w - 12, 30 * s, 0, h / 2 - 20 * s, int(16 * s), WHITE, bold=True, outline="#000000c0",
                  best_fit=True),
            label("Count", w - 12, 30 * s, 0, -h / 2 + 22 * s, int(22 * s), "#ffe082", bold=True, outline="#000000c0"),
            node("Stars", [rect(w, 20 * s, 0, -h / 2 + 48 * s)],
                 [node("S%d" % i, [rect(18 * s, 18 * s, (i - 2) * 19 * s, 0), image("Art/UI/star_on.svg")])
                  for i in range(5)], active=False),
            label("TechName", w - 12, 26 * s, 0, h / 2 + 16 * s, int(18 * s), WHITE, bold=True, active=False),
            label("TechDes", w + 120, 30 * s, 0, -h / 2 - 22 * s, int(17 * s), "#ffcc80", wrap=True, active=False),
        ]}


def card_pool():
    return {"name": "AwardCardItem", **{k: v for k, v in award_card().items() if k != "name"}, "active": False}


def open_box_page():
    card = award_card("CardShow", 260, 330, big=True)
    new_tower = node("NewTower", [rect(600, 640, 0, 40), image(PANEL_DARK), {
        "type": "NewTowerShow", "icon": "Icon", "nameTxt": "Name", "titleTxt": "Title", "confirmBtn": "ConfirmBtn"}], [
        label("Title", 540, 70, 0, 250, 44, "#ffd54f", bold=True, outline="#000000c0"),
        node("Glow", [rect(360, 360, 0, 30), image("Art/UI/store/glow.svg")]),
        node("Icon", [rect(240, 240, 0, 30), image()]),
        label("Name", 500, 50, 0, -150, 34, WHITE, bold=True, outline="#000000c0"),
        button("ConfirmBtn", 220, 76, 0, -245, "Art/UI/button_green.svg", 28, key="Confirm")], active=False)
    all_cards = node("AllCards", [rect(680, 900, 0, -20), image(PANEL_DARK)], [
        node("Grid", [rect(640, 640, 0, 100), {"type": "GridLayoutGroup", "cellSize": [150, 190], "spacing": [10, 44],
                                               "constraint": "FixedColumnCount", "constraintCount": 4,
                                               "childAlignment": "MiddleCenter"}]),
        button("AdsBtn", 420, 80, 0, -300, "Art/UI/button_purple.svg", 24, icon=PLAY),
        button("ConfirmBtn", 240, 80, 0, -396, "Art/UI/button_green.svg", 28)], active=False)
    content = node("Content", [stretch()], [
        label("Title", 640, 80, 0, 500, 52, "#ffd54f", bold=True, outline="#000000c0"),
        node("Rays", [rect(520, 520, 0, 80), image("Art/UI/store/glow.svg")]),
        node("Box", [rect(300, 300, 0, 80), image("Art/Items/box_ADS.svg")]),
        node("Tap", [stretch(), image(color="#00000001", raycast=True), {"type": "Button", "transition": "None"}], [
            label("Text", 500, 50, 0, -330, 30, WHITE, bold=True, outline="#000000c0")]),
        card, all_cards, new_tower])
    comp = {"type": "OpenBoxPage", "pageType": "Popup", "titleTxt": "Content/Title", "adsBtn": "Content/AllCards/AdsBtn",
            "adsBtnTxt": "Content/AllCards/AdsBtn/Text", "confirmBtn": "Content/AllCards/ConfirmBtn",
            "confirmTxt": "Content/AllCards/ConfirmBtn/Text", "tapBtn": "Content/Tap", "tapTxt": "Content/Tap/Text",
            "boxSprite": ["Art/Items/box_ADS.svg", "Art/Items/box_Normal.svg", "Art/Items/box_Super.svg",
                          "Art/Items/box_Chapter.svg", "Art/Items/box_Boss.svg", "Art/Items/box_CardLevel.svg"],
            "boxImg": "Content/Box", "awardTran": "Content/AllCards/Grid", "awardPre": "AwardCardItem",
            "cardShowItem": "Content/CardShow", "boxCardContent": "Content/AllCards", "modelShow": "Content/NewTower"}
    root = page("OpenBoxPage", comp, [content])
    root["children"][0]["components"][1]["color"] = "#ffffffff"
    root["components"] = root["components"][:2]
    return root


def show_reward_pop():
    content = node("Content", [rect(640, 640), image(PANEL_DARK)], [
        label("Title", 560, 70, 0, 262, 44, "#ffd54f", bold=True, outline="#000000c0"),
        node("Grid", [rect(580, 340, 0, 50), {"type": "GridLayoutGroup", "cellSize": [130, 150], "spacing": [12, 16],
                                              "constraint": "FixedColumnCount", "constraintCount": 4,
                                              "childAlignment": "MiddleCenter"}]),
        button("AdBtn", 300, 76, 0, -166, "Art/UI/button_purple.svg", 24, icon=PLAY),
        button("OkBtn", 240, 76, 0, -256, "Art/UI/button_green.svg", 28)])
    comp = {"type": "ShowRewardPop", "pageType": "Popup", "showItem": "RewardRow", "scrollRect": "Content/Grid",
            "adBtn": "Content/AdBtn", "adBtnTxt": "Content/AdBtn/Text", "determine": "Content/OkBtn",
            "determineTxt": "Content/OkBtn/Text", "titleTxt": "Content/Title"}
    return page("ShowRewardPop", comp, [content])


def offline_pop():
    content = node("Content", [rect(600, 560), image(PANEL)], [
        node("TitleBar", [rect(540, 72, 0, 220), image(color="#8d6e63")]),
        label("Title", 520, 72, 0, 220, 34, "#fff3e0", bold=True),
        node("Icon", [rect(140, 140, 0, 90), image("Art/icons/money-bag.svg")]),
        label("Tip", 520, 70, 0, -20, 24, DARK, wrap=True),
        label("Num", 400, 56, 0, -78, 40, "#f9a825", bold=True, outline="#00000060"),
        button("AdsBtn", 250, 76, -132, -200, "Art/UI/button_purple.svg", 24, icon=PLAY),
        button("CloseBtn", 220, 76, 132, -200, "Art/UI/button_green.svg", 28)])
    comp = {"type": "OfflineRewardPop", "pageType": "Popup", "titleTxt": "Content/Title", "tipTxt": "Content/Tip",
            "numTxt": "Content/Num", "btnTxt": "Content/AdsBtn/Text", "closeTxt": "Content/CloseBtn/Text",
            "adsBtn": "Content/AdsBtn", "closeBtn": "Content/CloseBtn"}
    return page("OfflineRewardPop", comp, [content])


def score_pop():
    content = node("Content", [rect(580, 480), image(PANEL)], [
        label("Title", 520, 70, 0, 170, 36, DARK, key="Score_Title", bold=True),
        node("Stars", [rect(400, 80, 0, 70)], [node("S%d" % i, [rect(70, 70, (i - 2) * 78, 0),
                                                               image("Art/UI/star_on.svg")]) for i in range(5)]),
        label("Tip", 520, 60, 0, -20, 26, BROWN, key="Score_Tip", wrap=True),
        button("RateBtn", 240, 76, 0, -120, "Art/UI/button_green.svg", 28, key="Score_Rate"),
        close_button(260, 210)])
    comp = {"type": "ScorePop", "pageType": "Popup", "rateBtn": "Content/RateBtn", "closeBtn": "Content/CloseBtn"}
    return page("ScorePop", comp, [content])


def time_item_pop():
    segs = [node("Seg%d" % i, [rect(88, 26, -188 + 94 * i, 0), image("Art/UI/progress_back.svg")]) for i in range(5)]
    content = node("Content", [rect(600, 640), image(PANEL_DARK)], [
        label("Name", 520, 64, 0, 260, 40, "#ffd54f", bold=True, outline="#000000c0"),
        node("Glow", [rect(220, 220, 0, 140), image("Art/UI/store/glow.svg")]),
        node("Icon", [rect(130, 130, 0, 140), image()]),
        label("Desc", 520, 60, 0, 30, 24, WHITE, wrap=True),
        node("Clock", [rect(40, 40, -90, -30), image("Art/icons/hourglass-not-done.svg")]),
        label("Time", 200, 44, 20, -30, 32, "#80deea", bold=True, outline="#00000080"),
        node("Segments", [rect(480, 30, 0, -90)], segs),
        node("Award", [rect(520, 40, 0, -132)], [node("Gem", [rect(34, 34, -215, 0), image(GEM)]),
                                                  label("Text", 440, 40, 20, 0, 21, "#ffcc80", wrap=True)]),
        button("WatchBtn", 280, 80, 0, -226, "Art/UI/button_purple.svg", 28, icon=PLAY),
        node("Teach", [rect(80, 80, 130, -270), image("Art/icons/up-arrow.svg")], active=False),
        close_button(270, 290)])
    comp = {"type": "TimeItemPop", "pageType": "Popup", "nameTxt": "Content/Name", "descTxt": "Content/Desc",
            "timeTxt": "Content/Time", "awardTxt": "Content/Award/Text", "watchTxt": "Content/WatchBtn/Text",
            "icon": "Content/Icon", "watchBtn": "Content/WatchBtn", "closeBtn": "Content/CloseBtn",
            "segments": ["Content/Segments/Seg%d" % i for i in range(5)], "teachObj": "Content/Teach"}
    return page("TimeItemPop", comp, [content])


def card_item():
    return {"name": "CardItem", "active": False, "components": [rect(160, 220), {
        "type": "CardItem", "iconImg": "Icon", "nameTxt": "Name", "levelTxt": "Level", "fillImg": "Bar/Fill",
        "fillTxt": "Bar/Text", "upObj": "Up"}], "children": [
        node("Frame", [stretch(), image(FRAMES[1])]),
        node("Icon", [rect(100, 100, 0, 24), image()]),
        label("Name", 150, 30, 0, 90, 20, WHITE, key="", bold=True, outline="#000000c0"),
        label("Level", 60, 30, -50, -44, 20, "#ffe082", bold=True, outline="#000000c0"),
        node("Bar", [rect(140, 26, 0, -86), image("Art/UI/progress_back.svg")], [
            node("Fill", [stretch(), image("Art/UI/progress_fill.svg", imageType="Filled", fillMethod="Horizontal")]),
            label("Text", 140, 26, 0, 0, 17, WHITE, bold=True, outline="#000000c0")]),
        node("Up", [rect(36, 36, 60, -60), image("Art/UI/red_dot.svg")], active=False)]}


OUTPUTS = {}


def write(sub, name, tree):
    OUTPUTS[os.path.join(ROOT, sub, name + ".json")] = template_text(tree)


def main():
    write("UIPage", "StorePage", store_page())
    write("UIPage", "GiftBagPage", gift_page())
    write("UIPage", "FreeDiamondsPop", offer_pop("FreeDiamondsPop", 1, GEM, "Art/UI/button_purple.svg", PLAY))
    write("UIPage", "FreeGoldsPop", offer_pop("FreeGoldsPop", 53, GOLD, "Art/UI/button_purple.svg", PLAY))
    write("UIPage", "SuperGemPop", offer_pop("SuperGemPop", 51, GEM, "Art/UI/button_yellow.svg"))
    write("UIPage", "SuperGoldPop", offer_pop("SuperGoldPop", 52, GOLD, "Art/UI/button_blue.svg", GEM))
    write("UIPage", "OpenBoxPage", open_box_page())
    write("UIPage", "ShowRewardPop", show_reward_pop())
    write("UIPage", "OfflineRewardPop", offline_pop())
    write("UIPage", "ScorePop", score_pop())
    write("UIPage", "TimeItemPop", time_item_pop())
    write("UIPoolChild", "StoreTechItem", tech_item())
    write("UIPoolChild", "RewardRow", reward_row())
    write("UIPoolChild", "AwardCardItem", card_pool())
    write("UIPoolChild", "CardItem", card_item())
    return write_or_check("gen_store_pages", OUTPUTS, "--check" in sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
