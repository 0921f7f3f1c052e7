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
    QWindow *w = m_window->windowHandle();
    if (!m_paced || !w || !m_window->isVisible())
        return;
    if (w != m_watched) {
        w->installEventFilter(this);
        m_watched = w;
    }
    w->requestUpdate(); // comes when the compositor wants the frame after this one
    m_waiting = true;
}

bool PaletteFill::eventFilter(QObject *watched, QEvent *event)
{
    // An expose also starts afresh: a window that was hidden may never have had its update.
    if (watched == m_watched
        && (event->type() == QEvent::UpdateRequest || event->type() == QEvent::Expose)) {
        m_waiting = false;
        show();
    }
    return ColourFill::eventFilter(watched, event);
}

} // namespace platform::qt
