// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vcl/Graphics.h"

#include <QObject>

class QWidget;

namespace vcl {

// A cheaper road than Qt's painting for a window that shows nothing but one colour. A form
// attaches one, where the platform offers one, before its native window exists; from then on it
// tells the fill its colour and Qt paints nothing of it.
// - setColour() only records the colour: a burst of changes costs nothing on screen.
// - show() puts the latest colour on screen; the fill also does so by itself before the event
//   loop waits. A colour already shown costs nothing.
// - exposed() is for the window's paint events: the parts the windowing system uncovered.
class ColourFill : public QObject
{
    Q_OBJECT

public:
    // The platform's fill for `window`, owned by it, or none where Qt's painting is the only road.
    static ColourFill *attach(QWidget *window);

    virtual void setColour(TColor colour) = 0;
    virtual void show() = 0;
    virtual void exposed() = 0;

protected:
    using QObject::QObject;
};

} // namespace vcl
