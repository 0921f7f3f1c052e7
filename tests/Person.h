// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QGuiApplication>
#include <QClipboard>
#include <QTest>
#include <QWindow>

// What a person does at the keyboard of one window, for the widget tests: keys, typing, pasting.
namespace person {

inline void key(QWindow *window, Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(window, k, modifiers);
}

// Typed as a keyboard would: each character as a key press with its text; '\b' is Backspace.
inline void type(QWindow *window, const QString &text)
{
    for (const QChar c : text) {
        if (c == u'\b')
            key(window, Qt::Key_Backspace);
        else if (c.unicode() < 0x80)
            QTest::keyClick(window, char(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, window, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

// Whether this platform keeps a clipboard, which pasting needs. Needs the application object.
inline bool haveClipboard()
{
    const QString probe = QStringLiteral("probe");
    QGuiApplication::clipboard()->setText(probe);
    return QGuiApplication::clipboard()->text() == probe;
}

// Pastes into the focused field through the clipboard, with Ctrl+V.
inline void paste(QWindow *window, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    key(window, Qt::Key_V, Qt::ControlModifier);
}

} // namespace person
