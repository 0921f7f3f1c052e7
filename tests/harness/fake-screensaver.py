#!/usr/bin/python3
# SPDX-FileCopyrightText: 2026 The Farbo 2 developers
# SPDX-License-Identifier: GPL-3.0-or-later
"""A stand-in for the desktop's org.freedesktop.ScreenSaver service on the session bus.

It prints "ready" once it owns the name, then one line per call, before answering it:
  Inhibit <TAB> application name <TAB> reason <TAB> cookie
  UnInhibit <TAB> cookie
Options: --delay-ms N answers Inhibit only after N milliseconds; --no-reply never answers it;
--no-reply-uninhibit answers Inhibit but never UnInhibit.
Needs Debian's python3-dbus and python3-gi, hence /usr/bin/python3.
"""
import argparse
import sys
import time

import dbus
import dbus.service
from dbus.mainloop.glib import DBusGMainLoop
from gi.repository import GLib

NAME = 'org.freedesktop.ScreenSaver'


def say(*fields):
    print('\t'.join(str(f) for f in fields), flush=True)


class ScreenSaver(dbus.service.Object):
    def __init__(self, bus, delay_ms, reply, reply_uninhibit):
        super().__init__(bus, '/org/freedesktop/ScreenSaver')
        self.delay_ms = delay_ms
        self.reply = reply
        self.reply_uninhibit = reply_uninhibit
        self.next_cookie = 4711  # not 0 or 1, so a made-up cookie is noticed

    @dbus.service.method(NAME, in_signature='ss', out_signature='u',
                         async_callbacks=('answer', 'fail'))
    def Inhibit(self, application, reason, answer, fail):
        cookie = self.next_cookie
        self.next_cookie += 1
        say('Inhibit', application, reason, cookie)
        if not self.reply:
            return
        if self.delay_ms:
            GLib.timeout_add(self.delay_ms, lambda: answer(dbus.UInt32(cookie)) and False)
        else:
            answer(dbus.UInt32(cookie))

    @dbus.service.method(NAME, in_signature='u', out_signature='',
                         async_callbacks=('answer', 'fail'))
    def UnInhibit(self, cookie, answer, fail):
        say('UnInhibit', int(cookie))
        if self.reply_uninhibit:
            answer()


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--delay-ms', type=int, default=0)
    parser.add_argument('--no-reply', action='store_true')
    parser.add_argument('--no-reply-uninhibit', action='store_true')
    args = parser.parse_args()
    DBusGMainLoop(set_as_default=True)
    bus = dbus.SessionBus()
    ScreenSaver(bus, args.delay_ms, not args.no_reply, not args.no_reply_uninhibit)  # the connection keeps it
    # A stand-in that was just stopped may still own the name for a moment.
    for _ in range(100):
        reply = bus.request_name(NAME, dbus.bus.NAME_FLAG_DO_NOT_QUEUE)
        if reply == dbus.bus.REQUEST_NAME_REPLY_PRIMARY_OWNER:
            break
        time.sleep(0.05)
    else:
        sys.exit('fake-screensaver: the name stays taken')
    say('ready')
    GLib.MainLoop().run()


if __name__ == '__main__':
    main()
