// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "PaletteFill.h"

#include <QAbstractEventDispatcher>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace platform::qt {

PaletteFill::PaletteFill(QWidget *window, bool atCompositorPace)
    : ColourFill(window)
    , m_window(window)
    , m_paced(atCompositorPace)
{
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this,
        &PaletteFill::show);
}

void PaletteFill::show()
{
    if (m_colour == m_shown || m_waiting)
        return;
    QPalette p = m_window->palette();
    p.setColor(QPalette::Window, QColor(m_colour));
    m_window->setPalette(p); // Qt repaints with its next pass
    m_shown = m_colour;
}

void PaletteFill::exposed()
{
    // Every paint goes to the compositor as a frame, ours or one Qt makes for the compositor (a
    // configure, the window coming into view): the next colour waits until the compositor wants
    // the frame after it.
    QWindow *w = m_window->windowHandle();
    if (!m_paced || !w)
        return;
    if (w != m_watched) {
        w->installEventFilter(this);
        m_watched = w;
        m_inView = w->isExposed();
    }
    w->requestUpdate(); // comes when the compositor wants the frame after this one
    m_waiting = true;
}

bool PaletteFill::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_watched && event->type() == QEvent::UpdateRequest) {
        m_waiting = false;
        show();
    } else if (watched == m_watched && event->type() == QEvent::Expose) {
        // A window that comes into view (shown again, or back from Qt's giving up on a late
        // frame) starts afresh: its update may never come, as Qt delivers none to a window out
        // of view. Its latest colour goes into the paint Qt makes for it now. A window already
        // in view keeps its pace: a colour here would go out before the frame it waits for.
        const bool cameIntoView = !m_inView && m_watched->isExposed();
        m_inView = m_watched->isExposed();
        if (cameIntoView) {
            m_waiting = false;
            show();
        }
    }
    return ColourFill::eventFilter(watched, event);
}

} // namespace platform::qt
