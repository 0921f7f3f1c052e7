// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vcl/Graphics.h"

#include <QWidget>

namespace vcl {

// The old form library's panel, used as a button: filled with Color, a raised one-pixel outer
// bevel (white top and left, mid grey bottom and right), no inner bevel, the caption centred in
// the widget's font and text colour. OnClick comes when the left button is pressed and released
// over it. It never takes the keyboard focus, so a click on it leaves the focus, text and selection
// of the focused field alone (and with them that field's exit check).
class TPanel : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE setCaption)
    Q_PROPERTY(int Color READ Color WRITE setColor)

public:
    explicit TPanel(QWidget *parent = nullptr);

    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    TColor Color() const { return m_color; }
    void setColor(TColor color);

    QSize sizeHint() const override;

    // Runs OnClick, as a click on the panel does.
    void Click();

Q_SIGNALS:
    void OnClick();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_caption;
    TColor m_color = clSilver; // the usual clBtnFace
    bool m_leftPressed = false;
};

} // namespace vcl
