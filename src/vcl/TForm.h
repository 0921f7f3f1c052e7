// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vcl/Graphics.h"

#include <QWidget>

namespace platform {
class ColourFill;
class WorkAreaAlignment;
} // namespace platform

namespace vcl {
Q_NAMESPACE

enum TBorderStyle { bsNone, bsSizeable, bsDialog };
Q_ENUM_NS(TBorderStyle)

enum TBorderIcon { biSystemMenu = 0x1, biMinimize = 0x2, biMaximize = 0x4 };
Q_DECLARE_FLAGS(TBorderIcons, TBorderIcon)
Q_FLAG_NS(TBorderIcons)

enum TAlign { alNone, alClient };
Q_ENUM_NS(TAlign)

enum TCloseAction { caNone, caHide };
Q_ENUM_NS(TCloseAction)

// A top-level window as the form descriptions declare it. What it gives its subclasses:
// - Close(): emits OnClose with the action caHide, which a handler may change; then, unless the
//   action is caNone, the main form asks the program to end and any other form hides. A close
//   request from the desktop takes the same road.
// - Show() makes the form visible and brings it to the front; Hide() hides it and nothing else.
// - OnClick: the left button pressed and released inside the form (not on a child control).
// - OnCreate, emitted by DoCreate() once the subclass has loaded its description.
// - Left and Top place the window's outer frame on the screen; the size is the client size.
// - BorderStyle bsNone: no frame at all; bsDialog: title bar only, fixed size; BorderIcons
//   choose the system menu and the minimise and maximise buttons.
// - Align alClient: while shown, the form covers the primary screen's work area, following every
//   change of the work area and of the primary screen.
// - Color: the client area's colour. Setting another colour repaints the form with the next pass
//   of the event loop (or of ProcessMessages()); setting the same one does nothing. A form without
//   child controls is shown by the platform's cheapest fill (ColourFill), once per pass however
//   many colours were set, and on Wayland at the compositor's pace; Qt paints the others.
// - Forms stay out of the task bar where the application has an entry of its own (X11).
class TForm : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int Left READ Left WRITE setLeft)
    Q_PROPERTY(int Top READ Top WRITE setTop)
    Q_PROPERTY(int Color READ Color WRITE setColor)
    Q_PROPERTY(vcl::TBorderStyle BorderStyle READ BorderStyle WRITE setBorderStyle)
    Q_PROPERTY(vcl::TBorderIcons BorderIcons READ BorderIcons WRITE setBorderIcons)
    Q_PROPERTY(vcl::TAlign Align READ Align WRITE setAlign)

public:
    explicit TForm(QWidget *parent = nullptr);
    ~TForm() override;

    void Close();
    void Show();
    void Hide();

    int Left() const { return frameGeometry().x(); }
    void setLeft(int left);
    int Top() const { return frameGeometry().y(); }
    void setTop(int top);
    TColor Color() const { return m_color; }
    void setColor(TColor color);
    TBorderStyle BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(TBorderStyle style);
    TBorderIcons BorderIcons() const { return m_borderIcons; }
    void setBorderIcons(TBorderIcons icons);
    TAlign Align() const { return m_align; }
    void setAlign(TAlign align);

    // Shows a colour set since the last fill now (or at the compositor's next frame); called by
    // ProcessMessages(). Nothing to do for a form with child controls.
    void fillPendingColour();

Q_SIGNALS:
    void OnCreate();
    void OnClick();
    void OnClose(vcl::TCloseAction &Action);

protected:
    void DoCreate();

    void setVisible(bool visible) override;
    QPaintEngine *paintEngine() const override;
    void paintEvent(QPaintEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void applyWindowFlags();
    void declareFrame();
    bool contains(const QPointF &position) const; // position: unrounded, in the form's pixels

    TColor m_color = clMedGray;
    TBorderStyle m_borderStyle = bsSizeable;
    TBorderIcons m_borderIcons = TBorderIcons(biSystemMenu | biMinimize | biMaximize);
    TAlign m_align = alNone;
    platform::ColourFill *m_fill = nullptr; // shows the colour of a form without child controls
    platform::WorkAreaAlignment *m_alignment = nullptr; // set while Align is alClient
    bool m_leftPressed = false;
};

} // namespace vcl

Q_DECLARE_OPERATORS_FOR_FLAGS(vcl::TBorderIcons)
