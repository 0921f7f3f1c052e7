// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QRect>

class QWidget;

// What the form library asks of the windowing system beyond Qt, whichever it is (X11, Wayland,
// or anything else Qt runs on, where Qt's own means serve). Which back end answers is decided in
// one place, from the platform Qt connected to; callers never name one.
namespace platform {

class ColourFill;
class WorkAreaAlignment;

// Once the application object exists and before any window is created. `programName` starts
// the one line printed where the program must end because the display went away.
void initialize(const QByteArray &programName);

// Once the windows are gone and before the application object goes: lets go of what is held on
// the windowing system's connection.
void finish();

// The fill for `window`, owned by it, attached before its native window exists. Where the
// cheapest road cannot be made (no memory to share with the compositor, say), one line on stderr
// says so and Qt's painting serves.
ColourFill *attachFill(QWidget *window);

// What keeps `window` on the primary screen's work area, owned by it.
WorkAreaAlignment *attachAlignment(QWidget *window);

// The frame a top-level window declares, for window managers that read more than Qt tells them.
struct Frame
{
    bool frameless = false; // nothing to move or resize it with; it can still be closed
    bool sizeable = true;
    bool closeButton = true; // and a window menu
    bool minimizeButton = true;
    bool maximizeButton = true;
};
// Declared once the native window exists and before it is first shown. The window also stays
// out of the task bar.
void declareFrame(QWidget *window, const Frame &frame);

// Where the window is on the screen in the windowing system's own pixels, where it says so;
// empty elsewhere.
QRect nativeGeometry(const QWidget *window);

// True where the windowing system leaves a window's title bar to the program (Wayland compositors
// without server-side decorations: GNOME, weston): the form library draws its own.
bool clientDrawsTitleBars();

// True where the desktop gives every window a task-bar entry of its own (X11): the application
// then keeps one entry of its own and its windows stay out of the task bar.
bool windowsHaveTaskbarEntries();

// Suspends the display server's own screen saver, or lets it run again. False where there is
// none to suspend; the desktop's D-Bus service is the caller's business.
bool suspendScreenSaver(bool suspend);

} // namespace platform
