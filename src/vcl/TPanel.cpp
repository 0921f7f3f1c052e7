// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/TPanel.h"

#include "vcl/Handler.h"

#include <QMouseEvent>
#include <QPainter>

namespace vcl {

TPanel::TPanel(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TPanel::setCaption(const QString &caption)
{
    m_caption = caption;
    updateGeometry();
    update();
}

void TPanel::setColor(TColor color)
{
    m_color = color;
    update();
}

QSize TPanel::sizeHint() const
{
    const QSize text = fontMetrics().size(0, m_caption);
    return { text.width() + 2 * fontMetrics().averageCharWidth(), text.height() + 6 };
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(r, toQColor(m_color, palette()));
    // The classic button colours, not the palette's Light and Dark: Qt's Dark is about as grey
    // as clMedGray, the colour our forms give the panel, and the lower edge would vanish.
    painter.setPen(QColor(255, 255, 255));
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    painter.setPen(QColor(128, 128, 128));
    painter.drawLine(r.bottomLeft(), r.bottomRight());
    painter.drawLine(r.topRight(), r.bottomRight());
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(r.adjusted(1, 1, -1, -1), Qt::AlignCenter, m_caption);
}

void TPanel::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
}

void TPanel::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_leftPressed)
        return;
    m_leftPressed = false;
    if (rect().contains(event->position().toPoint()))
        runHandler([this] { Click(); });
}

void TPanel::Click()
{
    Q_EMIT OnClick();
}

} // namespace vcl
