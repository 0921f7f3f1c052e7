// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ScreenSaverInhibitor.h"

#include "platform/Platform.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QEvent>
#include <QWidget>

namespace {

const QString kService = QStringLiteral("org.freedesktop.ScreenSaver");
const QString kPath = QStringLiteral("/org/freedesktop/ScreenSaver");
const QString kInterface = QStringLiteral("org.freedesktop.ScreenSaver");
// Long enough for a busy desktop, short enough that a hung service soon leaves the work to the
// X server.
constexpr int kTimeoutMs = 1500;

QDBusMessage screenSaverCall(const QString &method)
{
    return QDBusMessage::createMethodCall(kService, kPath, kInterface, method);
}

} // namespace

ScreenSaverInhibitor::ScreenSaverInhibitor(QWidget *window)
    : QObject(window)
    , m_window(window)
{
    m_window->installEventFilter(this);
    if (m_window->isVisible())
        inhibit();
}

ScreenSaverInhibitor::~ScreenSaverInhibitor()
{
    // An answer that has come but not yet been delivered still counts; one that has not come is
    // not waited for.
    if (m_pendingInhibit && m_pendingInhibit->isFinished()) {
        const QDBusPendingReply<uint> reply = *m_pendingInhibit;
        if (reply.isValid())
            m_cookie = reply.value();
    }
    release();
}

bool ScreenSaverInhibitor::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        if (event->type() == QEvent::Show)
            inhibit();
        else if (event->type() == QEvent::Hide)
            release();
    }
    return QObject::eventFilter(watched, event);
}

void ScreenSaverInhibitor::inhibit()
{
    if (m_wanted)
        return;
    m_wanted = true;
    if (m_pendingInhibit)
        return; // hidden and shown again before the answer came: that answer still counts
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        suspendX11ScreenSaver(true);
        return;
    }
    QDBusMessage call = screenSaverCall(QStringLiteral("Inhibit"));
    call << QCoreApplication::applicationName() << QStringLiteral("Das Farblicht läuft");
    m_pendingInhibit = new QDBusPendingCallWatcher(bus.asyncCall(call, kTimeoutMs), this);
    connect(m_pendingInhibit, &QDBusPendingCallWatcher::finished, this,
        &ScreenSaverInhibitor::inhibitFinished);
}

void ScreenSaverInhibitor::inhibitFinished(QDBusPendingCallWatcher *call)
{
    m_pendingInhibit = nullptr;
    call->deleteLater();
    const QDBusPendingReply<uint> reply = *call;
    if (reply.isError()) {
        if (m_wanted)
            suspendX11ScreenSaver(true);
        return;
    }
    m_cookie = reply.value();
    if (!m_wanted)
        release(); // the window was hidden while we asked
}

void ScreenSaverInhibitor::release()
{
    m_wanted = false;
    if (m_cookie) {
        QDBusMessage call = screenSaverCall(QStringLiteral("UnInhibit"));
        call << *m_cookie;
        m_cookie.reset();
        // Sent without asking for an answer: the program may be ending, and waits for nothing.
        QDBusConnection::sessionBus().send(call);
    }
    if (m_x11Suspended)
        suspendX11ScreenSaver(false);
}

void ScreenSaverInhibitor::suspendX11ScreenSaver(bool suspend)
{
    if (platform::suspendScreenSaver(suspend))
        m_x11Suspended = suspend;
}
