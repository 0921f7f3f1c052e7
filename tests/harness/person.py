# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""Acting and looking as a person at a Desktop: keys and clicks through xdotool, text through
the clipboard, colours from the server's pixels, windows as the window manager describes them.

    person = Person(desktop)
    person.click(x, y); person.key("Tab", "ctrl+a"); person.type("10"); person.paste(text)
    person.copy_field()                  # the focused field's text, through the clipboard
    person.pixel(x, y), person.colours_in(x, y, w, h), person.snapshot(x, y, w, h)
    person.screenshot(path, *options)    # the whole screen as a file, through ImageMagick
    person.windows_of(pid)               # Window records from the window manager's properties
"""

import re
import subprocess
from dataclasses import dataclass

from Xlib import X
from Xlib.error import XError
from Xlib.protocol import event, request

from .processes import wait_for

ICONIC = 3  # WM_STATE


@dataclass
class Window:
    id: int
    title: str
    viewable: bool
    wm_state: int
    states: frozenset  # _NET_WM_STATE names
    client: tuple  # x, y, width, height on the screen
    frame: tuple  # the same for the window manager's frame around it

    @property
    def frame_origin(self):
        return self.frame[:2]


class Snapshot:
    """Pixels as the X server holds them in a ZPixmap, in its (little-endian) byte order: 4
    bytes a pixel at depth 24 (blue, green, red, pad), 2 at depth 16; `masks` are the visual's
    red, green and blue masks."""

    def __init__(self, data, width, height, depth=24, masks=(0xFF0000, 0xFF00, 0xFF)):
        self.data, self.width, self.height, self.depth = bytes(data), width, height, depth
        self.bytes_per_pixel = 2 if depth == 16 else 4
        self.stride = len(self.data) // height if height else 0
        self.masks = masks

    def pixel(self, x, y):
        """(red, green, blue), 8 bits each (fewer bits widened as the server widens them)."""
        i = y * self.stride + x * self.bytes_per_pixel
        if self.bytes_per_pixel == 4 and self.masks == (0xFF0000, 0xFF00, 0xFF):
            return self.data[i + 2], self.data[i + 1], self.data[i]
        value = int.from_bytes(self.data[i:i + self.bytes_per_pixel], "little")
        rgb = []
        for mask in self.masks:
            shift, bits = (mask & -mask).bit_length() - 1, bin(mask).count("1")
            c = (value & mask) >> shift << (8 - bits)
            rgb.append(c | c >> bits)
        return tuple(rgb)

    def colours(self):
        """Every distinct (red, green, blue) in the snapshot."""
        if self.bytes_per_pixel == 4 and self.stride == 4 * self.width:
            pixels = {self.data[i:i + 3] for i in range(0, len(self.data), 4)}
            return {(p[2], p[1], p[0]) for p in pixels}
        return {self.pixel(x, y) for y in range(self.height) for x in range(self.width)}

    def matches(self, colour):
        """One byte a pixel, row by row: 1 where the pixel is `colour`, else 0."""
        if self.bytes_per_pixel == 4 and self.stride == 4 * self.width and \
                self.masks == (0xFF0000, 0xFF00, 0xFF):
            joint = -1
            for offset, value in zip((2, 1, 0), colour):  # blue, green, red, pad in memory
                table = bytearray(256)
                table[value] = 1
                joint &= int.from_bytes(self.data[offset::4].translate(table), "big")
            return joint.to_bytes(self.width * self.height, "big")
        return bytes(int(self.pixel(x, y) == colour)
                     for y in range(self.height) for x in range(self.width))

    def share(self, colour, rect):
        """The part of the rectangle (x, y, width, height) that shows `colour`, 0 to 1."""
        x, y, w, h = rect
        hits = self.matches(colour)
        found = sum(hits[(y + j) * self.width + x:(y + j) * self.width + x + w].count(1)
                    for j in range(h))
        return found / (w * h) if w * h else 0

    def bounds(self, colour, share=0.5):
        """(x, y, width, height) of the rectangle that `colour` fills, or None if it shows
        nowhere: from its first to its last row that holds at least `share` of the fullest
        row's count of it, and so for the columns within those rows. A pointer's sprite or a
        few stray pixels of the colour change neither."""
        hits = self.matches(colour)
        w = self.width
        rows = [hits[y * w:(y + 1) * w].count(1) for y in range(self.height)]
        if not max(rows, default=0):
            return None
        full = [y for y, n in enumerate(rows) if n >= share * max(rows)]
        top, bottom = full[0], full[-1]
        band = hits[top * w:(bottom + 1) * w]
        columns = [band[x::w].count(1) for x in range(w)]
        wide = [x for x, n in enumerate(columns) if n >= share * (bottom - top + 1)]
        if not wide:
            return None
        return wide[0], top, wide[-1] - wide[0] + 1, bottom - top + 1

    def ink_runs(self, x, y, width, height, gap=8):
        """Where a band of the snapshot holds anything but its commonest colour: the runs of
        such columns as (first, last), relative to x, runs less than `gap` columns apart joined.
        In a title bar, a caption is one run, an icon or each button another."""
        band = [[self.pixel(i, j) for i in range(x, x + width)] for j in range(y, y + height)]
        counts = {}
        for row in band:
            for colour in row:
                counts[colour] = counts.get(colour, 0) + 1
        plain = max(counts, key=counts.get)
        runs = []
        for i in range(width):
            if any(row[i] != plain for row in band):
                if runs and i - runs[-1][1] <= gap:
                    runs[-1][1] = i
                else:
                    runs.append([i, i])
        return [tuple(r) for r in runs]

    def find_run(self, colour, length):
        """The (x, y) where the first horizontal run of `length` pixels of `colour` starts, at
        depth 24."""
        r, g, b = colour
        pattern = re.compile(b"(?:" + re.escape(bytes((b, g, r))) + b".){%d}" % length, re.DOTALL)
        match = pattern.search(self.data)
        while match:
            start = match.start()
            x, y = start % self.stride // 4, start // self.stride
            if start % 4 == 0 and x + length <= self.width:
                return x, y
            match = pattern.search(self.data, start + 1)
        return None


class Person:
    def __init__(self, desktop):
        self.desktop = desktop
        self.x = desktop.x
        self.root = self.x.screen().root
        self.paste_server = None

    # -- hands ---------------------------------------------------------------------------------

    def xdotool(self, *args):
        rc, _, err = self.desktop.run(["xdotool", *args])
        if rc != 0:
            raise AssertionError(f"xdotool {' '.join(args)} failed: {err.decode().strip()}")

    def key(self, *keys):
        self.xdotool("key", "--delay", "15", *keys)

    def type(self, text):
        self.xdotool("type", "--delay", "15", "--", text)

    def move(self, x, y):
        """Moves the pointer and waits until the server has it there, so that what comes next
        happens there. (xdotool's own --sync can wait forever for a pointer already in place.)"""
        def there():
            at = self.root.query_pointer()
            return (at.root_x, at.root_y) == (x, y)
        if not there():
            self.xdotool("mousemove", str(x), str(y))
            wait_for(f"the pointer at {x},{y}", there, timeout=5)

    def click(self, x, y, button=1):
        self.move(x, y)
        self.xdotool("click", str(button))

    def drag(self, start, end, button=1):
        """Presses inside at start, lets go at end."""
        self.move(*start)
        self.xdotool("mousedown", str(button))
        self.move(*end)
        self.xdotool("mouseup", str(button))

    # -- the clipboard, as a person copies and pastes --------------------------------------------

    def _clipboard_owner(self):
        return self.x.get_selection_owner(self.desktop.atom("CLIPBOARD"))

    def copy_field(self):
        """The focused field's whole text: select all, copy, read the clipboard."""
        if self.paste_server is None:
            # Nobody owns the clipboard, so the copy is seen the moment the program takes it.
            request.SetSelectionOwner(display=self.x.display, window=X.NONE,
                                      selection=self.desktop.atom("CLIPBOARD"),
                                      time=X.CurrentTime)
            self.x.sync()
        before = self._clipboard_owner()
        self.key("ctrl+a", "ctrl+c")
        wait_for("the program to take the clipboard (an empty field copies nothing)",
                 lambda: self._clipboard_owner() not in (X.NONE, before), timeout=5)
        self._end_paste_server()

        def read():
            rc, out, _ = self.desktop.run(["xclip", "-o", "-selection", "clipboard",
                                           "-t", "UTF8_STRING"])
            return (out.decode(),) if rc == 0 else None
        return wait_for("the clipboard's text", read, timeout=5)[0]

    def paste(self, text):
        """Replaces the focused field's text with `text` through Ctrl+V, unfiltered by typing."""
        self.paste_server = self.desktop.spawn(
            ["xclip", "-i", "-selection", "clipboard", "-quiet"], stdin=subprocess.PIPE)
        self.paste_server.stdin.write(text.encode())
        self.paste_server.stdin.close()
        wait_for("xclip to own the clipboard", lambda: self._clipboard_owner() != X.NONE)
        self.key("ctrl+a", "ctrl+v")

    def _end_paste_server(self):
        if self.paste_server is not None:
            self.desktop.end(self.paste_server)
            self.paste_server = None

    # -- eyes ---------------------------------------------------------------------------------

    def pixel(self, x, y):
        """(red, green, blue) of one pixel as the X server holds it."""
        image = self.root.get_image(x, y, 1, 1, X.ZPixmap, 0xFFFFFFFF)
        if image.depth == 24:
            b, g, r = image.data[:3]
            return r, g, b
        return Snapshot(image.data, 1, 1, image.depth, self.desktop.masks).pixel(0, 0)

    def colours_in(self, x, y, width, height):
        """Every distinct (red, green, blue) in one rectangle, taken in one request."""
        return self.snapshot(x, y, width, height).colours()

    def snapshot(self, x, y, width, height):
        """The screen's pixels in this rectangle, read in one request."""
        image = self.root.get_image(x, y, width, height, X.ZPixmap, 0xFFFFFFFF)
        return Snapshot(image.data, width, height, image.depth, self.desktop.masks)

    def screenshot(self, path, *options):
        """The whole screen into an image file, through ImageMagick's import (`options` such
        as "-crop", "WxH+X+Y" go before the file name). 8-bit, no time stamps: the same picture
        gives the same file."""
        rc, _, err = self.desktop.run(["import", "-window", "root", *options, "-depth", "8",
                                       "-strip", path], timeout=30)
        if rc != 0:
            raise AssertionError(f"import failed: {err.decode().strip()}")

    # -- what the window manager knows --------------------------------------------------------

    def _property(self, window, name):
        prop = window.get_full_property(self.desktop.atom(name), X.AnyPropertyType)
        return prop.value if prop else None

    def clients(self):
        """_NET_CLIENT_LIST: the windows the window manager manages."""
        return list(self.desktop.root_property("_NET_CLIENT_LIST") or [])

    def stacking(self):
        """The same, bottom to top."""
        return list(self.desktop.root_property("_NET_CLIENT_LIST_STACKING") or [])

    def window(self, wid):
        """What the window manager says about one client, or None when it is gone."""
        w = self.x.create_resource_object("window", wid)
        try:
            title = self._property(w, "_NET_WM_NAME") or self._property(w, "WM_NAME") or b""
            title = title.decode() if isinstance(title, bytes) else title
            wm_state = self._property(w, "WM_STATE")
            states = self._property(w, "_NET_WM_STATE") or []
            extents = self._property(w, "_NET_FRAME_EXTENTS") or [0, 0, 0, 0]
            geometry = w.get_geometry()
            origin = self.root.translate_coords(w, 0, 0)
            viewable = w.get_attributes().map_state == X.IsViewable
        except XError:
            return None
        return Window(
            id=wid, title=title, viewable=viewable,
            wm_state=wm_state[0] if wm_state else 0,
            states=frozenset(self.x.get_atom_name(a) for a in states),
            client=(origin.x, origin.y, geometry.width, geometry.height),
            frame=(origin.x - extents[0], origin.y - extents[2],
                   geometry.width + extents[0] + extents[1],
                   geometry.height + extents[2] + extents[3]))

    def windows_of(self, pid):
        """The program's managed windows, in _NET_CLIENT_LIST order; on a desktop without a
        window manager, its top-level windows."""
        found = []
        wids = (self.clients() if self.desktop.window_manager
                else [w.id for w in self.root.query_tree().children])
        for wid in wids:
            w = self.x.create_resource_object("window", wid)
            try:
                owner = self._property(w, "_NET_WM_PID")
            except XError:
                continue
            if owner and owner[0] == pid:
                info = self.window(wid)
                if info:
                    found.append(info)
        return found

    def taskbar_entries(self, pid):
        return [w for w in self.windows_of(pid) if "_NET_WM_STATE_SKIP_TASKBAR" not in w.states]

    # -- what a desktop sends -----------------------------------------------------------------

    def _client_message(self, window, type_name, data, to, mask):
        message = event.ClientMessage(window=window, client_type=self.desktop.atom(type_name),
                                      data=(32, (list(data) + [0] * 5)[:5]))
        to.send_event(message, event_mask=mask)
        self.x.sync()

    def ask_window_manager(self, wid, type_name, data):
        """A request about a client sent to the root window, as a task bar or pager does."""
        self._client_message(wid, type_name, data, self.root,
                             X.SubstructureRedirectMask | X.SubstructureNotifyMask)

    def close_window(self, wid):
        """WM_DELETE_WINDOW, what the window manager sends when asked to close a window."""
        w = self.x.create_resource_object("window", wid)
        self._client_message(wid, "WM_PROTOCOLS",
                             [self.desktop.atom("WM_DELETE_WINDOW"), X.CurrentTime], w, 0)

    def cover(self, window):
        """A plain window of our own over the given one (a Window), raised above it by the
        window manager as any new window is."""
        x, y = window.frame_origin
        w = self.root.create_window(x, y, 300, 200, 0, self.x.screen().root_depth,
                                    X.InputOutput, X.CopyFromParent,
                                    background_pixel=self.desktop.pixel_value((0x80, 0x80, 0)))
        w.set_wm_name("e2e cover")
        w.set_wm_normal_hints(flags=1 | 2)  # USPosition | USSize
        w.map()
        self.x.sync()
        wait_for("the cover window over " + window.title,
                 lambda: self.above(w.id, window.id))
        return w

    def above(self, upper, lower):
        """Whether one client is stacked above another."""
        order = self.stacking()
        return upper in order and lower in order and order.index(upper) > order.index(lower)
