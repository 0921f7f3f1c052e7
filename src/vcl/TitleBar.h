// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QWidget>

namespace vcl {

// The title bar a form draws itself where the windowing system leaves title bars to the program
// (platform::clientDrawsTitleBars()): a strip across the top of the window with the form's
// caption in full, and no icon or button, which no form here declares. Dragging it moves the
// window; the form's close request still comes from the desktop. It is the form's child, and the
// form's own controls sit below it (attachTo()).
class TitleBar final : public QWidget
{
    Q_OBJECT

public:
    // Puts a title bar on top of `form`: the window grows by its height and the form's controls
    // move down by as much, so that the client area keeps its size and its layout.
    static TitleBar *attachTo(QWidget *form);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit TitleBar(QWidget *form);
};

} // namespace vcl
