// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/TSpinEdit.h"

#include "SpinText.h"

#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QToolButton>
#include <qdrawutil.h>

#include <cstdint>
#include <limits>

namespace vcl {
namespace {

constexpr int buttonWidth = 15;

std::int64_t pulledIntoBounds(std::int64_t value, int minValue, int maxValue)
{
    // Not std::clamp: a field whose minimum lies above its maximum must not be undefined.
    if (value < minValue)
        return minValue;
    if (value > maxValue)
        return maxValue;
    return value;
}

// Whether QLineEdit would insert this key's text as typed characters (Qt's own test, from
// QInputControl::isAcceptableInput): keys that it would not insert are control keys.
bool insertsText(const QKeyEvent *event)
{
    const QString text = event->text();
    if (text.isEmpty())
        return false;
    const QChar c = text.front();
    if (c.category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers mods = event->modifiers();
    if (mods == Qt::ControlModifier || mods == (Qt::ShiftModifier | Qt::ControlModifier))
        return false;
    return c.isPrint() || c.category() == QChar::Other_PrivateUse
        || (c.isHighSurrogate() && text.size() > 1 && text.at(1).isLowSurrogate());
}

// ASCII digits, the signs and the user's decimal separator; nothing else may be typed.
bool isTypeable(const QString &text)
{
    const QString decimalPoint = QLocale().decimalPoint();
    for (qsizetype i = 0; i < text.size();) {
        const QChar c = text.at(i);
        if ((c >= u'0' && c <= u'9') || c == u'+' || c == u'-') {
            ++i;
        } else if (!decimalPoint.isEmpty()
            && QStringView(text).sliced(i).startsWith(decimalPoint)) {
            i += decimalPoint.size();
        } else {
            return false;
        }
    }
    return true;
}

} // namespace

TSpinEdit::TSpinEdit(QWidget *parent)
    : QWidget(parent)
    , m_editor(new QLineEdit(QStringLiteral("0"), this))
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setFocusProxy(m_editor);
    setAttribute(Qt::WA_OpaquePaintEvent);

    m_editor->setObjectName(QStringLiteral("editor"));
    m_editor->setFrame(false);
    m_editor->setMaxLength(std::numeric_limits<int>::max());
    m_editor->installEventFilter(this);

    for (QToolButton *button : { m_up, m_down }) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        connect(button, &QToolButton::pressed, this, &TSpinEdit::pressButton);
    }
    m_up->setObjectName(QStringLiteral("up"));
    m_up->setArrowType(Qt::UpArrow);
    connect(m_up, &QToolButton::clicked, this, [this] { step(+1); });
    m_down->setObjectName(QStringLiteral("down"));
    m_down->setArrowType(Qt::DownArrow);
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });

    connect(qApp, &QApplication::focusChanged, this, &TSpinEdit::onFocusChanged);

    updateColors();
    layoutChildren();
}

void TSpinEdit::setMinValue(int minValue)
{
    m_minValue = minValue;
}

void TSpinEdit::setMaxValue(int maxValue)
{
    m_maxValue = maxValue;
}

int TSpinEdit::Value() const
{
    const QString text = m_editor->text();
    return spintext::valueOf(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()),
                                 static_cast<std::size_t>(text.size())),
        m_minValue);
}

void TSpinEdit::setValue(int value)
{
    m_editor->setText(QString::number(pulledIntoBounds(value, m_minValue, m_maxValue)));
}

QString TSpinEdit::Text() const
{
    return m_editor->text();
}

void TSpinEdit::setText(const QString &text)
{
    m_editor->setText(text);
}

void TSpinEdit::setColor(TColor color)
{
    m_color = color;
    updateColors();
}

void TSpinEdit::setCtl3D(bool ctl3D)
{
    if (m_ctl3D == ctl3D)
        return;
    m_ctl3D = ctl3D;
    layoutChildren();
    update();
}

QSize TSpinEdit::sizeHint() const
{
    const QSize editor = m_editor->sizeHint();
    return { editor.width() + buttonWidth + 2 * frameWidth(), editor.height() + 2 * frameWidth() };
}

QSize TSpinEdit::minimumSizeHint() const
{
    return { buttonWidth + 2 * frameWidth() + fontMetrics().averageCharWidth(),
        fontMetrics().height() + 2 * frameWidth() };
}

void TSpinEdit::step(int delta)
{
    const std::int64_t value
        = pulledIntoBounds(std::int64_t { Value() } + delta, m_minValue, m_maxValue);
    m_editor->setText(QString::number(value));
    m_editor->selectAll();
}

void TSpinEdit::pressButton()
{
    // Qt has usually moved the focus here already (the field takes click focus for its buttons);
    // this covers a press that reached the button some other way.
    if (!m_editor->hasFocus())
        m_editor->setFocus(Qt::MouseFocusReason);
    m_editor->selectAll();
}

void TSpinEdit::exitCheck()
{
    const int value = Value();
    if (value < m_minValue || value > m_maxValue)
        setValue(value);
}

void TSpinEdit::onFocusChanged(QWidget *old, QWidget *now)
{
    const auto isMine = [this](const QWidget *w) { return w && (w == this || isAncestorOf(w)); };
    if (!isMine(old) || isMine(now))
        return;
    // Focus leaving for another window, or for no widget at all, is no exit from the field.
    if (now && now->window() == window())
        exitCheck();
}

bool TSpinEdit::filterKey(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Up:
        step(+1);
        return true;
    case Qt::Key_Down:
        step(-1);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        QApplication::beep();
        return true;
    default:
        break;
    }
    if (!insertsText(event) || isTypeable(event->text()))
        return false;
    QApplication::beep();
    return true;
}

bool TSpinEdit::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_editor)
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::KeyPress:
        return filterKey(static_cast<QKeyEvent *>(event));
    case QEvent::InputMethod: {
        // Text committed by an input method is typed text too.
        auto *ime = static_cast<QInputMethodEvent *>(event);
        if (!ime->commitString().isEmpty() && !isTypeable(ime->commitString())) {
            QApplication::beep();
            ime->setCommitString(QString());
        }
        break;
    }
    case QEvent::FocusIn: {
        // Selected before QLineEdit sees the event, so that it shows no cursor in the selection.
        // A mouse press into the text comes right after its focus event and puts the cursor
        // where it was clicked; a press on the border or a button leaves the text selected.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        const bool windowReturns
            = reason == Qt::ActiveWindowFocusReason && m_keptFocusWhileInactive;
        m_keptFocusWhileInactive = false;
        if (reason != Qt::PopupFocusReason && !windowReturns)
            m_editor->selectAll();
        break;
    }
    case QEvent::FocusOut: {
        // The focus comes with ActiveWindowFocusReason both on the window's first activation and
        // on its return; only a return follows a focus loss with that reason.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason != Qt::PopupFocusReason)
            m_keptFocusWhileInactive = reason == Qt::ActiveWindowFocusReason;
        break;
    }
    default:
        break;
    }
    return false;
}

void TSpinEdit::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), toQColor(m_color, palette()));
    if (m_ctl3D) {
        qDrawWinPanel(&painter, rect(), palette(), /*sunken=*/true);
    } else {
        painter.setPen(Qt::black); // the old library's window-frame colour
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TSpinEdit::resizeEvent(QResizeEvent *)
{
    layoutChildren();
}

void TSpinEdit::changeEvent(QEvent *event)
{
    // A system colour (top bit set) comes from the palette.
    if (event->type() == QEvent::PaletteChange)
        updateColors();
    QWidget::changeEvent(event);
}

int TSpinEdit::frameWidth() const
{
    return m_ctl3D ? 2 : 1;
}

void TSpinEdit::layoutChildren()
{
    const QRect inner = rect().adjusted(frameWidth(), frameWidth(), -frameWidth(), -frameWidth());
    const int buttonLeft = inner.right() + 1 - buttonWidth;
    const int upHeight = inner.height() / 2;
    m_editor->setGeometry(inner.left(), inner.top(), buttonLeft - inner.left(), inner.height());
    m_up->setGeometry(buttonLeft, inner.top(), buttonWidth, upHeight);
    m_down->setGeometry(buttonLeft, inner.top() + upHeight, buttonWidth, inner.height() - upHeight);
}

void TSpinEdit::updateColors()
{
    QPalette pal = m_editor->palette();
    pal.setColor(QPalette::Base, toQColor(m_color, palette()));
    m_editor->setPalette(pal);
    update();
}

} // namespace vcl
