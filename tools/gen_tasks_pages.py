#!/usr/bin/env python3
"""Writes the templates of the tutorial guide, the settings and exit pop-ups and the task,
sign-in, event and map pages:

    data/GuideManager.json (with its lesson table)
    data/UI/UIPage/{OptionPop,ExitPage,DailyTaskPage,DailyAwardPop,ActivityPage,MapPage}.json
    data/UI/UIPoolChild/{DailyTaskChild,AchievementChild,DailyAwardChild,ActivityPageChild,MapPageItem}.json

    python3 tools/gen_tasks_pages.py

Positions are in the 720 x 1280 reference canvas, centre origin, y up.
"""

import json
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
DATA = ROOT / "data"


def rt(size=None, pos=None, stretch=False, pivot=None, anchor=None):
    c = {"type": "RectTransform"}
    if stretch:
        c["stretch"] = True
    if size is not None:
        c["sizeDelta"] = list(size)
    if pos is not None:
        c["anchoredPosition"] = list(pos)
    if pivot is not None:
        c["pivot"] = list(pivot)
    if anchor is not None:
        c["anchorMin"] = list(anchor)
        c["anchorMax"] = list(anchor)
    return c


def node(name, comps, children=None, active=True):
    n = {"name": name, "components": comps}
    if children:
        n["children"] = children
    if not active:
        n["active"] = False
    return n


def image(sprite="", color=None, raycast=True, **extra):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if not raycast:
        c["raycastTarget"] = False
    c.update(extra)
    return c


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
    comps = [rt(size, pos), text(font, color, align, bold, **extra)]
    if key:
        comps.append(uitext(key))
    return node(name, comps)


def button(name, size, pos, sprite, caption_key=None, caption_font=30, children=None, active=True):
    kids = list(children or [])
    if caption_key is not None:
        kids.append(label("Text", (size[0] - 10, size[1] - 10), (0, 0), caption_key, caption_font, bold=True))
    return node(name, [rt(size, pos), image(sprite), {"type": "Button", "scalePunch": True}], kids, active)


def write(rel, obj):
    path = DATA / rel
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_text(json.dumps(obj, ensure_ascii=False, indent=1) + "\n")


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
    {"page": "MainPage", "path": "TurretBtn", "shownWith": ["TeachTower", "TeachLevelUp"], "teachStr": "Teach_Tower",
     "relativeStep": [{"relativeStep": "TowerUp", "arrowDir": "LEFT", "Optional": True},
                      {"relativeStep": "LevelCard", "arrowDir": "LEFT", "Optional": True}]},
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
]



def guide_manager():
    texts = [label(f"Text{d}", (420, 110), (0, 0), None, 32, "#fff59d", True, overflow=False,
                   horizontalOverflow="Wrap") for d in ("Up", "Left", "Down", "Right")]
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
        node("Uid", [rt((560, 44), (0, -150)), text(26, "#b0bec5")]),
        button("CodeBtn", (250, 84), (-140, -240), "Art/UI/button_purple.svg", "ActiveCode", 28),
        button("SignInBtn", (250, 84), (140, -240), "Art/UI/button_yellow.svg", "Option_SignIn", 28),
        button("ResumeBtn", (250, 70), (-140, -330), "Art/UI/button_grey.svg", "Option_Restore", 24, active=False),
        button("ConfirmBtn", (250, 84), (0, -360), "Art/UI/button_green.svg", "Confirm", 30),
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
                 "languageDropdown": "Content/Language", "uidTxt": "Content/Uid",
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


def main():
    write("GuideManager.json", guide_manager())
    write("UI/UIPage/OptionPop.json", option_pop())
    write("UI/UIPage/ExitPage.json", exit_page())


if __name__ == "__main__":
    main()
