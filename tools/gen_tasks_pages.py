#!/usr/bin/env python3
"""Writes the templates of the tutorial guide, the settings and exit pop-ups and the task,
sign-in, event and map pages:

    data/GuideManager.json (with its lesson table)
    data/UI/UIPage/{OptionPop,ExitPage,DailyTaskPage,DailyAwardPop,ActivityPage,MapPage}.json
    data/UI/UIPoolChild/{DailyTaskChild,AchievementChild,DailyAwardChild,ActivityPageChild,MapPageItem}.json

    python3 tools/gen_tasks_pages.py

Positions are in the 720 x 1280 reference canvas, centre origin, y up.
"""

import sys
from pathlib import Path

from common import write_or_check
import ui_templates
from ui_templates import node, rect_transform, template_text

ROOT = Path(__file__).resolve().parent.parent
DATA = ROOT / "data"


def rt(size=None, pos=None, stretch=False, pivot=None, anchor=None):
    return rect_transform(size, pos, stretch, amin=anchor, pivot=pivot)


def image(sprite="", color=None, raycast=True, **extra):
    return ui_templates.image(sprite, color, raycast, **extra)


def text(size=28, color="#ffffff", align="MiddleCenter", bold=False, value="", overflow=True, **extra):
    c = {"type": "Text", "fontSize": size, "color": color, "alignment": align, "raycastTarget": False,
         "outlineColor": "#000000a0"}
    if overflow:
        c["horizontalOverflow"] = "Overflow"
    if bold:
        c["fontStyle"] = "Bold"
    if value:
        c["text"] = value
    c.update(extra)
    return c


def uitext(key, size=None):
    c = {"type": "UIText", "key": key}
    if size is not None:
        c["size"] = size
    return c


def label(name, size, pos, key, font=28, color="#ffffff", bold=False, align="MiddleCenter", **extra):
    comps = [rt(size, pos), text(font, color, align, bold, **extra), uitext(key or "")]
    return node(name, comps)


def button(name, size, pos, sprite, caption_key=None, caption_font=30, children=None, active=True):
    kids = list(children or [])
    if caption_key is not None:
        kids.append(label("Text", (size[0] - 10, size[1] - 10), (0, 0), caption_key, caption_font, bold=True))
    return node(name, [rt(size, pos), image(sprite), {"type": "Button", "scalePunch": True}], kids, active)


OUTPUTS = {}


def write(rel, obj):
    OUTPUTS[DATA / rel] = template_text(obj)


def popup_shell(name, component, size, title_key, children, close=True):
    """A pop-up: dim background, a panel with a title and a close button."""
    content = [label("Title", (size[0] - 40, 70), (0, size[1] / 2 - 60), title_key, 44, "#ffe082", True)]
    if close:
        content.append(button("CloseBtn", (76, 76), (size[0] / 2 - 46, size[1] / 2 - 46),
                              "Art/UI/round_button_red.svg",
                              children=[node("X", [rt((44, 44), (0, 0)),
                                                   image("Art/icons/cross-mark.svg", raycast=False)])]))
    content += children
    return node(name, [rt(stretch=True), component,
                       {"type": "UIDoTweenAnim", "imageBg": "Bg", "contentNode": "Content",
                        "imageBgAlphaValue": 0.65, "imageBgTime": 0.25, "contentNodeTime": 0.3}],
                [node("Bg", [rt(stretch=True), image(color="#00000000")]),
                 node("Content", [rt(size, (0, 0)), image("Art/UI/panel_dark.svg")], content)],
                active=False)


# ----- tutorial guide -----

# The elements the lessons point at, by page and child path; attached when the page exists.
LESSONS = [
    {"page": "MainPage", "path": "Bottom/BuyBtn", "shownWith": ["TeachBuy"], "teachStr": "Teach_Buy",
     "relativeStep": [{"relativeStep": "FirstBuy", "arrowDir": "DOWN"},
                      {"relativeStep": "SceondBuy", "arrowDir": "DOWN"}]},
    {"page": "MainPage", "path": "TurretBtn", "shownWith": ["TeachTower"], "teachStr": "Teach_Tower",
     "relativeStep": [{"relativeStep": "TowerUp", "arrowDir": "LEFT", "Optional": True}]},
    {"page": "MainPage", "path": "StoreBtn", "shownWith": ["TeachBox"], "teachStr": "Teach_Box",
     "relativeStep": [{"relativeStep": "OpenBox", "arrowDir": "RIGHT", "Optional": True},
                      {"relativeStep": "Score", "arrowDir": "RIGHT", "Optional": True}]},
    {"page": "MainPage", "path": "Bottom/SkillBtn", "shownWith": ["TeachSkill"], "teachStr": "Teach_Skill",
     "isControlGame": True, "relativeStep": [{"relativeStep": "Skill", "arrowDir": "DOWN"}]},
    {"page": "MainPage", "path": "LevelBar/BossPos/BossBtn", "isIndependent": True,
     "independentRecorderKey": "Teach_Once_Boss", "teachStr": "Teach_Boss",
     "relativeStep": [{"relativeStep": "Teach_End", "arrowDir": "UP", "Optional": True}]},
    {"page": "MainPage", "path": "DoubleDamageBtn", "isIndependent": True,
     "independentRecorderKey": "Teach_Once_DoubleAttack", "teachStr": "Teach_DoubleAttack",
     "independentCondition": {"_condition": ["GameFailedTeach"], "_compare": ["Equals"], "targetValue": [1]},
     "relativeStep": [{"relativeStep": "Teach_End", "arrowDir": "LEFT", "Optional": True}]},
    {"page": "MainPage", "path": "Bottom/AutoMergeBtn", "isIndependent": True,
     "independentRecorderKey": "Teach_Once_AutoMerge", "teachStr": "Teach_AutoMerge",
     "independentCondition": {"_condition": ["GameFailedTeach"], "_compare": ["Equals"], "targetValue": [3]},
     "relativeStep": [{"relativeStep": "Teach_End", "arrowDir": "DOWN", "Optional": True}]},
] + [
    # The level tool's lesson, whenever the tool can be upgraded: in to the upgrade, then back.
    {"page": page, "path": path, "sideLesson": "LevelTool", "back": back, "arrowDir": arrow, "teachStr": text}
    for page, path, back, arrow, text in [
        ("MainPage", "TurretBtn", False, "LEFT", "Teach_LevelTool"),
        ("TurretPage", "Pages/Page0/Content/ToolRow/LevelCard", False, "UP", "Teach_LevelToolCard"),
        ("LevelToolPop", "Content/UpgradeBtn", False, "UP", "Teach_LevelToolUp"),
        ("LevelToolPop", "Content/CloseBtn", True, "DOWN", "Teach_Back"),
        ("TurretPage", "Header/CloseBtn", True, "UP", "Teach_Back"),
    ]
]



def guide_manager():
    texts = [node(f"Text{d}", [rt((420, 110), (0, 0)), text(32, "#fff59d", bold=True, overflow=False,
                                                          horizontalOverflow="Wrap")])
             for d in ("Up", "Left", "Down", "Right")]
    for t in texts:
        t["active"] = False
    mask = node("Mask", [rt(stretch=True), {"type": "HoleImage", "color": "#000000b8"}], [
        node("MaskRect", [rt((200, 200), (0, 0)),
                          image("Art/UI/guide/frame.svg", raycast=False)]),
        node("Arrow", [rt((96, 96), (0, 0)), image("Art/UI/guide/arrow.svg", raycast=False)]),
    ] + texts, active=False)
    finger = node("Finger", [rt((96, 128), (0, 0), pivot=(0.22, 0.92)),
                             image("Art/UI/guide/finger.svg", raycast=False)], active=False)
    return node("GuideManager", [
        rt(stretch=True),
        {"type": "Canvas", "sortingOrder": 15},
        {"type": "GuideManager", "maskRect": "Mask/MaskRect", "maskBG": "Mask", "maskImage": "Mask/MaskRect",
         "anchor": "Mask", "arrowAnchor": "Mask/Arrow", "hole": "Mask",
         "arrowTeachTxt": ["Mask/TextUp", "Mask/TextLeft", "Mask/TextDown", "Mask/TextRight"],
         "guideFinger": "Finger", "testStartTeachStep": "FirstBuy", "lessons": LESSONS,
         "allConditions": [
             {"relativeStep": "FirstBuy", "_condition": ["MaxLevel"], "_compare": ["Equals"], "targetValue": [1]},
             {"relativeStep": "SceondBuy", "_condition": ["MaxLevel"], "_compare": ["Equals"], "targetValue": [1]},
         ]},
    ], [mask, finger])




# ----- settings and exit -----

def slider(name, pos):
    return node(name, [rt((330, 36), pos), {"type": "Slider", "fillRect": "Fill Area/Fill",
                                             "handleRect": "Handle Area/Handle"}], [
        node("Background", [rt(stretch=True), image("Art/UI/progress_back.svg")]),
        node("Fill Area", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                            "offsetMin": [6, 6], "offsetMax": [-6, -6]}],
             [node("Fill", [rt(stretch=True), image("Art/UI/progress_fill_blue.svg", raycast=False)])]),
        node("Handle Area", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                              "offsetMin": [16, 0], "offsetMax": [-16, 0]}],
             [node("Handle", [rt((48, 48), (0, 0)), image("Art/UI/tasks/knob.svg")])]),
    ])


def switch(name, pos, icon):
    return button(name, (84, 84), pos, "Art/UI/round_button_blue.svg", children=[
        node("Icon", [rt((56, 56), (0, 0)), image(icon, raycast=False)]),
        node("Off", [rt((40, 40), (26, -26)), image("Art/UI/tasks/off_mark.svg", raycast=False)], active=False),
    ])


def option_pop():
    rows = [
        label("MusicLabel", (180, 50), (-215, 230), "Music", 32, align="MiddleLeft"),
        switch("MusicBtn", (-70, 230), "Art/icons/musical-note.svg"),
        slider("MusicSlider", (140, 230)),
        label("SoundLabel", (180, 50), (-215, 120), "Sound", 32, align="MiddleLeft"),
        switch("SoundBtn", (-70, 120), "Art/icons/speaker-high-volume.svg"),
        slider("SoundSlider", (140, 120)),
        label("LanguageLabel", (180, 50), (-215, 20), "Language", 32, align="MiddleLeft"),
        node("Language", [rt((330, 64), (90, 20)), image("Art/UI/panel.svg"),
                          {"type": "Dropdown", "captionText": "Label", "itemHeight": 64, "itemFontSize": 30}],
             [label("Label", (300, 56), (0, 0), None, 30, "#263238", True)]),
        node("RateFix", [rt((560, 60), (0, -75)), {"type": "Toggle", "graphic": "Box/Check"}], [
            node("Box", [rt((56, 56), (-250, 0)), image("Art/UI/tasks/toggle_off.svg")],
                 [node("Check", [rt((56, 56), (0, 0)), image("Art/UI/tasks/toggle_on.svg", raycast=False)])]),
            label("Caption", (480, 50), (30, 0), "IsOtherUI_Set", 28, align="MiddleLeft"),
        ]),
        node("Uid", [rt((560, 44), (0, -142)), text(26, "#b0bec5")]),
        node("Version", [rt((560, 26), (0, -178)), text(18, "#78909c")]),
        button("CodeBtn", (250, 84), (-140, -240), "Art/UI/button_purple.svg", "ActiveCode", 28),
        button("SignInBtn", (250, 84), (140, -240), "Art/UI/button_yellow.svg", "Option_SignIn", 28),
        button("ResumeBtn", (250, 84), (-140, -345), "Art/UI/button_grey.svg", "Option_Restore", 24, active=False),
        button("ConfirmBtn", (250, 84), (140, -345), "Art/UI/button_green.svg", "Confirm", 30),
    ]
    redeem = node("Redeem", [rt(stretch=True), image(color="#000000a0")], [
        node("Panel", [rt((600, 420), (0, 0)), image("Art/UI/panel_dark.svg")], [
            label("Title", (540, 60), (0, 150), "Redeem_Code", 38, "#ffe082", True),
            node("Input", [rt((500, 80), (0, 40)), image("Art/UI/panel.svg"),
                           {"type": "InputField", "textComponent": "Text", "placeholder": "Placeholder",
                            "characterLimit": 32}], [
                node("Placeholder", [rt((470, 70), (0, 0)), text(28, "#78909c", overflow=False)]),
                node("Text", [rt((470, 70), (0, 0)), text(30, "#263238", bold=True)]),
            ]),
            button("ConfirmBtn", (220, 80), (-125, -110), "Art/UI/button_green.svg", "Confirm", 30),
            button("CancelBtn", (220, 80), (125, -110), "Art/UI/button_red.svg", "Cancel", 30),
        ]),
    ], active=False)
    component = {"type": "OptionPop", "pageType": "Popup",
                 "musicBtn": "Content/MusicBtn", "soundBtn": "Content/SoundBtn",
                 "musiceImg": "Content/MusicBtn/Off", "soundImg": "Content/SoundBtn/Off",
                 "rateFixTog": "Content/RateFix", "rateFixTogTxt": "Content/RateFix/Caption",
                 "languageDropdown": "Content/Language", "uidTxt": "Content/Uid", "versionTxt": "Content/Version",
                 "codeBtn": "Content/CodeBtn", "titleTxt": "Content/Title", "languageTxt": "Content/LanguageLabel",
                 "codeTxt": "Content/CodeBtn/Text", "confirmTxt": "Content/ConfirmBtn/Text",
                 "reedomContent": "Content/Redeem", "reedomInput": "Content/Redeem/Panel/Input",
                 "defalutReedomTxt": "Content/Redeem/Panel/Input/Placeholder",
                 "reedomTitleTxt": "Content/Redeem/Panel/Title",
                 "reedomConfirmTxt": "Content/Redeem/Panel/ConfirmBtn/Text",
                 "musicSlider": "Content/MusicSlider", "soundSlider": "Content/SoundSlider",
                 "closeBtn": "Content/CloseBtn", "resumeBtn": "Content/ResumeBtn",
                 "confirmBtn": "Content/ConfirmBtn", "codeConfirmBtn": "Content/Redeem/Panel/ConfirmBtn",
                 "codeCancelBtn": "Content/Redeem/Panel/CancelBtn", "dailyAwardBtn": "Content/SignInBtn"}
    page = popup_shell("OptionPop", component, (640, 880), "SETTING", rows + [redeem])
    return page


def exit_page():
    component = {"type": "ExitPage", "pageType": "Popup", "sureBtn": "Content/SureBtn",
                 "cancelBtn": "Content/CancelBtn"}
    return popup_shell("ExitPage", component, (600, 420), "Exit_Title", [
        label("Tip", (540, 80), (0, 30), "Exit_Tip", 32),
        button("SureBtn", (220, 84), (-125, -110), "Art/UI/button_red.svg", "Exit_Sure", 30),
        button("CancelBtn", (220, 84), (125, -110), "Art/UI/button_green.svg", "Cancel", 30),
    ], close=False)


# ----- full pages and their rows -----

def full_page(name, component, title_key, children):
    """A page over the whole screen: a dark backdrop, a title bar and a close button."""
    return node(name, [rt(stretch=True), component], [
        node("Bg", [rt(stretch=True), image(color="#102027f2")]),
        node("Header", [rt((720, 130), (0, 575)), image("Art/UI/panel_dark.svg")], [
            label("Title", (520, 80), (0, 0), title_key, 46, "#ffe082", True),
        ]),
        button("CloseBtn", (84, 84), (300, 575), "Art/UI/round_button_red.svg",
               children=[node("X", [rt((50, 50), (0, 0)), image("Art/icons/cross-mark.svg", raycast=False)])]),
    ] + children, active=False)


def scroll_list(name, pos, size, spacing=12):
    return node(name, [rt(size, pos), image(color="#00000001"), {"type": "Mask", "showMaskGraphic": False},
                       {"type": "ScrollRect", "content": "Content", "horizontal": False, "vertical": True}], [
        node("Content", [{"type": "RectTransform", "anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1],
                          "sizeDelta": [0, 0], "anchoredPosition": [0, 0]},
                         {"type": "VerticalLayoutGroup", "spacing": spacing, "padding": [10, 10, 10, 10],
                          "childAlignment": "UpperCenter", "childControlWidth": False,
                          "childControlHeight": False, "childForceExpandWidth": False,
                          "childForceExpandHeight": False},
                         {"type": "ContentSizeFitter", "verticalFit": "PreferredSize"}]),
    ])


def progress(name, pos, size):
    return node(name, [rt(size, pos), {"type": "Slider", "interactable": False, "transition": "None",
                                       "fillRect": "Fill Area/Fill"}], [
        node("Background", [rt(stretch=True), image("Art/UI/progress_back.svg", raycast=False)]),
        node("Fill Area", [{"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1],
                            "offsetMin": [4, 4], "offsetMax": [-4, -4]}],
             [node("Fill", [rt(stretch=True), image("Art/UI/progress_fill_yellow.svg", raycast=False)])]),
        node("Text", [rt((size[0], size[1]), (0, 0)), text(22, bold=True)]),
    ])


def task_row(name, component_type):
    return node(name, [rt((640, 140), (0, 0)), image("Art/UI/tasks/row.svg", raycast=False),
                       {"type": "CanvasGroup"}, {"type": "LayoutElement", "preferredHeight": 140},
                       {"type": component_type, "awardImg": "Reward/Icon", "awardCountTxt": "Reward/Count",
                        "descTxt": "Desc", "fillTxt": "Progress/Text", "fillImg": "Progress",
                        "getBtn": "GetBtn", "getBtnTxt": "GetBtn/Text"}], [
        node("Reward", [rt((110, 120), (-255, 0)), image("Art/UI/frame_q1.svg", raycast=False)], [
            node("Icon", [rt((70, 70), (0, 10)), image("Art/icons/gem-stone.svg", raycast=False)]),
            node("Count", [rt((110, 34), (0, -40)), text(24, "#fff59d", bold=True)]),
        ]),
        label("Desc", (340, 56), (-20, 28), None, 27, align="MiddleLeft", bold=True, overflow=False,
              resizeTextForBestFit=True, resizeTextMinSize=16, resizeTextMaxSize=27),
        progress("Progress", (-20, -28), (340, 34)),
        button("GetBtn", (140, 72), (235, 0), "Art/UI/button_green.svg", "Get", 28),
    ], active=False)


def section_title(name, key):
    return node(name, [rt((640, 64), (0, 0)), {"type": "LayoutElement", "preferredHeight": 64},
                       text(34, "#80deea", bold=True), uitext(key)])


def daily_task_page():
    lst = scroll_list("List", (0, -70), (680, 1010))
    lst["children"][0]["children"] = [section_title("TaskTitle", "DailyTask_Title"),
                                      section_title("AchievementTitle", "Achievement_Title")]
    component = {"type": "DailyTaskPage", "pageType": "Main", "taskTitleTxt": "List/Content/TaskTitle",
                 "achieveMentTxt": "List/Content/AchievementTitle", "taskListTran": "List/Content",
                 "closeBtn": "CloseBtn"}
    return full_page("DailyTaskPage", component, "DailyTask_Title", [lst])


def daily_award_child(name, big=False):
    size = (300, 210) if big else (150, 200)
    return node(name, [rt(size, (0, 0)), image("Art/UI/tasks/day_big.svg" if big else "Art/UI/tasks/day.svg",
                                               raycast=False),
                       {"type": "DailyAwardChild", "dayTxt": "Day", "awardImg": "Icon", "decTxt": "Desc",
                        "gotObj": "Got", "todayObj": "Today"}], [
        node("Today", [rt((size[0] + 12, size[1] + 12), (0, 0)), image("Art/UI/guide/frame.svg", raycast=False)],
             active=False),
        label("Day", (size[0] - 10, 40), (0, size[1] / 2 - 26), None, 26, "#fff59d", True),
        node("Icon", [rt((84, 84) if not big else (110, 110), (0, 6)), image("Art/icons/gem-stone.svg", raycast=False,
                                                                           preserveAspect=True)]),
        label("Desc", (size[0] - 10, 50), (0, -size[1] / 2 + 30), None, 20, overflow=False,
              horizontalOverflow="Wrap"),
        node("Got", [rt((70, 70), (size[0] / 2 - 30, -size[1] / 2 + 30)),
                     image("Art/UI/tasks/got.svg", raycast=False)], active=False),
    ], active=big)


def daily_award_pop():
    grid = node("Grid", [rt((640, 420), (0, 130)),
                         {"type": "GridLayoutGroup", "cellSize": [150, 200], "spacing": [10, 14],
                          "childAlignment": "UpperCenter", "constraint": "FixedColumnCount",
                          "constraintCount": 4}])
    last = daily_award_child("LastDay", True)
    last["components"][0]["anchoredPosition"] = [0, -215]
    component = {"type": "DailyAwardPop", "pageType": "Popup", "closeSound": False, "titleTxt": "Content/Title",
                 "getTxt": "Content/GetBtn/Text", "getBtn": "Content/GetBtn", "closeBtn": "Content/CloseBtn",
                 "awardListTran": "Content/Grid", "lastDay": "Content/LastDay"}
    return popup_shell("DailyAwardPop", component, (680, 1000), "DailyAwardPop_Title", [
        grid, last, button("GetBtn", (260, 90), (0, -400), "Art/UI/button_yellow.svg", "Sign_Up", 34)])


def activity_child():
    icons = node("Icons", [rt((130, 130), (-230, 10))], [
        node("Activity_Coin", [rt((110, 110), (0, 0)), image("Art/icons/money-bag.svg", raycast=False)]),
        node("Activity_Card2", [rt((110, 110), (0, 0)), image("Art/icons/dragon-face.svg", raycast=False)]),
        node("Activity_PVP", [rt((110, 110), (0, 0)), image("Art/icons/vs-button.svg", raycast=False)]),
    ])
    for c in icons["children"]:
        c["active"] = False
    return node("ActivityPageChild", [
        rt((640, 200), (0, 0)), image("Art/UI/tasks/row.svg", raycast=False),
        {"type": "LayoutElement", "preferredHeight": 200},
        {"type": "ActivityPageChild", "startBtn": "StartBtn", "titleText": "Title", "decText": "Desc",
         "countText": "Count", "lockText": "Lock", "iconsTransform": "Icons"}], [
        icons,
        label("Title", (300, 50), (-10, 55), None, 34, "#ffe082", True, align="MiddleLeft"),
        label("Desc", (300, 70), (-10, 0), None, 22, align="MiddleLeft", overflow=False, horizontalOverflow="Wrap"),
        label("Count", (300, 36), (-10, -60), None, 22, "#b2ff59", align="MiddleLeft"),
        button("StartBtn", (150, 80), (228, 0), "Art/UI/button_green.svg", "Activity_Start", 30),
        label("Lock", (170, 80), (228, 0), None, 22, "#ffab91", True, overflow=False, horizontalOverflow="Wrap"),
    ], active=False)


def activity_page():
    lst = scroll_list("List", (0, -70), (680, 1010), 18)
    component = {"type": "ActivityPage", "pageType": "Main", "childRect": "List/Content", "closeBtn": "CloseBtn"}
    return full_page("ActivityPage", component, "Turret_Tab_Activity", [lst])


MAP_POINTS = [(-200, -430), (120, -330), (-120, -180), (200, -60), (-60, 70), (-240, 200), (60, 300), (230, 420)]


def map_item():
    return node("MapPageItem", [rt((140, 160), (0, 0)),
                                {"type": "MapPageItem", "flag": "Flag", "standImg": "Stand", "outImg": "Out",
                                 "chapterNumTxt": "Num", "clickBack": "Stand",
                                 "currentSprite": "Art/UI/tasks/chapter_current.svg",
                                 "laterSprite": "Art/UI/tasks/chapter_locked.svg"}], [
        node("Stand", [rt((120, 120), (0, 0)), image("Art/UI/tasks/chapter_current.svg"),
                       {"type": "Button", "scalePunch": True, "disabledColor": "#ffffffff"}]),
        node("Out", [rt((120, 120), (0, 0)), image("Art/UI/tasks/chapter_passed.svg", raycast=False)], [
            node("Tick", [rt((64, 64), (0, 0)), image("Art/icons/check-mark-button.svg", raycast=False)])],
             active=False),
        node("Flag", [rt((80, 100), (30, 80)), image("Art/UI/tasks/flag.svg", raycast=False)], active=False),
        label("Num", (200, 40), (0, -82), None, 26, bold=True),
    ], active=False)


def map_page():
    path = []
    for i in range(len(MAP_POINTS) - 1):
        (x1, y1), (x2, y2) = MAP_POINTS[i], MAP_POINTS[i + 1]
        import math
        length = math.hypot(x2 - x1, y2 - y1)
        angle = math.degrees(math.atan2(y2 - y1, x2 - x1))
        seg = node(f"Road{i}", [rt((length, 20), ((x1 + x2) / 2, (y1 + y2) / 2)),
                                image("Art/UI/tasks/map_path.svg", raycast=False)])
        seg["rotation"] = [0, 0, round(angle, 2)]
        path.append(seg)
    spots = [node(f"Pos{i}", [rt((1, 1), p)]) for i, p in enumerate(MAP_POINTS)]
    component = {"type": "MapPage", "pageType": "Main", "itemTran": [f"Map/Pos{i}" for i in range(len(MAP_POINTS))],
                 "closeBtn": "CloseBtn"}
    world_map = node("Map", [rt((720, 1100), (0, -60)), image("Art/UI/loading_day.svg", raycast=False,
                                                              color="#ffffffb0")], path + spots)
    return full_page("MapPage", component, "Map_Title", [world_map])


def main():
    write("GuideManager.json", guide_manager())
    write("UI/UIPage/OptionPop.json", option_pop())
    write("UI/UIPage/ExitPage.json", exit_page())
    write("UI/UIPage/DailyTaskPage.json", daily_task_page())
    write("UI/UIPoolChild/DailyTaskChild.json", task_row("DailyTaskChild", "DailyTaskChild"))
    write("UI/UIPoolChild/AchievementChild.json", task_row("AchievementChild", "AchievementChild"))
    write("UI/UIPage/DailyAwardPop.json", daily_award_pop())
    write("UI/UIPoolChild/DailyAwardChild.json", daily_award_child("DailyAwardChild"))
    write("UI/UIPage/ActivityPage.json", activity_page())
    write("UI/UIPoolChild/ActivityPageChild.json", activity_child())
    write("UI/UIPage/MapPage.json", map_page())
    write("UI/UIPoolChild/MapPageItem.json", map_item())
    return write_or_check("gen_tasks_pages", OUTPUTS, "--check" in sys.argv[1:])


if __name__ == "__main__":
    sys.exit(main())
