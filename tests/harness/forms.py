# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The two forms as forms/Form1.ui and forms/Form2.ui describe them: the window's title, place,
size and colour, and each control's rectangle and text. The program is built from the same files,
so the tests read positions here instead of keeping copies.

    settings = forms.settings()          # Form2, the settings window "Einstellungen"
    settings.title, settings.size, settings.origin, settings.colour
    settings.controls["Panel1"].centre   # in the window's client area
    forms.field(6).rect, forms.panel().centre    # SpinEdit7, the apply panel
    forms.display().title                # Form1, "Form1"
"""

import functools
import os
import xml.etree.ElementTree as ET
from dataclasses import dataclass, field

from . import ids

# The form library's named colours, as (red, green, blue): its values are 0x00BBGGRR.
COLOURS = {"clBlack": (0, 0, 0), "clMedGray": (160, 160, 164), "clSilver": (192, 192, 192)}


@dataclass(frozen=True)
class Control:
    name: str
    kind: str  # the class in the form, e.g. "vcl::TSpinEdit"
    rect: tuple  # x, y, width, height in the form's client area
    text: str = None  # a label's text or a panel's caption
    colour: tuple = None
    value: int = None
    min_value: int = None
    max_value: int = None

    @property
    def centre(self):
        x, y, w, h = self.rect
        return x + w // 2, y + h // 2


@dataclass(frozen=True)
class Form:
    name: str
    title: str
    origin: tuple  # Left, Top: where the window's frame goes
    size: tuple  # the client area's width and height
    colour: tuple
    controls: dict = field(default_factory=dict)  # by name, in the file's order


def _properties(widget):
    """A widget's own <property> elements as {name: the element's value node}."""
    return {p.get("name"): p[0] for p in widget.findall("property")}


def _value(node):
    if node.tag == "rect":
        return tuple(int(node.findtext(k)) for k in ("x", "y", "width", "height"))
    if node.tag == "number":
        return int(node.text)
    if node.tag == "enum":
        name = node.text.split("::")[-1]
        return COLOURS.get(name, name)
    return node.text


@functools.lru_cache(maxsize=None)
def read(name):
    """The form in forms/NAME.ui."""
    top = ET.parse(os.path.join(ids.SOURCE_DIR, "forms", f"{name}.ui")).getroot().find("widget")
    props = {k: _value(v) for k, v in _properties(top).items()}
    controls = {}
    for child in top.findall("widget"):
        p = {k: _value(v) for k, v in _properties(child).items()}
        if "geometry" not in p:
            continue  # not a control: the timer
        controls[child.get("name")] = Control(
            name=child.get("name"), kind=child.get("class"), rect=p["geometry"],
            text=p.get("text", p.get("Caption")), colour=p.get("Color"), value=p.get("Value"),
            min_value=p.get("MinValue"), max_value=p.get("MaxValue"))
    return Form(name=name, title=props["windowTitle"], origin=(props["Left"], props["Top"]),
                size=props["geometry"][2:], colour=props["Color"], controls=controls)


def settings():
    """Form2, the settings window."""
    return read("Form2")


def display():
    """Form1, the display window."""
    return read("Form1")


def field(index):
    """SpinEdit<index + 1> of the settings window."""
    return settings().controls[f"SpinEdit{index + 1}"]


def panel():
    """The settings window's apply panel."""
    return next(c for c in settings().controls.values() if c.kind == "vcl::TPanel")
