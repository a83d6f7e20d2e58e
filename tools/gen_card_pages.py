#!/usr/bin/env python3
"""Writes the templates of the hero-card, skill, tool-card and technology pages.

    python3 tools/gen_card_pages.py           # writes data/UI/UIPage/*.json and data/UI/UIPoolChild/*.json
    python3 tools/gen_card_pages.py --check   # fails (and names the file) when a written file differs

Laid out in the 720 x 1280 reference canvas, y up, positions relative to the parent's centre
unless anchored. Object references are child paths relative to the component's object.
The technology page's body is written twice: as a page of its own and as the hero page's tab.
"""

import os
import sys

from common import write_or_check
from ui_templates import image, node, rect_transform, template_text

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
DATA = os.path.join(ROOT, "data")

ART = "Art/UI/cards/"
QUALITY_FRAMES = [ART + f"card_q{q}.svg" for q in range(4)]
SLOT_CLASSES = ["Elite", "Attack", "Assist", "Defend"]
HURT_ICONS = ["Art/icons/bullseye.svg", "Art/icons/collision.svg", "Art/icons/fire.svg", "Art/icons/ice.svg",
              "Art/icons/bow-and-arrow.svg", "Art/icons/high-voltage.svg"]
EXTRA_ICONS = ["Art/icons/crossed-swords.svg", "Art/icons/glowing-star.svg", "Art/icons/telescope.svg",
               "Art/icons/anger-symbol.svg", "Art/icons/comet.svg"]
GOLD, PARTS, DEBRIS = "Art/icons/coin.svg", "Art/icons/puzzle-piece.svg", "Art/icons/nut-and-bolt.svg"
CARD_DEBRIS = "Art/Items/pack_q1.svg"
BROWN, CREAM, WHITE, GOLDEN, GREEN = "#4e342e", "#fff3e0", "#ffffff", "#ffd54f", "#69f0ae"


# ----- building blocks ------------------------------------------------------------------------

rt = rect_transform


def filled_image(sprite, color=None):
    c = {"type": "Image", "sprite": sprite, "raycastTarget": False, "imageType": "Filled",
         "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 1}
    if color:
        c["color"] = color
    return c


def text(content="", size=26, color=WHITE, align="MiddleCenter", bold=False, outline=True, wrap=False):
    c = {"type": "Text", "fontSize": size, "color": color, "alignment": align, "raycastTarget": False,
         "horizontalOverflow": "Wrap" if wrap else "Overflow"}
    if content:
        c["text"] = content
    if bold:
        c["fontStyle"] = "Bold"
    if outline:
        c["outlineColor"] = "#000000b0"
    return c


def uitext(key="", size=0):
    c = {"type": "UIText"}
    if key:
        c["key"] = key
    if size:
        c["size"] = size
    return c


def label(name, size, pos, key=None, content="", fsize=26, color=WHITE, align="MiddleCenter", bold=False,
          outline=True, wrap=False, active=True, **anchor):
    comps = [rt(size, pos, **anchor), text(content, fsize, color, align, bold, outline, wrap)]
    if key is not None:
        comps.append(uitext(key))
    return node(name, comps, active=active)


def icon(name, sprite, size, pos, color=None, active=True):
    return node(name, [rt(size, pos), image(sprite, color)], active=active)


def button(name, size, pos, sprite, key=None, fsize=28, caption="", children=None, active=True, **anchor):
    kids = []
    if key is not None or caption:
        kids.append(node("Text", [rt(stretch=True), text(caption, fsize, WHITE, "MiddleCenter", True)] +
                         ([uitext(key)] if key is not None else [])))
    kids += children or []
    comps = [rt(size, pos, **anchor), image(sprite, raycast=True), {"type": "Button", "transition": "ColorTintAndScale"}]
    return node(name, comps, kids, active=active)


def icon_button(name, size, pos, back, glyph, **anchor):
    return button(name, size, pos, back, children=[icon("Icon", glyph, [size[0] * 0.6, size[1] * 0.6], [0, 0])],
                  **anchor)


def bar(name, size, pos, fill_sprite="Art/UI/progress_fill.svg", with_text=True, fsize=16):
    kids = [node("Fill", [rt(stretch=True), filled_image(fill_sprite)])]
    if with_text:
        kids.append(node("Text", [rt(stretch=True), text("", fsize, WHITE, "MiddleCenter", True)]))
    return node(name, [rt(size, pos), image("Art/UI/progress_back.svg")], kids)


def stars(name, count, size, pos, step):
    kids = [icon(f"S{i}", "Art/UI/star_on.svg", [size, size], [(i - (count - 1) / 2) * step, 0]) for i in range(count)]
    return node(name, [rt([count * step, size], pos), {"type": "StarRow", "stars": [f"S{i}" for i in range(count)]}],
                kids)


def popup(name, page_component, size, content_children, extra_components=None, dim=0.7):
    """A pop-up: dimmed full-screen back (blocking clicks) and a panel that grows in."""
    comps = [rt(stretch=True), page_component,
             {"type": "UIDoTweenAnim", "imageBg": "Bg", "contentNode": "Content", "imageBgAlphaValue": dim,
              "imageBgTime": 0.2, "contentNodeTime": 0.25}] + (extra_components or [])
    return node(name, comps, [
        node("Bg", [rt(stretch=True), image(color="#000000b0", raycast=True)]),
        node("Content", [rt(size, [0, 0]), image("Art/UI/panel_dark.svg", raycast=True)], content_children),
    ], active=False)


def close_button(pos):
    return icon_button("CloseBtn", [76, 76], pos, "Art/UI/round_button_red.svg", "Art/icons/cross-mark.svg")


def pill(name, sprite, pos, width=170):
    return node(name, [rt([width, 54], pos), image("Art/UI/panel_dark.svg")], [
        icon("Icon", sprite, [44, 44], [-width / 2 + 30, 0]),
        label("Text", [width - 60, 44], [22, 0], content="0", fsize=24, color=GOLDEN, bold=True),
    ])


def hand(name, pos, active=False):
    return icon(name, "Art/icons/up-arrow.svg", [56, 56], pos, active=active)


# ----- cells ----------------------------------------------------------------------------------

def card_cell_children(tool):
    kids = [
        icon("Icon", "", [112, 112], [0, 24]),
        label("Level", [80, 32], [-30, 80], content="1", fsize=22, color=GOLDEN, align="MiddleLeft", bold=True),
        label("Name", [140, 40], [0, -50], key="", fsize=16, color=CREAM, bold=True, wrap=True),
        bar("Bar", [124, 22], [0, -80]),
        icon("Up", "Art/icons/up-arrow.svg", [36, 36], [52, 78], active=False),
    ]
    if not tool:
        kids.insert(3, node("HurtTypes", [rt([140, 24], [0, -50])], [
            icon(f"H{n}", HURT_ICONS[n - 1], [22, 22], [-55 + (n - 1) * 22, 0], active=False) for n in range(1, 7)]))
        kids += [
            icon("Choice", "Art/icons/check-mark-button.svg", [36, 36], [52, 36], active=False),
            node("NewTip", [rt([56, 26], [-40, 46]), image("Art/UI/button_red.svg")], [
                node("Text", [rt(stretch=True), text("", 16, WHITE, "MiddleCenter", True), uitext("New")])],
                active=False),
            node("Lock", [rt(stretch=True), image(color="#000000a8")], [
                icon("Icon", "Art/icons/locked.svg", [54, 54], [0, 20])], active=False),
        ]
    return kids


def card_fields(tool):
    f = {"iconImg": "Icon", "nameTxt": "Name", "levelTxt": "Level", "fillImg": "Bar/Fill", "fillTxt": "Bar/Text",
         "upObj": "Up", "button": "."}
    if not tool:
        f.update({"bgImg": ".", "choiceObj": "Choice", "newTipTxt": "NewTip/Text", "lockObj": "Lock",
                  "hurtTypes": [f"HurtTypes/H{n}" for n in range(1, 7)], "hurtTypeSprs": HURT_ICONS})
    return f


def tower_card_cell(name="TowerCardItem", pos=None, active=True):
    comp = {"type": "TowerCardItem"}
    comp.update(card_fields(False))
    return node(name, [rt([150, 200], pos), image(QUALITY_FRAMES[0], raycast=True),
                       {"type": "Button", "transition": "ColorTintAndScale"}, comp],
                card_cell_children(False), active=active)


def tool_card_cell(name, pos):
    comp = {"type": "LevelToolCard"}
    comp.update(card_fields(True))
    return node(name, [rt([150, 200], pos), image(QUALITY_FRAMES[3], raycast=True),
                       {"type": "Button", "transition": "ColorTintAndScale"}, comp], card_cell_children(True))


def skill_row():
    return node("SkillPageChild", [
        rt([660, 210], [0, 0], amin=[0.5, 1], pivot=[0.5, 0.5]), image("Art/UI/panel.svg"),
        {"type": "SkillPageChild", "icon": "Icon", "nameTxt": "Name", "decTxt": "Desc", "titleTxt": "Title",
         "equipedBtn": "EquipBtn", "equipedBtnTxt": "EquipBtn/Text", "limitedTxt": "Limited", "valueTxt": "Value",
         "nextValueTxt": "Next/Text", "nextItem": "Next", "numBarTxt": "Bar/Text", "numBarImg": "Bar/Fill"},
    ], [
        node("IconBack", [rt([136, 136], [-250, 10]), image("Art/UI/round_button_purple.svg")]),
        icon("Icon", "", [110, 110], [-250, 10]),
        label("Name", [260, 40], [-40, 70], key="", fsize=28, color=BROWN, align="MiddleLeft", bold=True,
              outline=False),
        label("Value", [150, 44], [220, 70], content="", fsize=32, color="#e65100", bold=True, outline=False),
        node("Next", [rt([150, 34], [220, 32])], [
            icon("Arrow", "Art/icons/up-arrow.svg", [26, 26], [-50, 0]),
            label("Text", [110, 34], [14, 0], content="", fsize=22, color="#2e7d32", bold=True, outline=False)]),
        label("Desc", [330, 64], [0, 14], key="", fsize=18, color="#6d4c41", align="MiddleLeft", outline=False,
              wrap=True),
        label("Title", [260, 28], [-40, -44], key="Upgrade_Skill_Info_Title", fsize=18, color=BROWN,
              align="MiddleLeft", outline=False),
        bar("Bar", [280, 24], [-30, -76]),
        button("EquipBtn", [170, 66], [220, -60], "Art/UI/button_green.svg", key="EQIUP", fsize=26),
        label("Limited", [240, 60], [200, -60], key="limited", fsize=20, color="#c62828", bold=True, outline=False,
              wrap=True, active=False),
    ], active=False)


def core_view(name, size, pos, empty_key="empty", icon_x=-200):
    return node(name, [rt(size, pos), image("Art/UI/panel.svg"),
                       {"type": "TechCoreView", "icon": "Body/Icon", "nameTxt": "Body/Name", "decTxt": "Body/Desc",
                        "stars": "Body/Stars", "emptyObj": "Empty", "body": "Body"}], [
        node("Body", [rt(stretch=True)], [
            node("IconBack", [rt([130, 130], [icon_x, 0]), image("Art/UI/frame_q2.svg")]),
            icon("Icon", "", [90, 90], [icon_x, 0]),
            label("Name", [360, 40], [icon_x + 280, size[1] / 2 - 36], key="", fsize=26, color=BROWN,
                  align="MiddleLeft", bold=True, outline=False),
            stars("Stars", 5, 24, [icon_x + 175, size[1] / 2 - 72], 26),
            label("Desc", [size[0] - 200, size[1] - 100], [icon_x + 280, -34], content="", fsize=20,
                  color="#5d4037", align="UpperLeft", outline=False, wrap=True),
        ]),
        label("Empty", [300, 50], [0, 0], key=empty_key, fsize=26, color="#8d6e63", bold=True, outline=False,
              active=False),
    ])


def pool_item():
    return node("TechnologyPoolItem", [
        rt([140, 170], [0, 0]), image("Art/UI/frame_q1.svg", raycast=True),
        {"type": "Button", "transition": "ColorTintAndScale"},
        {"type": "TechnologyPoolItem", "icon": "Icon", "stars": "Stars", "countTxt": "Count", "nameTxt": "Name",
         "choiceObj": "Choice", "placedObj": "Placed", "button": "."},
    ], [
        node("Choice", [rt([150, 180], [0, 0]), image(ART + "tab_light.svg")], active=False),
        icon("Icon", "", [84, 84], [0, 22]),
        stars("Stars", 5, 18, [0, -30], 20),
        label("Count", [60, 30], [40, 66], content="x1", fsize=20, color=GOLDEN, bold=True),
        label("Name", [136, 30], [0, -62], key="", fsize=16, color=WHITE, bold=True),
        icon("Placed", "Art/icons/check-mark-button.svg", [30, 30], [-48, 64], active=False),
    ])


def slot_item():
    normal = [ART + f"slot_{c}_normal.svg" for c in SLOT_CLASSES]
    locked = [ART + f"slot_{c}_lock.svg" for c in SLOT_CLASSES]
    unlocked = [ART + f"slot_{c}_unlock.svg" for c in SLOT_CLASSES]
    return node("TechCoreItem", [
        rt([128, 150], [0, 0]), image("", color="#00000000", raycast=True),
        {"type": "Button", "transition": "Scale"},
        {"type": "TechCoreItem", "bgImg": "Bg", "coreImg": "Open/Core", "addImg": "Open/Add", "lockObj": "Lock",
         "unlockObj": "Open", "unlockTxt": "Lock/Text", "starImg": "Open/Stars", "technologyBgNormal": normal,
         "technologyBgLock": locked, "technologyBgUnlock": unlocked, "button": "."},
    ], [
        node("Bg", [rt([120, 120], [0, 12]), image(unlocked[1])]),
        node("Open", [rt(stretch=True)], [
            icon("Core", "", [70, 70], [0, 12], active=False),
            node("Add", [rt([1, 1], [0, 0])]),
            stars("Stars", 5, 18, [0, -62], 20),
        ]),
        node("Lock", [rt(stretch=True)], [
            label("Text", [150, 30], [0, -62], key="LV_LIMITED", fsize=17, color="#cfd8dc", bold=True)],
            active=False),
    ], active=False)


# ----- hero page tabs -------------------------------------------------------------------------

SECTION = 276


def tower_tab():
    content_height = 30 + 5 * SECTION + 20
    sections = []
    titles = []
    for j in range(5):
        y = -(30 + j * SECTION)
        sections.append(node(f"Title{j}", [rt([680, 40], [0, y], amin=[0.5, 1], pivot=[0.5, 0.5]),
                                           image("Art/UI/panel_dark.svg")], [
            label("Text", [660, 40], [0, 0], key="", fsize=24, color=GOLDEN, bold=True)]))
        titles.append(f"Content/Title{j}/Text")
        row_y = -(30 + 40 + 116 + j * SECTION)
        if j == 0:
            sections.append(node("ToolRow", [rt([680, 210], [0, row_y], amin=[0.5, 1], pivot=[0.5, 0.5])], [
                tool_card_cell("LevelCard", [-255, 0]), tool_card_cell("PosCard", [-85, 0]),
                hand("UpgradeTeach", [-255, -90])]))
        else:
            sections.append(node(f"Row{j}", [rt([680, 210], [0, row_y], amin=[0.5, 1], pivot=[0.5, 0.5])]))
    sections.append(hand("Teach", [-255, -(30 + 40 + 116 + SECTION) - 90]))
    comp = {"type": "TowerPage", "levelCard": "Content/ToolRow/LevelCard", "posCard": "Content/ToolRow/PosCard",
            "towerCardTran": [f"Content/Row{j}" for j in range(1, 5)], "towerPre": "UI/UIPoolChild/TowerCardItem",
            "bgSprList": QUALITY_FRAMES, "titleList": titles, "teachObj": "Content/Teach",
            "upgradeTeachObj": "Content/ToolRow/UpgradeTeach", "Content": "."}
    return node("Page0", [rt(stretch=True), image(color="#00000001", raycast=True), comp,
                          {"type": "ScrollRect", "content": "Content", "horizontal": False, "vertical": True},
                          {"type": "RectMask2D"}], [
        node("Content", [rt([720, content_height], [0, 0], amin=[0.5, 1], pivot=[0.5, 1])], sections)])


def skill_tab():
    return node("Page2", [rt(stretch=True), {"type": "SkillPage", "titleTxt": "Title/Text",
                                              "pre": "UI/UIPoolChild/SkillPageChild", "listTran": "List"}], [
        node("Title", [rt([680, 60], [0, -40], amin=[0.5, 1]), image("Art/UI/panel_dark.svg")], [
            label("Text", [660, 60], [0, 0], key="Skill", fsize=30, color=GOLDEN, bold=True)]),
        node("List", [rt([720, 800], [0, -90], amin=[0.5, 1], pivot=[0.5, 1])]),
    ])


def coming_soon(name, glyph):
    return node(name, [rt(stretch=True)], [
        icon("Icon", glyph, [180, 180], [0, 90]),
        label("Text", [600, 60], [0, -60], key="Coming_Soon", fsize=36, color=GOLDEN, bold=True),
    ])


def technology_body(top):
    """The slots by class, the totals panel and the buttons; `top` is the page area's top offset."""
    def row_label(key, y):
        return label(f"{key}Label", [300, 34], [0, y], key=key, fsize=22, color="#b0bec5", bold=True)
    return node("Body", [rt(stretch=True, omin=[0, 0], omax=[0, -top])], [
        row_label("Attack", 470),
        node("AttackRow", [rt([680, 150], [0, 385]),
                           {"type": "HorizontalLayoutGroup", "spacing": 24, "childAlignment": "MiddleCenter",
                            "childForceExpandWidth": False, "childForceExpandHeight": False}]),
        row_label("Elite", 292),
        node("Center", [rt([680, 150], [0, 205])], [node("E0", [rt([128, 150], [-120, 0])]),
                                                      node("E1", [rt([128, 150], [120, 0])])]),
        row_label("Defend", 112),
        node("DefendRow", [rt([680, 150], [0, 25])],
             [node(f"P{i}", [rt([128, 150], [(i - 2) * 134, 0])]) for i in range(5)]),
        row_label("Assist", -68),
        node("AssistRow", [rt([680, 150], [0, -155]),
                           {"type": "HorizontalLayoutGroup", "spacing": 24, "childAlignment": "MiddleCenter",
                            "childForceExpandWidth": False, "childForceExpandHeight": False}]),
        node("Totals", [rt([640, 170], [0, -320]), image("Art/UI/panel.svg")], [
            label("Title", [600, 34], [0, 62], key="Technology_Total", fsize=22, color=BROWN, bold=True,
                  outline=False),
            label("Text", [600, 110], [0, -18], content="", fsize=20, color="#3e2723", align="UpperLeft",
                  outline=False, wrap=True),
        ]),
        button("TotalsBtn", [240, 80], [-170, -460], "Art/UI/button_blue.svg", key="Technology_Total", fsize=22),
        button("BagBtn", [240, 80], [170, -460], "Art/UI/button_yellow.svg", key="TechnologyPool", fsize=24),
        hand("Teach", [-120, 120]),
    ])


def technology_fields(prefix, embedded):
    return {"type": "TechnologyPage", "pageType": "Main", "embedded": embedded,
            "centerCorePre": "UI/UIPoolChild/TechCoreItem", "coreItemPre": "UI/UIPoolChild/TechCoreItem",
            "centerTran": [prefix + "Center/E0", prefix + "Center/E1"],
            "coreItemTran": [prefix + "AttackRow", prefix + "DefendRow", prefix + "AssistRow"],
            "bagBtn": prefix + "BagBtn", "bagBtnTxt": prefix + "BagBtn/Text", "allValueTxt": prefix + "Totals/Text",
            "allValuePanel": prefix + "Totals", "allValueBtn": prefix + "TotalsBtn",
            "technologyTeachObj": prefix + "Teach"}


def technology_tab():
    return node("Page1", [rt(stretch=True), technology_fields("Body/", True)], [technology_body(0)])


TAB_ICONS = ["Art/icons/castle.svg", "Art/icons/light-bulb.svg", "Art/icons/high-voltage.svg",
             "Art/icons/clipboard.svg", "Art/icons/party-popper.svg"]
TAB_KEYS = ["Turret_Tab_Tower", "Turret_Tab_Technology", "Turret_Tab_Skill", "Turret_Tab_Task",
            "Turret_Tab_Activity"]


def tab_button(i):
    kids = [
        node("Light", [rt([144, 130], [0, 0]), image(ART + "tab_light.svg")], active=(i == 0)),
        icon("icon", TAB_ICONS[i], [64, 64], [0, 16]),
        label("Text", [144, 36], [0, -40], key=TAB_KEYS[i], fsize=22, bold=True),
        icon("RedPoint", "Art/UI/red_dot.svg", [26, 26], [48, 44], active=False),
    ]
    if i > 0:
        kids.append(node("lock", [rt(stretch=True)], [
            icon("Icon", "Art/icons/locked.svg", [50, 50], [0, 18]),
            label("Text", [140, 44], [0, -38], key="UnTechnology", fsize=16, color="#cfd8dc", bold=True, wrap=True),
        ], active=False))
    return node(f"Tab{i}", [rt([144, 130], [(i - 2) * 144, 0]), image("", color="#00000001", raycast=True),
                            {"type": "Button", "transition": "Scale"}], kids)


def header(title_key=None, currencies=True):
    kids = [icon_button("CloseBtn", [84, 84], [60, -55], "Art/UI/round_button_blue.svg", "Art/icons/left-arrow.svg",
                        amin=[0, 1])]
    if title_key:
        kids.append(label("Title", [360, 60], [0, -55], key=title_key, fsize=34, color=GOLDEN, bold=True,
                          amin=[0.5, 1]))
    if currencies:
        kids += [pill("Gold", GOLD, [-465, -55], 150), pill("Parts", PARTS, [-305, -55], 150),
                 pill("Debris", DEBRIS, [-145, -55], 150)]
        for k in kids[-3:]:
            k["components"][0].update({"anchorMin": [1, 1], "anchorMax": [1, 1]})
    return node("Header", [rt(stretch=True, omin=[0, 0], omax=[0, 0]), image(color="#00000000")], kids)


def turret_page():
    pages = [tower_tab(), technology_tab(), skill_tab(), coming_soon("Page3", "Art/icons/clipboard.svg"),
             coming_soon("Page4", "Art/icons/party-popper.svg")]
    for p in pages:
        p["active"] = False
    comp = {"type": "TurretPage", "pageType": "Main",
            "pages": [f"Pages/Page{i}" for i in range(5)], "buttons": [f"TabBar/Tab{i}" for i in range(1, 5)],
            "tabButtons": [f"TabBar/Tab{i}" for i in range(5)], "towerPage": "Pages/Page0",
            "technologyPage": "Pages/Page1", "skillPage": "Pages/Page2", "dailyTaskPage": "Pages/Page3",
            "currencyItem": "Header/Gold/Text", "currencyObj": "Header/Gold",
            "balanceTxts": ["Header/Parts/Text", "Header/Debris/Text"],
            "technologyText": "TabBar/Tab1/lock/Text", "skillText": "TabBar/Tab2/lock/Text",
            "taskText": "TabBar/Tab3/lock/Text", "activityText": "TabBar/Tab4/lock/Text",
            "leftPosition": -720, "centerPosition": 0, "rightPosition": 720,
            "btnLight": [f"TabBar/Tab{i}/Light" for i in range(5)],
            "redPoint": [f"TabBar/Tab{i}/RedPoint" for i in range(5)], "closeBtn": "Header/CloseBtn"}
    return node("TurretPage", [rt(stretch=True), image(ART + "backdrop.svg", raycast=True), comp], [
        node("Pages", [rt(stretch=True, omin=[0, 130], omax=[0, -150]), {"type": "RectMask2D"}], pages),
        header(),
        node("TabBar", [rt([720, 130], [0, 65], amin=[0.5, 0]), image(ART + "tab_bar.svg", raycast=True)],
             [tab_button(i) for i in range(5)]),
    ], active=False)


def technology_page():
    comp = technology_fields("Body/", False)
    comp["closeBtn"] = "Header/CloseBtn"
    return node("TechnologyPage", [rt(stretch=True), image(ART + "backdrop.svg", raycast=True), comp], [
        technology_body(150), header("Technology", currencies=False)], active=False)


# ----- pop-ups --------------------------------------------------------------------------------

def value_row(i, y):
    return node(f"Value{i}", [rt([600, 56], [0, y]),
                              {"type": "ValueItem", "titleTxt": "Title", "curValueTxt": "Cur", "nextValueTxt": "Next",
                               "nextShowObj": ["Arrow"], "fillImg": "Bar/Fill"}], [
        label("Title", [220, 34], [-180, 8], key="", fsize=22, color=CREAM, align="MiddleLeft", bold=True),
        label("Cur", [160, 34], [40, 8], content="", fsize=24, color=WHITE, align="MiddleLeft", bold=True),
        icon("Arrow", "Art/icons/up-arrow.svg", [24, 24], [140, 8]),
        label("Next", [150, 34], [230, 8], content="", fsize=22, color=GREEN, align="MiddleLeft", bold=True),
        bar("Bar", [580, 10], [0, -20], with_text=False),
    ])


def extra_row(i, y):
    return node(f"Extra{i}", [rt([600, 52], [0, y]), image("Art/UI/panel_dark.svg")], [
        icon("Icon", EXTRA_ICONS[0], [40, 40], [-265, 0]),
        label("Text", [480, 40], [0, 0], key="", fsize=22, color=CREAM, align="MiddleLeft", bold=True),
        node("Lock", [rt(stretch=True)], [
            icon("Icon", "Art/icons/locked.svg", [36, 36], [-265, 0]),
            label("level", [50, 36], [-220, 0], content="", fsize=22, color=GOLDEN, bold=True),
            label("lockTxt", [420, 36], [40, 0], key="Star_Unlock", fsize=20, color="#b0bec5", align="MiddleLeft"),
        ], active=False),
    ])


def tower_info_pop():
    comp = {"type": "TowerInfoPop", "pageType": "Popup", "towerNameTitle": "Content/Title",
            "cardItem": "Content/Card", "heroSmallCard": "Content/Hero", "fightPowerTitle": "Content/Power/Title",
            "attributeTitle": "Content/AttrTitle", "fightPowerValues": "Content/Power/Value",
            "fightPowerNext": "Content/Power/Next", "choiceBtn": "Content/ChoiceBtn",
            "choiceBtnTxt": "Content/ChoiceBtn/Text", "upgradeBtn": "Content/UpgradeBtn",
            "upgradeBtnTxt": "Content/UpgradeBtn/Text", "cardNumTxt": "Content/Debris/Text",
            "coinNumTxt": "Content/Parts/Text",
            "spAttributeIcons": [f"Content/Extra{i}/Icon" for i in range(3)], "spAttributeSprs": EXTRA_ICONS,
            "spAttributeTxts": [f"Content/Extra{i}/Text" for i in range(3)],
            "spAttributelocks": [f"Content/Extra{i}/Lock" for i in range(3)],
            "valueItems": [f"Content/Value{i}" for i in range(4)], "teachObj": "Content/Teach",
            "closeBtn": "Content/CloseBtn"}
    content = [
        label("Title", [440, 60], [0, 490], key="", fsize=36, color=GOLDEN, bold=True),
        close_button([285, 490]),
        tower_card_cell("Card", [-190, 320]),
        icon("Hero", "", [92, 92], [-270, 490]),
        node("Power", [rt([300, 160], [120, 330]), image("Art/UI/panel.svg")], [
            label("Title", [280, 40], [0, 48], key="Fight_Power", fsize=24, color=BROWN, bold=True, outline=False),
            label("Value", [280, 56], [0, 0], content="", fsize=44, color="#e65100", bold=True, outline=False),
            label("Next", [280, 36], [0, -48], content="", fsize=24, color="#2e7d32", bold=True, outline=False),
        ]),
        label("AttrTitle", [600, 40], [0, 190], key="Tower_Attribute", fsize=26, color=GOLDEN, bold=True),
    ]
    content += [value_row(i, 140 - i * 62) for i in range(4)]
    content += [extra_row(i, -120 - i * 60) for i in range(3)]
    content += [
        pill("Parts", PARTS, [-150, -320], 220),
        pill("Debris", CARD_DEBRIS, [150, -320], 220),
        button("ChoiceBtn", [250, 88], [-150, -430], "Art/UI/button_green.svg", key="Equip", fsize=30),
        button("UpgradeBtn", [250, 88], [150, -430], "Art/UI/button_yellow.svg", key="STAR_UP", fsize=30),
        hand("Teach", [150, -510]),
    ]
    return popup("TowerInfoPop", comp, [660, 1100], content)


def level_tool_pop():
    comp = {"type": "LevelToolPop", "pageType": "Popup", "nameTxt": "Content/Title", "cardItem": "Content/Card",
            "decTitleTxt": "Content/DecTitle", "decTxt": "Content/Dec", "upgradeBtn": "Content/UpgradeBtn",
            "upgradeBtnTxt": "Content/UpgradeBtn/Text", "cardNumTxt": "Content/Copies/Text",
            "partNumTxt": "Content/Parts/Text", "toolCardTeachObj": "Content/Teach", "closeBtn": "Content/CloseBtn"}
    content = [
        label("Title", [440, 60], [0, 300], key="", fsize=36, color=GOLDEN, bold=True),
        close_button([260, 300]),
        tool_card_cell("Card", [-170, 120]),
        label("DecTitle", [320, 44], [110, 180], key="Basic_Turret_Level", fsize=26, color=GOLDEN, bold=True),
        label("Dec", [320, 150], [110, 70], key="", fsize=22, color=CREAM, align="UpperLeft", wrap=True),
        pill("Parts", PARTS, [-130, -90], 220),
        pill("Copies", "Art/icons/package.svg", [130, -90], 220),
        button("UpgradeBtn", [280, 90], [0, -220], "Art/UI/button_yellow.svg", key="UPGRADE", fsize=30),
        hand("Teach", [0, -300]),
    ]
    return popup("LevelToolPop", comp, [620, 720], content)


def change_pop():
    comp = {"type": "TechnologyChangePop", "pageType": "Popup", "titleTxt": "Content/Title",
            "detail": "Content/Detail", "equipBtn": "Content/EquipBtn", "equipBtnTxt": "Content/EquipBtn/Text",
            "takeOffBtn": "Content/TakeOffBtn", "takeOffBtnTxt": "Content/TakeOffBtn/Text",
            "itemPre": "UI/UIPoolChild/TechnologyPoolItem", "listTran": "Content/List/Content",
            "placeholders": [f"Content/List/Content/Blank{i}" for i in range(4)], "teachObj": "Content/Teach",
            "closeBtn": "Content/CloseBtn"}
    blanks = [node(f"Blank{i}", [rt([140, 170], [0, 0]), image("Art/UI/frame_q0.svg", color="#ffffff50")])
              for i in range(4)]
    content = [
        label("Title", [440, 60], [0, 450], key="Change_Technology", fsize=34, color=GOLDEN, bold=True),
        close_button([285, 450]),
        core_view("Detail", [600, 220], [0, 280]),
        button("EquipBtn", [230, 80], [-140, 125], "Art/UI/button_green.svg", key="Equip", fsize=28),
        button("TakeOffBtn", [230, 80], [140, 125], "Art/UI/button_red.svg", key="TakeOff_Tech", fsize=28),
        node("List", [rt([620, 560], [0, -200]), image("Art/UI/panel.svg", raycast=True),
                      {"type": "ScrollRect", "content": "Content", "horizontal": False}, {"type": "RectMask2D"}], [
            node("Content", [rt([600, 560], [0, -10], amin=[0.5, 1], pivot=[0.5, 1]),
                             {"type": "GridLayoutGroup", "cellSize": [140, 170], "spacing": [10, 10],
                              "constraint": "FixedColumnCount", "constraintCount": 4,
                              "childAlignment": "UpperCenter"},
                             {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}], blanks)]),
        hand("Teach", [-140, 60]),
    ]
    return popup("TechnologyChangePop", comp, [660, 1000], content)


def detail_pop(name, with_change):
    comp = {"type": name, "pageType": "Popup", "titleTxt": "Content/Title", "starTitleTxt": "Content/Next/Title",
            "view": "Content/View", "nextStars": "Content/Next/Stars", "nextObj": "Content/Next",
            "upgradeBtn": "Content/UpgradeBtn", "upgradeBtnTxt": "Content/UpgradeBtn/Text",
            "priceObj": "Content/Price", "priceTxt": "Content/Price/Text", "closeBtn": "Content/CloseBtn"}
    content = [
        label("Title", [420, 60], [0, 300], key="Technology_Info_Title", fsize=34, color=GOLDEN, bold=True),
        close_button([260, 300]),
        core_view("View", [560, 260], [0, 120]),
        node("Next", [rt([560, 50], [0, -50])], [
            label("Title", [160, 40], [-190, 0], key="Star_Level", fsize=24, color=CREAM, bold=True),
            icon("Arrow", "Art/icons/up-arrow.svg", [30, 30], [-80, 0]),
            stars("Stars", 5, 28, [60, 0], 32),
        ]),
        pill("Price", DEBRIS, [0, -130], 260),
    ]
    if with_change:
        comp.update({"changeBtn": "Content/ChangeBtn", "changeBtnTxt": "Content/ChangeBtn/Text"})
        content += [button("UpgradeBtn", [230, 84], [-130, -240], "Art/UI/button_yellow.svg", key="STAR_UP", fsize=28),
                    button("ChangeBtn", [230, 84], [130, -240], "Art/UI/button_blue.svg", key="Change_Core",
                           fsize=28)]
    else:
        content.append(button("UpgradeBtn", [260, 84], [0, -240], "Art/UI/button_yellow.svg", key="STAR_UP",
                              fsize=28))
    return popup(name, comp, [600, 700], content)


def tag(name, pos, width=120):
    return node(name, [rt([width, 56], pos), image("", color="#00000001", raycast=True),
                       {"type": "Button", "transition": "Scale"},
                       {"type": "TechnologyTag", "choiceImg": "On", "noChoiceImg": "Off", "title": "Text",
                        "textPos": [0, 2, 0, 0], "button": "."}], [
        node("Off", [rt(stretch=True), image("Art/UI/button_grey.svg")]),
        node("On", [rt(stretch=True), image("Art/UI/button_yellow.svg")], active=False),
        label("Text", [width, 50], [0, 0], content="", fsize=20, bold=True),
    ])


def pool_page():
    comp = {"type": "TechnologyPoolPage", "pageType": "Popup", "titleTxt": "Header/Title",
            "levelTags": [f"Filters/Level{i}" for i in range(5)], "classTags": [f"Filters/Class{i}" for i in range(4)],
            "itemPre": "UI/UIPoolChild/TechnologyPoolItem", "listTran": "List/Content", "closeBtn": "Header/CloseBtn"}
    filters = [tag(f"Level{i}", [(i - 2) * 130, 50]) for i in range(5)]
    filters += [tag(f"Class{i}", [(i - 1.5) * 150, -20], 140) for i in range(4)]
    return node("TechnologyPoolPage", [rt(stretch=True), image(ART + "backdrop.svg", raycast=True), comp], [
        header("TechnologyPool", currencies=False),
        node("Filters", [rt([700, 150], [0, -230], amin=[0.5, 1])], filters),
        node("List", [rt(stretch=True, omin=[20, 30], omax=[-20, -320]), image("Art/UI/panel_dark.svg", raycast=True),
                      {"type": "ScrollRect", "content": "Content", "horizontal": False}, {"type": "RectMask2D"}], [
            node("Content", [rt([640, 900], [0, -10], amin=[0.5, 1], pivot=[0.5, 1]),
                             {"type": "GridLayoutGroup", "cellSize": [140, 170], "spacing": [16, 16],
                              "constraint": "FixedColumnCount", "constraintCount": 4,
                              "childAlignment": "UpperCenter"},
                             {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}])]),
    ], active=False)


def pool_info_pop():
    comp = {"type": "TechnologyPoolInfoPop", "pageType": "Popup", "view": "Content/View",
            "reduceBtn": "Content/ReduceBtn", "reduceBtnTxt": "Content/ReduceBtn/Text",
            "upgradeBtn": "Content/UpgradeBtn", "upgradeBtnTxt": "Content/UpgradeBtn/Text",
            "closeBtn": "Content/CloseBtn"}
    return popup("TechnologyPoolInfoPop", comp, [600, 520], [
        label("Title", [420, 60], [0, 200], key="Technology_Info_Title", fsize=32, color=GOLDEN, bold=True),
        close_button([260, 200]),
        core_view("View", [560, 240], [0, 20]),
        button("ReduceBtn", [230, 84], [-130, -180], "Art/UI/button_red.svg", key="Reduce_Core", fsize=28),
        button("UpgradeBtn", [230, 84], [130, -180], "Art/UI/button_green.svg", key="STAR_UP", fsize=28),
    ])


def reduce_pop():
    comp = {"type": "TechnologyReducePop", "pageType": "Popup", "titleTxt": "Content/Title",
            "starTitleTxt": "Content/StarTitle", "tipTxt": "Content/Tip", "view": "Content/View",
            "countTxt": "Content/Count/Text", "rewardTxt": "Content/Reward/Text", "plusBtn": "Content/PlusBtn",
            "minusBtn": "Content/MinusBtn", "maxBtn": "Content/MaxBtn", "maxBtnTxt": "Content/MaxBtn/Text",
            "reduceBtn": "Content/ReduceBtn", "reduceBtnTxt": "Content/ReduceBtn/Text", "closeBtn": "Content/CloseBtn"}
    return popup("TechnologyReducePop", comp, [600, 760], [
        label("Title", [420, 60], [0, 330], key="Technology_Reduce_Title", fsize=32, color=GOLDEN, bold=True),
        close_button([260, 330]),
        core_view("View", [560, 240], [0, 150]),
        label("StarTitle", [200, 36], [-180, -5], key="Star_Level", fsize=22, color=CREAM, bold=True, active=False),
        button("MinusBtn", [80, 80], [-190, -60], "Art/UI/round_button_blue.svg", caption="-", fsize=40),
        node("Count", [rt([160, 70], [-60, -60]), image("Art/UI/panel.svg")], [
            label("Text", [160, 70], [0, 0], content="1", fsize=34, color=BROWN, bold=True, outline=False)]),
        button("PlusBtn", [80, 80], [70, -60], "Art/UI/round_button_blue.svg", caption="+", fsize=40),
        button("MaxBtn", [120, 80], [200, -60], "Art/UI/button_purple.svg", key="MAX", fsize=26),
        pill("Reward", DEBRIS, [0, -160], 260),
        label("Tip", [540, 40], [0, -220], key="Reduce_Core_Tip", fsize=20, color="#b0bec5"),
        button("ReduceBtn", [260, 88], [0, -300], "Art/UI/button_red.svg", key="Reduce_Core", fsize=30),
    ])


def model_show():
    comp = {"type": "ModelShow", "pageType": "Popup", "modAndHero": "Stage", "heroModel": "Stage/Hero",
            "heroName": "Name", "confirmBtn": "ConfirmBtn", "playAniSound": "Click_1"}
    return node("ModelShow", [rt(stretch=True), image(color="#000000c8", raycast=True), comp], [
        node("Stage", [rt([600, 600], [0, 80])], [
            icon("Glow", "Art/Effects/merge_flash.svg", [560, 560], [0, 0]),
            icon("Hero", "", [380, 380], [0, 0]),
        ], active=False),
        label("Name", [600, 70], [0, -290], key="", fsize=44, color=GOLDEN, bold=True),
        button("ConfirmBtn", [280, 90], [0, -420], "Art/UI/button_green.svg", key="Confirm", fsize=32),
    ], active=False)


# ----- output ---------------------------------------------------------------------------------

def outputs():
    files = {
        "UI/UIPage/TurretPage.json": turret_page(),
        "UI/UIPage/TechnologyPage.json": technology_page(),
        "UI/UIPage/TowerInfoPop.json": tower_info_pop(),
        "UI/UIPage/LevelToolPop.json": level_tool_pop(),
        "UI/UIPage/TechnologyChangePop.json": change_pop(),
        "UI/UIPage/TechnologyInfoPop.json": detail_pop("TechnologyInfoPop", True),
        "UI/UIPage/TechnologyPoolUpgradePop.json": detail_pop("TechnologyPoolUpgradePop", False),
        "UI/UIPage/TechnologyPoolPage.json": pool_page(),
        "UI/UIPage/TechnologyPoolInfoPop.json": pool_info_pop(),
        "UI/UIPage/TechnologyReducePop.json": reduce_pop(),
        "UI/UIPage/ModelShow.json": model_show(),
        "UI/UIPoolChild/TowerCardItem.json": tower_card_cell(active=False),
        "UI/UIPoolChild/SkillPageChild.json": skill_row(),
        "UI/UIPoolChild/TechCoreItem.json": slot_item(),
        "UI/UIPoolChild/TechnologyPoolItem.json": pool_item(),
    }
    return {path: template_text(tree) for path, tree in files.items()}


def main(argv):
    return write_or_check("gen_card_pages", outputs(), "--check" in argv)


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
