// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "WaylandAlignment.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace platform::wayland {

namespace {

constexpr int settleMs = 100;
// The state taken away again this soon after it was asked for counts as a refusal in a row.
constexpr int soonMs = 2000;
constexpr int insists = 3;

} // namespace

MaximizedAlignment::MaximizedAlignment(QWidget *window)
    : WorkAreaAlignment(window)
    , m_window(window)
{
    m_again.setSingleShot(true);
    m_again.setInterval(settleMs);
    connect(&m_again, &QTimer::timeout, this, &MaximizedAlignment::askAgain);
    connect(qApp, &QGuiApplication::screenAdded, this, &MaximizedAlignment::screensChanged);
    connect(qApp, &QGuiApplication::screenRemoved, this, &MaximizedAlignment::screensChanged);
    connect(qApp, &QGuiApplication::primaryScreenChanged, this,
        &MaximizedAlignment::screensChanged);
    window->installEventFilter(this);
}

void MaximizedAlignment::show(const std::function<void()> &show)
{
    if (!m_askingAgain)
        m_tries = 0;
    m_given = false;
    // Asked for before the window is mapped, so that its first frame already has the work area.
    m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
    show();
}

void MaximizedAlignment::take()
{
    m_tries = 0;
    if (m_window->isVisible() && !(m_window->windowState() & Qt::WindowMaximized))
        m_window->setWindowState(m_window->windowState() | Qt::WindowMaximized);
}

void MaximizedAlignment::release()
{
    m_again.stop();
    m_window->removeEventFilter(this);
    if (!(m_window->windowState() & Qt::WindowMaximized))
        return;
    // Until the compositor has answered, a maximized window must keep the size it was given: a
    // size of its own would end the connection. Hidden meanwhile, it may take any.
    const bool shown = m_window->isVisible();
    if (shown)
        m_window->hide();
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMaximized);
    if (shown)
        m_window->show();
}

bool MaximizedAlignment::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window || !m_window->isVisible())
        return WorkAreaAlignment::eventFilter(watched, event);
    const Qt::WindowStates state = m_window->windowState();
    // Qt paints a window only once the compositor has configured it: maximized then, it was
    // given the state.
    if (event->type() == QEvent::Paint && (state & Qt::WindowMaximized))
        m_given = true;
    if (event->type() == QEvent::WindowStateChange && m_given
        && !(state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        m_again.start();
    return WorkAreaAlignment::eventFilter(watched, event);
}

void MaximizedAlignment::askAgain()
{
    const Qt::WindowStates state = m_window->windowState();
    if (!m_window->isVisible()
        || (state & (Qt::WindowMaximized | Qt::WindowMinimized | Qt::WindowFullScreen)))
        return;
    m_tries = m_lastAsked.isValid() && m_lastAsked.elapsed() < soonMs ? m_tries + 1 : 1;
    if (m_tries > insists)
        return;
    m_lastAsked.start();
    m_askingAgain = true;
    m_window->hide();
    m_window->setWindowState(state | Qt::WindowMaximized);
    m_window->show();
    m_askingAgain = false;
}

void MaximizedAlignment::screensChanged()
{
    take();
}

} // namespace platform::wayland
