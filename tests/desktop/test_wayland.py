#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The program on Wayland: weston runs nested in Xvfb (its x11 back end), so xdotool's clicks and
keys on weston's window reach the program as Wayland input, and what weston shows is read from
the X root. The program ($FARBO2) gets no X display.

Once for each road to the screen, the compositor's own fill (one colour on Qt's own surface of
the display, which Qt leaves unpainted on the Qt releases the fill knows, from a single-pixel
buffer where weston makes them, else from shared memory, scaled) and Qt's painting
(where the compositor's fill cannot be made; here weston seems to make no single-pixel buffers and
no memory can be shared with it, as in a sandbox that denies memfd_create, and the program says so
in one line):
steps and interval typed into the settings window take effect, the light covers the whole output
in one colour, its colours follow the cycle in order at the interval's rate, they go to the
compositor at its pace (from shared memory: once the compositor has answered the frame asked for
with the colour before; Qt's painting as Qt paces it, at most once more, asking for no frame, a
refresh after its commit while unanswered; from single-pixel
buffers: at most twice per refresh of its output, a frame asked for a few times a second, and
none while one goes unanswered too long), and a click ends the program with 0.
The program's Wayland traffic (WAYLAND_DEBUG) shows the road taken and the pace kept, and that
the compositor releases none of its single-pixel buffers (each is dropped as it goes out).
"""

import collections
import os
import re
import signal
import subprocess
import time
import unittest

from harness import MED_GRAY, Desktop, Person, Program, Weston, forms, ids, match_ticks, trace
from harness import wait_for

STEPS = [3, 2, 4, 3, 2, 5]  # red rises by 3 instead of the default 1
INTERVAL_MS = 8
WATCH_SECONDS = 3

# WAYLAND_DEBUG lines, requests with the arrow and events without, as libwayland before 1.23
# writes them (Debian 12):
#   [1875987.277]  -> wl_surface@19.frame(new id wl_callback@28)
#   [1875987.290] wl_callback@28.done(1)
# and from 1.23 on (Debian 13), with the queue, if any, and '#' for '@':
#   [1856858.714] {Default Queue}  -> wl_surface#19.frame(new id wl_callback#28)
#   [1856858.720] {Default Queue} wl_callback#28.done(1)
# An event that libwayland drops unread ("{Default Queue} discarded wl_callback#28.done(1)") does
# not match: the program never saw it.
# The refresh period of weston's output, less a millisecond for the clocks' rounding.
REFRESH_MS = 1000 / 60 - 1
# Half of it, where the clock paces the light's colours: they go out no closer together (less
# 0.2 ms, between the program's clock and the log's).
GAP_MS = 1000 / 60 / 2 - 0.2
# The light asks the compositor for a frame at most this often, and sends no colour once one has
# gone unanswered this long (ms).
CHECK_MS = 250
STALL_MS = 250
MESSAGE = re.compile(r"^\[\s*[\d.]+\]\s+(?:\{[^}]*\}\s+)?(->)?\s*(\w+)[@#](\d+)\.(\w+)\((.*)\)$")


def cursor_surfaces(log):
    """The surfaces the program gave the pointer as its image (wl_pointer.set_cursor)."""
    found = set()
    for line in log.splitlines():
        m = MESSAGE.match(line.strip())
        if m and m.group(1) and m.group(2) == "wl_pointer" and m.group(4) == "set_cursor":
            found.update(re.findall(r"wl_surface[@#](\d+)", m.group(5)))
    return found


def log_ms(line):
    """The time of a WAYLAND_DEBUG line, ms."""
    return float(re.match(r"^\[\s*([\d.]+)\]", line.strip()).group(1))


def ms_between(earlier, later):
    """The ms from one time of the log to a later one. libwayland writes the microseconds of the
    real-time clock in 32 bits, as ms: its times wrap every 2**32 µs (some 72 minutes)."""
    return (later - earlier) % (2**32 / 1000)


def paced_messages(log, cursors=(), since=0):
    """What a pace check reads of the log: the requests to surfaces (but the pointer's image,
    `cursors`, which is no colour of ours and has no such pace: Qt commits it, asking for no
    frame, whenever the pointer enters a surface or the image enters an output) and the frame
    callbacks' events. Each as (request, interface, number, message, args, time in ms, counted:
    whether it lies past the offset `since`, recent: the 8 such messages up to it)."""
    recent = collections.deque(maxlen=8)
    offset = 0
    for line in log.splitlines(keepends=True):
        offset += len(line)
        m = MESSAGE.match(line.strip())
        if not m:
            continue
        request, interface, number, message, args = m.groups()
        if interface == "wl_callback" or (interface == "wl_surface" and number not in cursors):
            recent.append(line.strip())
            yield (request, interface, number, message, args, log_ms(line), offset > since,
                   recent)


def frame_pace_faults(log, cursors=(), since=0, early=False):
    """Paced by frames (buffers in shared memory, and Qt's own painting): the commits of a new
    buffer, and those of them that no frame callback of the same surface allowed: after a
    surface has shown a buffer, its next one may go out once the compositor has answered a frame
    callback of that surface ("done"); with `early` (Qt's painting), while it has not, once more
    after a whole refresh of the output, asking for no frame. Only commits from the offset
    `since` on count; the log before it tells which frames they wait for."""
    frames = {}  # callback id -> its surface
    answered = {}  # surface -> has a frame callback been answered since its last commit
    sent_early = {}  # surface -> went a buffer out without waiting since that answer
    last = {}  # surface -> the time of its last commit that waited, ms
    asking, attached = set(), set()
    commits, faults = 0, []
    for request, interface, number, message, args, now, counted, recent in paced_messages(
            log, cursors, since):
        if request and interface == "wl_surface":
            if message == "frame":
                frames[re.search(r"wl_callback[@#](\d+)", args).group(1)] = number
                asking.add(number)
            elif message == "attach" and not args.startswith("nil"):
                # The program asks for a colour's frame after attaching it; a frame asked for
                # before (by Qt, for a paint of its own) goes out with whatever commit is next.
                asking.discard(number)
                attached.add(number)
            elif message == "commit" and number in attached:
                attached.discard(number)
                commits += counted
                if answered.get(number, True):
                    last[number], sent_early[number] = now, False
                elif (not early or number in asking or sent_early.get(number)
                      or ms_between(last[number], now) < REFRESH_MS):
                    if counted:  # with what led to it
                        faults.append(" | ".join(recent))
                else:
                    sent_early[number] = True
                answered[number] = False
                asking.discard(number)
        elif not request and interface == "wl_callback" and message == "done":
            if number in frames:
                answered[frames.pop(number)] = True
    return commits, faults


def clock_pace_faults(log, cursors=(), since=0):
    """Paced by the clock (single-pixel buffers): the commits of a new buffer, and those of them,
    or of the frames asked for with them, that broke the pace: on one surface, a new buffer at
    most twice per refresh of the output; a frame asked for with one at most every CHECK_MS
    after the compositor last answered; and no buffer once a frame asked for has gone unanswered
    for STALL_MS. A frame asked for before a buffer is attached is Qt's (for a paint of its
    own), not the light's. Only commits from the offset `since` on count; the log before it
    tells the state they start from."""
    frames = {}  # callback id -> its surface
    asked = {}  # surface -> when its light's frame went out, while unanswered, ms
    answered = {}  # surface -> when the compositor last answered its light's frame, ms
    last = {}  # surface -> the time of its last commit of a new buffer, ms
    attached, ours = set(), set()
    commits, faults = 0, []
    for request, interface, number, message, args, now, counted, recent in paced_messages(
            log, cursors, since):
        fault = None
        if request and interface == "wl_surface":
            if message == "attach" and not args.startswith("nil"):
                attached.add(number)
            elif message == "frame":
                callback = re.search(r"wl_callback[@#](\d+)", args).group(1)
                frames[callback] = number
                if number in attached:  # the light's
                    ours.add(callback)
                    if number in answered and ms_between(answered[number], now) < CHECK_MS - 1:
                        fault = "a frame asked for too soon"
                    asked[number] = now
            elif message == "commit" and number in attached:
                attached.discard(number)
                commits += counted
                if number in last and ms_between(last[number], now) < GAP_MS:
                    fault = "two colours within half a refresh"
                if number in asked and ms_between(asked[number], now) > STALL_MS + 1:
                    fault = "a colour while a frame went unanswered"
                last[number] = now
        elif not request and interface == "wl_callback" and message == "done":
            surface = frames.pop(number, None)
            if number in ours:
                ours.discard(number)
                asked.pop(surface, None)
                answered[surface] = now
        if fault and counted:  # with what led to it
            faults.append(fault + ": " + " | ".join(recent))
    return commits, faults


def released_single_pixels(log):
    """The releases the program read of its single-pixel buffers. Each is dropped in the message
    of its commit, so the compositor has none to release: a frame costs one message back, the
    frame callback, not two. Ids come back into use, so each is followed from its creation."""
    single = {}  # buffer id -> made as a single-pixel buffer
    released = []
    for line in log.splitlines():
        m = MESSAGE.match(line.strip())
        if not m:
            continue
        request, interface, number, message, args = m.groups()
        if request:
            made = re.search(r"new id wl_buffer[@#](\d+)", args)
            if made:
                single[made.group(1)] = message == "create_u32_rgba_buffer"
        elif interface == "wl_buffer" and message == "release" and single.get(number):
            released.append(line.strip())
    return released


class OnWayland(unittest.TestCase):
    maxDiff = None  # a fault shows what led to it
    ROADS = [
        ("the compositor's fill", {}, True),
        ("Qt's painting", {"LD_PRELOAD": ids.FARBO2_SANDBOX, "FARBO2_SANDBOX_NO_MEMFD": "1",
                           "FARBO2_SANDBOX_HIDDEN_GLOBALS": "wp_single_pixel_buffer_manager_v1"},
         False),
    ]

    def test_display(self):
        for road, env, compositor in self.ROADS:
            with self.subTest(road):
                self.check_display(env, compositor)

    def check_display(self, env, compositor):
        with Desktop(window_manager=False, dock=None) as desktop, Weston(desktop) as weston, \
                Program([ids.FARBO2], weston.client_env(WAYLAND_DEBUG="client", **env)) \
                as program:
            width, height = weston.size
            person = Person(desktop)

            def output():
                return person.snapshot(0, 0, width, height)

            # The settings window: its client area is the only run of its grey. Its fields take
            # the keyboard as on X11.
            client = wait_for("the settings window", lambda: output().find_run(MED_GRAY, 60))

            def on_settings(point):
                return client[0] + point[0], client[1] + point[1]

            for field, text in ((0, str(STEPS[0])), (6, str(INTERVAL_MS))):
                person.click(*on_settings(forms.field(field).centre))
                person.key("ctrl+a")
                person.type(text)
            panel = on_settings(forms.panel().centre)
            self.assertEqual(output().pixel(*panel), MED_GRAY)
            person.click(*panel)

            # The light: one colour over the whole output, but for the pointer's sprite.
            def light_colour():
                shot = output()
                colours = {shot.pixel(x, y) for x in range(5, width, 40)
                           for y in range(5, height, 40)
                           if abs(x - panel[0]) > 40 or abs(y - panel[1]) > 40}
                if len(colours) != 1:
                    return None
                colour = colours.pop()
                return colour if colour not in (weston.background, MED_GRAY) else None

            wait_for("the light over the whole output", light_colour)

            # Its colours, sampled as fast as the X server answers: on the cycle of the typed
            # steps, in its order, at the typed interval's rate (the compositor shows fewer
            # frames than there are ticks, so ticks are skipped, but never reordered).
            logged_from = len(program.output())
            point = (width - 20, height - 20)
            changes, started = [], time.monotonic()
            while time.monotonic() - started < WATCH_SECONDS:
                now, colour = time.monotonic(), person.pixel(*point)
                if not changes or changes[-1][1] != colour:
                    changes.append((now, colour))
            log = program.output()[logged_from:]
            ticks = match_ticks([c for _, c in changes], trace(STEPS, 20000))
            rate = (ticks[-1] - ticks[0]) / (changes[-1][0] - changes[0][0])
            expected = 1000 / INTERVAL_MS
            self.assertGreater(rate, 0.75 * expected, f"ticks seen {ticks}")
            self.assertLess(rate, 1.1 * expected, f"ticks seen {ticks}")
            self.assertGreater(len(changes), 2 * WATCH_SECONDS, "the light hardly changed")

            single = "create_u32_rgba_buffer(" in program.output()
            traffic = (program.output()[:logged_from + len(log)],
                       cursor_surfaces(program.output()), logged_from)
            if single:
                paced, (commits, faults) = "on the clock", clock_pace_faults(*traffic)
            else:  # Qt's painting keeps to Qt's own pace
                paced, (commits, faults) = "on frames", frame_pace_faults(*traffic,
                                                                         early=not compositor)
            self.assertGreater(commits, 2 * WATCH_SECONDS, "hardly a colour went out")
            self.assertEqual(faults[:2], [], f"of {commits} colours paced {paced}")
            if compositor:
                self.check_stopped_compositor(program, weston, single)
            # The road to the screen: on the compositor's, the light's buffers go on Qt's own
            # surface, and Qt paints no buffer of the display's size.
            painted = re.search(rf"create_buffer\(new id wl_buffer[@#]\d+, \d+, {width}, {height},",
                                program.output()) is not None
            self.assertEqual(painted, not compositor, "Qt painted the display")
            self.assertNotIn("get_subsurface(", program.output())
            offered = re.search(r'global\(\d+, "wp_single_pixel_buffer_manager_v1"',
                                program.output()) is not None
            self.assertEqual("create_u32_rgba_buffer(" in program.output(), offered and compositor,
                             "single-pixel buffers where weston makes them")
            self.assertEqual(released_single_pixels(log)[:5], [], "single-pixel buffers released")
            said = [line for line in program.output().splitlines()
                    if "the compositor cannot fill the window" in line]
            self.assertEqual(len(said), 0 if compositor else 1, said)

            before = len(program.output())
            person.click(width // 4, height // 4)
            try:
                self.assertEqual(program.wait(), 0)
            except subprocess.TimeoutExpired:
                # Whether the click reached the display, which it hides (its surfaces are
                # destroyed), or the end stalled after that.
                after = program.output()[before:].splitlines()
                seen = [line for line in after if "wl_pointer" in line]
                frame = (".attach(", ".damage", ".frame(", ".commit(")
                sent = [line for line in after
                        if "->" in line and not any(request in line for request in frame)]
                self.fail(f"a click did not end the program; its pointer saw {seen[:12]}; "
                          f"it asked, frames aside, {sent[:12]}")
            self.assertIn(f'set_app_id("{ids.FARBO2_APP_ID}")', program.output())

    def check_stopped_compositor(self, program, weston, single):
        """A compositor that answers nothing (here: stopped). Paced by frames, it gets the colour
        that asks for a frame after its last answer, and then none. Paced by the clock
        (`single`), it is asked for a frame within CHECK_MS of its last answer and gets colours
        while that one is unanswered for up to STALL_MS, then none."""
        os.kill(weston.pid, signal.SIGSTOP)
        try:
            time.sleep((CHECK_MS + STALL_MS) / 1000 + 0.3)
            log = program.output().splitlines()
        finally:
            os.kill(weston.pid, signal.SIGCONT)
        cursors = cursor_surfaces("\n".join(log))
        lines = [(m.groups(), line) for m, line in
                 ((MESSAGE.match(line.strip()), line) for line in log) if m]
        answered = max(i for i, ((request, interface, _, message, _), _) in enumerate(lines)
                       if not request and interface == "wl_callback" and message == "done")
        sent = [("frame" if message == "frame" else "commit", log_ms(line))
                for (request, interface, number, message, _), line in lines[answered:]
                if request and interface == "wl_surface" and number not in cursors
                and message in ("frame", "commit")]
        what, last_answer = [kind for kind, _ in sent], log_ms(lines[answered][1])
        if not single:
            self.assertEqual(what, ["frame", "commit"],
                             "what went out after the last frame the compositor answered")
            return
        self.assertEqual(what.count("frame"), 1, f"what went out after the last answer: {what}")
        asked = sent[what.index("frame")][1]
        self.assertLessEqual(ms_between(last_answer, asked), CHECK_MS + 50,
                             "the frame asked for late")
        self.assertLessEqual(ms_between(asked, sent[-1][1]), STALL_MS + 1,
                             "colours after the frame had gone unanswered too long")


if __name__ == "__main__":
    unittest.main(verbosity=2)
