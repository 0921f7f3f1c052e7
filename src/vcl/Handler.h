// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>

// How the program's event handlers are run, and how an error escaping one is reported: in one
// line on stderr, "<program>: <what it says>", after which the event loop goes on.
namespace vcl {

// The name the lines start with: the program's file name (set by the application object).
const QByteArray &programName();
void setProgramName(const QByteArray &name);

// For a catch block: what the error being handled says, what() of a standard exception, else
// its type.
QByteArray describeCurrentException();

// For a catch block: one line on stderr naming the error being handled.
void reportException();

// Runs the program's handler for an event that has reached the toolkit. An error escaping it is
// reported in one line and goes no further, so the event's delivery through Qt, which is not
// written for exceptions, ends normally.
template<typename Handler> void runHandler(Handler &&handler) noexcept
{
    try {
        handler();
    } catch (...) {
        reportException();
    }
}

} // namespace vcl
