// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/TitleBar.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace vcl {

namespace {

// The constructor measures the bar's height with this font and paintEvent draws the caption with
// it; if the two differed, the caption might be cut off.
QFont titleFont(const QWidget *form)
{
    QFont font = form->font();
    font.setBold(true);
    return font;
}

} // namespace

TitleBar *TitleBar::attachTo(QWidget *form)
{
    auto *bar = new TitleBar(form);
    const int height = bar->height();
    // Only direct children move: deeper ones travel with their parent and would otherwise shift
    // twice. The bar is itself a direct child by now and must stay at the top. With a bar 25
    // pixels high, a control at y 10 goes to y 35.
    for (QWidget *control : form->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
        if (control != bar)
            control->move(control->pos() + QPoint(0, height));
    }
    form->resize(form->width(), form->height() + height);
    bar->setGeometry(0, 0, form->width(), height);
    return bar;
}

TitleBar::TitleBar(QWidget *form)
    : QWidget(form)
{
    setObjectName(QStringLiteral("TitleBar"));
    setAccessibleName(form->windowTitle());
    // As tall as a title bar of the form's font: the caption and a few pixels about it.
    resize(form->width(), QFontMetrics(titleFont(form)).height() + 8);
    form->installEventFilter(this);
}

void TitleBar::paintEvent(QPaintEvent *)
{
    QWidget *form = window();
    const bool active = form->isActiveWindow();
    QPainter p(this);
    p.fillRect(rect(), palette().color(active ? QPalette::Highlight : QPalette::Mid));
    p.setPen(palette().color(active ? QPalette::HighlightedText : QPalette::WindowText));
    p.setFont(titleFont(form));
    p.drawText(rect().adjusted(4, 0, -4, 0), Qt::AlignCenter | Qt::TextSingleLine,
        form->windowTitle());
}

// The press is accepted whatever the button, so it does not go on to the form.
void TitleBar::mousePressEvent(QMouseEvent *event)
{
    // The compositor moves the window: a Wayland client cannot place itself.
    if (event->button() == Qt::LeftButton && window()->windowHandle())
        window()->windowHandle()->startSystemMove();
    event->accept();
}

// Watches the form, not the bar. The base class answers false, so the form still handles each of
// these events itself.
bool TitleBar::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::WindowTitleChange:
        setAccessibleName(window()->windowTitle());
        update();
        break;
    case QEvent::ActivationChange:
        update();
        break;
    case QEvent::Resize:
        // Only the width follows the form; the height stays the one by which attachTo() moved the
        // controls.
        resize(window()->width(), height());
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace vcl
