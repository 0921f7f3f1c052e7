// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vcl/Graphics.h"

#include <QLineEdit>

class QToolButton;

namespace vcl {

// The old form library's spin field: an edit box with two stacked arrow buttons inside its right
// edge, so that the box itself holds the focus and the text (and screen readers meet one control).
// It follows only these rules, not QSpinBox's:
// - Reading Value applies the spin-field text rule (spintext::valueOf) to the whole text with
//   MinValue; the result is not pulled into [MinValue, MaxValue].
// - Setting Value writes the value pulled into [MinValue, MaxValue] as decimal text. Setting the
//   bounds leaves the text alone.
// - The Up/Down keys and the "up"/"down" buttons set the value read plus or minus 1 (in 64 bits,
//   so nothing wraps), pulled into the bounds, as decimal text, and select the whole text. A press
//   on a button first moves the focus into the field; the step comes with the click and repeats
//   while the button is held. The buttons never take the focus.
// - Exit check: only when the focus moves from the field to another widget of the same window, a
//   value read outside the bounds is rewritten as the nearest bound; any other text stays. Hiding
//   the window or the focus going to another window (or to nothing) leaves the text as it is.
// - Typing accepts only ASCII digits, '+', '-' and the locale's decimal separator; any other
//   printable character and Enter/Return are refused with a beep. Control keys work as usual;
//   pasted (and dropped) text is taken unfiltered, with no length limit.
// - The whole text is selected when the field receives the focus, except from a mouse press into
//   its text and except when its window is merely activated again while the field kept the focus.
//   The border is no part of the text: the mouse there neither moves the cursor nor selects.
// - Color is the background; Ctl3D false gives a flat one-pixel dark border instead of the sunken
//   3-D edge. The font is the widget's own (the buttons inherit it).
// - Every change of the value read is announced to assistive technologies; the buttons are named
//   for them ("Erhöhen", "Verringern").
class TSpinEdit : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(int MinValue READ MinValue WRITE setMinValue)
    Q_PROPERTY(int MaxValue READ MaxValue WRITE setMaxValue)
    Q_PROPERTY(int Value READ Value WRITE setValue)
    Q_PROPERTY(int Color READ Color WRITE setColor)
    Q_PROPERTY(bool Ctl3D READ Ctl3D WRITE setCtl3D)

public:
    explicit TSpinEdit(QWidget *parent = nullptr);

    int MinValue() const { return m_minValue; }
    void setMinValue(int minValue);
    int MaxValue() const { return m_maxValue; }
    void setMaxValue(int maxValue);

    int Value() const;
    void setValue(int value);

    QString Text() const { return text(); }

    TColor Color() const { return m_color; }
    void setColor(TColor color);
    bool Ctl3D() const { return m_ctl3D; }
    void setCtl3D(bool ctl3D);

    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

    // Where the text is laid out: inside the border, left of the buttons.
    QRect textRect() const;
    // Where the character at `offset` is drawn (empty past the end), for assistive technologies.
    QRect characterRect(int offset) const;

    QSize minimumSizeHint() const override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void inputMethodEvent(QInputMethodEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
#ifndef QT_NO_CONTEXTMENU
    void contextMenuEvent(QContextMenuEvent *event) override;
#endif
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void step(int delta);
    void pressButton();
    void exitCheck();
    void onFocusChanged(QWidget *old, QWidget *now);
    void announceValue();
    bool filterKey(QKeyEvent *event);
    bool onBorder(QMouseEvent *event);
    int frameWidth() const;
    void layoutChildren();
    void updateColors();

    QToolButton *m_up = nullptr;
    QToolButton *m_down = nullptr;
    int m_minValue = 0;
    int m_maxValue = 0;
    TColor m_color = 0xFFFFFF; // white, the usual clWindow
    bool m_ctl3D = true;
    // The field had the focus when its window lost the activation (or was hidden); if the focus
    // comes back to it through the window's activation, its selection stays as it was.
    bool m_keptFocusWhileInactive = false;
    bool m_pressOnBorder = false; // the mouse button went down on the border, not on the text
    int m_announcedValue = 0;
};

} // namespace vcl
