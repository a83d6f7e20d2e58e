#!/usr/bin/env python3
"""The building blocks the page generators share: a template node, its rect transform and image, in
the 720 x 1280 reference canvas (centre origin, y up), and the JSON text of a template."""

import json


def rect_transform(size=None, pos=None, stretch=False, amin=None, amax=None, pivot=None, omin=None, omax=None):
    c = {"type": "RectTransform"}
    if stretch:
        c["stretch"] = True
    if amin is not None:
        c["anchorMin"], c["anchorMax"] = list(amin), list(amax if amax is not None else amin)
    if pivot is not None:
        c["pivot"] = list(pivot)
    if size is not None:
        c["sizeDelta"] = list(size)
    if pos is not None:
        c["anchoredPosition"] = list(pos)
    if omin is not None:
        c["offsetMin"] = list(omin)
    if omax is not None:
        c["offsetMax"] = list(omax)
    return c


def node(name, components, children=None, active=True):
    n = {"name": name, "components": components}
    if not active:
        n["active"] = False
    if children:
        n["children"] = children
    return n


def image(sprite="", color=None, raycast=False, **extra):
    c = {"type": "Image"}
    if sprite:
        c["sprite"] = sprite
    if color:
        c["color"] = color
    if not raycast:
        c["raycastTarget"] = False
    c.update(extra)
    return c


def template_text(tree):
    """A template as the game's data folder keeps it."""
    return json.dumps(tree, ensure_ascii=False, indent=1) + "\n"
