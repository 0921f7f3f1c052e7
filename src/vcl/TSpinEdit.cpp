// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/TSpinEdit.h"

#include "SpinText.h"

#include <QAccessible>
#include <QApplication>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <qdrawutil.h>

#include <cstdint>
#include <limits>
#include <utility>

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
    : QLineEdit(QStringLiteral("0"), parent)
    , m_up(new QToolButton(this))
    , m_down(new QToolButton(this))
{
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFrame(false); // the border is ours
    setMaxLength(std::numeric_limits<int>::max());
    setMouseTracking(true); // the I-beam only over the text, not over the border

    for (QToolButton *button : { m_up, m_down }) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        button->setCursor(Qt::ArrowCursor);
        connect(button, &QToolButton::pressed, this, &TSpinEdit::pressButton);
    }
    m_up->setObjectName(QStringLiteral("up"));
    m_up->setAccessibleName(QStringLiteral("Erhöhen"));
    m_up->setArrowType(Qt::UpArrow);
    connect(m_up, &QToolButton::clicked, this, [this] { step(+1); });
    m_down->setObjectName(QStringLiteral("down"));
    m_down->setAccessibleName(QStringLiteral("Verringern"));
    m_down->setArrowType(Qt::DownArrow);
    connect(m_down, &QToolButton::clicked, this, [this] { step(-1); });

    connect(qApp, &QApplication::focusChanged, this, &TSpinEdit::onFocusChanged);
    connect(this, &QLineEdit::textChanged, this, &TSpinEdit::announceValue);
    m_announcedValue = Value();

    updateColors();
    layoutChildren();
}

void TSpinEdit::setMinValue(int minValue)
{
    m_minValue = minValue;
    announceValue(); // text that holds no integer reads as the minimum
}

void TSpinEdit::setMaxValue(int maxValue)
{
    m_maxValue = maxValue;
}

int TSpinEdit::Value() const
{
    const QString text = this->text();
    return spintext::valueOf(std::u16string_view(reinterpret_cast<const char16_t *>(text.utf16()),
                                 static_cast<std::size_t>(text.size())),
        m_minValue);
}

void TSpinEdit::setValue(int value)
{
    setText(QString::number(pulledIntoBounds(value, m_minValue, m_maxValue)));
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

QRect TSpinEdit::textRect() const
{
    const int frame = frameWidth();
    return rect().adjusted(frame, frame, -frame - buttonWidth, -frame);
}

QRect TSpinEdit::characterRect(int offset) const
{
    const QString text = this->text();
    if (offset < 0 || offset >= text.size())
        return {};
    // Measured from the cursor, which QLineEdit places with the text's scrolling included.
    const QFontMetrics metrics(font());
    const int cursor = cursorPosition();
    const int left = cursorRect().center().x() + metrics.horizontalAdvance(text.left(offset))
        - metrics.horizontalAdvance(text.left(cursor));
    const QRect area = textRect();
    return { left, area.center().y() - metrics.height() / 2,
        metrics.horizontalAdvance(text.mid(offset, 1)), metrics.height() };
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
    setText(QString::number(value));
    selectAll();
}

void TSpinEdit::pressButton()
{
    // Qt has usually moved the focus here already (the field takes click focus for its buttons);
    // this covers a press that reached the button some other way, such as a screen reader's.
    if (!hasFocus())
        setFocus(Qt::MouseFocusReason);
    selectAll();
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

void TSpinEdit::announceValue()
{
    const int value = Value();
    if (value == m_announcedValue)
        return;
    m_announcedValue = value;
    QAccessibleValueChangeEvent event(this, value);
    QAccessible::updateAccessibility(&event);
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

void TSpinEdit::keyPressEvent(QKeyEvent *event)
{
    if (filterKey(event))
        event->accept();
    else
        QLineEdit::keyPressEvent(event);
}

void TSpinEdit::inputMethodEvent(QInputMethodEvent *event)
{
    // Text committed by an input method is typed text too.
    if (!event->commitString().isEmpty() && !isTypeable(event->commitString())) {
        QApplication::beep();
        event->setCommitString(QString());
    }
    QLineEdit::inputMethodEvent(event);
}

void TSpinEdit::focusInEvent(QFocusEvent *event)
{
    // Selected before QLineEdit sees the event, so that it shows no cursor in the selection.
    // A mouse press into the text comes right after its focus event and puts the cursor where it
    // was clicked; a press on the border or a button leaves the text selected.
    const Qt::FocusReason reason = event->reason();
    const bool windowReturns = reason == Qt::ActiveWindowFocusReason && m_keptFocusWhileInactive;
    m_keptFocusWhileInactive = false;
    if (reason != Qt::PopupFocusReason && !windowReturns)
        selectAll();
    QLineEdit::focusInEvent(event);
}

void TSpinEdit::focusOutEvent(QFocusEvent *event)
{
    // The focus comes with ActiveWindowFocusReason both on the window's first activation and on
    // its return; only a return follows a focus loss with that reason.
    const Qt::FocusReason reason = event->reason();
    if (reason != Qt::PopupFocusReason)
        m_keptFocusWhileInactive = reason == Qt::ActiveWindowFocusReason;
    QLineEdit::focusOutEvent(event);
}

bool TSpinEdit::onBorder(QMouseEvent *event)
{
    return !textRect().contains(event->position().toPoint());
}

void TSpinEdit::mousePressEvent(QMouseEvent *event)
{
    m_pressOnBorder = onBorder(event);
    if (m_pressOnBorder)
        event->accept();
    else
        QLineEdit::mousePressEvent(event);
}

void TSpinEdit::mouseMoveEvent(QMouseEvent *event)
{
    const Qt::CursorShape shape = onBorder(event) ? Qt::ArrowCursor : Qt::IBeamCursor;
    if (event->buttons() == Qt::NoButton && cursor().shape() != shape)
        setCursor(shape);
    if (m_pressOnBorder)
        event->accept();
    else
        QLineEdit::mouseMoveEvent(event);
}

void TSpinEdit::mouseReleaseEvent(QMouseEvent *event)
{
    const bool pressOnBorder = std::exchange(m_pressOnBorder, false);
    if (pressOnBorder)
        event->accept();
    else
        QLineEdit::mouseReleaseEvent(event);
}

void TSpinEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    m_pressOnBorder = onBorder(event);
    if (m_pressOnBorder)
        event->accept();
    else
        QLineEdit::mouseDoubleClickEvent(event);
}

#ifndef QT_NO_CONTEXTMENU
void TSpinEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() == QContextMenuEvent::Mouse && !textRect().contains(event->pos()))
        event->ignore();
    else
        QLineEdit::contextMenuEvent(event);
}
#endif

void TSpinEdit::paintEvent(QPaintEvent *event)
{
    {
        QPainter painter(this);
        painter.fillRect(rect(), toQColor(m_color, palette()));
    }
    QLineEdit::paintEvent(event); // the text, clipped to textRect()
    QPainter painter(this);
    if (m_ctl3D) {
        qDrawWinPanel(&painter, rect(), palette(), /*sunken=*/true);
    } else {
        painter.setPen(Qt::black); // the old library's window-frame colour
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void TSpinEdit::resizeEvent(QResizeEvent *event)
{
    QLineEdit::resizeEvent(event);
    layoutChildren();
}

void TSpinEdit::changeEvent(QEvent *event)
{
    // A system colour (top bit set) comes from the palette.
    if (event->type() == QEvent::PaletteChange)
        updateColors();
    QLineEdit::changeEvent(event);
}

int TSpinEdit::frameWidth() const
{
    return m_ctl3D ? 2 : 1;
}

void TSpinEdit::layoutChildren()
{
    const int frame = frameWidth();
    setTextMargins(frame, frame, frame + buttonWidth, frame);
    const QRect inner = rect().adjusted(frame, frame, -frame, -frame);
    const int buttonLeft = inner.right() + 1 - buttonWidth;
    const int upHeight = inner.height() / 2;
    m_up->setGeometry(buttonLeft, inner.top(), buttonWidth, upHeight);
    m_down->setGeometry(buttonLeft, inner.top() + upHeight, buttonWidth, inner.height() - upHeight);
}

void TSpinEdit::updateColors()
{
    const QColor colour = toQColor(m_color, palette());
    if (palette().color(QPalette::Base) != colour) {
        QPalette pal = palette();
        pal.setColor(QPalette::Base, colour);
        setPalette(pal);
    }
    update();
}

} // namespace vcl
