// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ColourFill.h"

#include <QPointer>
#include <QWindow>

class QWidget;

namespace platform::qt {

// Qt's own painting of a window in its colour, where the platform offers nothing cheaper: the
// window's palette changes once per showing, however many colours were set since the last one.
// At the compositor's pace, a colour is shown only once the compositor has asked for the frame
// after the window's last paint (QWindow::requestUpdate()); the colours set meanwhile merge into
// the latest one.
class PaletteFill final : public ColourFill
{
    Q_OBJECT

public:
    PaletteFill(QWidget *window, bool atCompositorPace);

    void setColour(QRgb colour) override { m_colour = colour; }
    void show() override;
    void exposed() override;
    bool replacesPainting() const override { return false; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *const m_window;
    const bool m_paced;
    // The native window whose frames pace us. Held weakly: Qt makes a new one when the widget's
    // is destroyed, and the new one may come at the same address.
    QPointer<QWindow> m_watched;
    bool m_waiting = false; // the window was painted; the compositor has not asked for more yet
    bool m_inView = false; // the watched window is exposed, as its last expose event said
    QRgb m_colour = 0;
    std::int64_t m_shown = -1; // what the palette holds; -1 for nothing yet
};

} // namespace platform::qt
