// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>
#include <QRgb>
#include <QWidget>

namespace platform {

// How a window that shows nothing but one colour gets it on screen, by the cheapest road the
// platform offers. One is attached to a window before its native window exists (attachFill());
// from then on the window tells the fill its colour.
// - setColour() only records the colour: a burst of changes costs nothing on screen.
// - show() puts the latest colour on screen, or, where the fill keeps a pace, as soon as the pace
//   allows; the fill also shows by itself before the event loop waits. A colour already shown
//   costs nothing.
// - exposed() is for the window's paint events: the parts the windowing system uncovered.
// - replacesPainting(): Qt must paint nothing of the window (no paint engine); otherwise Qt still
//   paints it when it is exposed.
class ColourFill : public QObject
{
public:
    virtual void setColour(QRgb colour) = 0;
    virtual void show() = 0;
    virtual void exposed() = 0;
    virtual bool replacesPainting() const = 0;

protected:
    using QObject::QObject;

    // For a fill that replaces painting: Qt must not paint what the platform fills.
    static void leavePaintingOut(QWidget *window)
    {
        window->setAttribute(Qt::WA_PaintOnScreen);
        window->setAttribute(Qt::WA_NoSystemBackground);
        window->setAutoFillBackground(false);
    }
};

} // namespace platform
