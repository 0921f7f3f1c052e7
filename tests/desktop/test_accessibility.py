#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""The settings window as a screen reader meets it: on a private session bus whose accessibility
bus is switched on as Orca switches it on, the program is read through at-spi2 with pyatspi, the
way Orca reads it. The tree, the fields' names and label relations, their values after typing and
after a press on a field's button through the bus, and the apply panel pressed through the bus,
which starts the display with the fields as they stood.

"""

import os
import unittest
import warnings
from unittest import mock

import dbus

from harness import (BLACK, DISPLAY, SETTINGS, Farbo2TestCase, SessionBus, match_ticks, trace,
                     wait_for)

FIELDS = ["Rot-Differenz: Vorw", "Rot-Differenz: Rückw", "Grün-Differenz: Vorw",
          "Grün-Differenz: Rückw", "Blau-Differenz: Vorw", "Blau-Differenz: Rückw", "Timer:"]
# Each field's labels: its row's, and for a step field its column's.
FIELD_LABELS = [["Rot-Differenz:", "Vorw"], ["Rot-Differenz:", "Rückw"],
                ["Grün-Differenz:", "Vorw"], ["Grün-Differenz:", "Rückw"],
                ["Blau-Differenz:", "Vorw"], ["Blau-Differenz:", "Rückw"], ["Timer:"]]


class ScreenReader(Farbo2TestCase):
    def setUp(self):
        # pyatspi finds the accessibility bus through the session bus it starts on, once per
        # process: so one bus for this test, given to the program and to pyatspi alike.
        self.bus = SessionBus()
        self.addCleanup(self.bus.stop)
        self.bus.start()
        session = dbus.bus.BusConnection(self.bus.address)
        status = dbus.Interface(session.get_object("org.a11y.Bus", "/org/a11y/bus"),
                                "org.freedesktop.DBus.Properties")
        status.Set("org.a11y.Status", "ScreenReaderEnabled", True)
        session.close()
        self.enterContext(mock.patch.dict(os.environ, DBUS_SESSION_BUS_ADDRESS=self.bus.address))

    def test_settings_read_typed_and_applied_through_the_bus(self):
        self.start_program(DBUS_SESSION_BUS_ADDRESS=self.bus.address)
        self.enterContext(mock.patch.dict(os.environ, DISPLAY=self.desktop.name))
        # Imported here: libatspi connects with the environment it first meets.
        warnings.filterwarnings("ignore", category=DeprecationWarning, module="pyatspi")
        import pyatspi as at
        from gi.repository import Atspi

        app = wait_for("the program on the accessibility bus", lambda: next(
            (a for a in at.Registry.getDesktop(0) if a and a.get_process_id() == self.program.pid),
            None), timeout=20)
        app.set_cache_mask(Atspi.Cache.NONE)  # states as they are now, not as last announced
        dialog = next(window for window in app if window.name == SETTINGS)
        self.assertEqual(dialog.getRole(), at.ROLE_DIALOG)

        # The tree as a screen reader walks it.
        tree = [(child.getRole(), child.name) for child in dialog]
        self.assertEqual(tree, [(at.ROLE_LABEL, "Rot-Differenz:"),
                                (at.ROLE_LABEL, "Grün-Differenz:"),
                                (at.ROLE_LABEL, "Blau-Differenz:"), (at.ROLE_LABEL, "Timer:")]
                         + [(at.ROLE_SPIN_BUTTON, name) for name in FIELDS]
                         + [(at.ROLE_LABEL, "Vorw"), (at.ROLE_LABEL, "Rückw"),
                            (at.ROLE_PUSH_BUTTON, "übernehmen")])
        fields = [child for child in dialog if child.getRole() == at.ROLE_SPIN_BUTTON]
        for field, labels in zip(fields, FIELD_LABELS):
            self.assertEqual(related(field, at.RELATION_LABELLED_BY), labels, field.name)
            self.assertEqual([(button.getRole(), button.name) for button in field],
                             [(at.ROLE_PUSH_BUTTON, "Erhöhen"), (at.ROLE_PUSH_BUTTON, "Verringern")])
        self.assertEqual([bounds(field) for field in fields], [(0, 5)] * 6 + [(1, 1000)])
        self.assertEqual(values(fields), [1, 2, 4, 3, 2, 5, 10])
        self.assertEqual(focused(fields), [FIELDS[0]])
        panel = dialog[len(tree) - 1]
        self.assertFalse(panel.getState().contains(at.STATE_FOCUSABLE))

        p = self.person
        p.type("2")
        # A press on a field's button through the bus: the focus moves there, then it steps.
        press(fields[3][0])
        wait_for("the step", lambda: values(fields)[3] == 4)
        self.assertEqual(focused(fields), [FIELDS[3]])
        p.key("shift+Tab")
        p.type("9")
        p.key("shift+Tab")  # leaving pulls the 9 in to the maximum
        p.type("1")
        p.key(*["Tab"] * 5)
        p.type("200")
        p.key("shift+Tab", "shift+Tab")
        p.type("60")  # above the maximum, and kept: the field keeps the focus
        steps = [2, 1, 5, 4, 60, 5]
        wait_for("the typing", lambda: values(fields) == steps + [200])
        self.assertEqual([field.queryText().getText(0, -1) for field in fields],
                         ["2", "1", "5", "4", "60", "5", "200"])
        self.assertEqual(focused(fields), [FIELDS[4]])

        # The panel pressed through the bus: the display starts black and goes through the cycle
        # of the fields as they stood, a blue step of 60 included, one tick every 200 ms.
        cycle = trace(steps, 50)
        press(panel)
        changes = self.watch_cycle(cycle, 4)
        seen = [colour for _, colour in changes]
        self.assertEqual(seen[0], BLACK, "the display starts black, one interval before tick 1")
        self.assertGreaterEqual(match_ticks(seen, cycle)[-1], 4, f"too few ticks seen: {changes}")
        self.assertIsNotNone(self.shown(DISPLAY))
        self.assertIsNone(self.shown(SETTINGS))
        self.assertEqual(values(fields), steps + [200], "no exit check ran")


def related(accessible, relation_type):
    return [relation.getTarget(i).name for relation in accessible.getRelationSet()
            if relation.getRelationType() == relation_type
            for i in range(relation.getNTargets())]


def bounds(field):
    value = field.queryValue()
    return int(value.minimumValue), int(value.maximumValue)


def values(fields):
    return [int(field.queryValue().currentValue) for field in fields]


def focused(fields):
    import pyatspi as at
    return [field.name for field in fields if field.getState().contains(at.STATE_FOCUSED)]


def press(accessible):
    action = accessible.queryAction()
    action.doAction([action.getName(i) for i in range(action.nActions)].index("Press"))


if __name__ == "__main__":
    unittest.main()
