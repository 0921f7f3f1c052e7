// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/TForm.h"

#include "platform/ColourFill.h"
#include "platform/Platform.h"
#include "platform/WorkAreaAlignment.h"
#include "vcl/Handler.h"
#include "vcl/TApplication.h"
#include "vcl/TitleBar.h"

#include <QCloseEvent>
#include <QMouseEvent>

#include <utility>

namespace vcl {

TForm::TForm(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(m_color, p));
    setPalette(p);
    applyWindowFlags();
}

TForm::~TForm() = default;

void TForm::DoCreate()
{
    Q_EMIT OnCreate();
}

void TForm::Close()
{
    TCloseAction action = caHide;
    Q_EMIT OnClose(action);
    if (action == caNone)
        return;
    if (Application && Application->MainForm() == this)
        Application->Terminate();
    else
        Hide();
}

void TForm::Show()
{
    show();
    raise();
    activateWindow();
}

void TForm::Hide()
{
    hide();
}

void TForm::setLeft(int left)
{
    move(left, y());
}

void TForm::setTop(int top)
{
    move(x(), top);
}

void TForm::setColor(TColor color)
{
    if (color == m_color)
        return;
    m_color = color;
    if (m_fill) {
        // Shown once for however many changes come before a pass.
        m_fill->setColour(toQColor(color, palette()).rgb());
        return;
    }
    QPalette p = palette();
    p.setColor(QPalette::Window, toQColor(color, p));
    setPalette(p);
}

void TForm::setBorderStyle(TBorderStyle style)
{
    m_borderStyle = style;
    applyWindowFlags();
}

void TForm::setBorderIcons(TBorderIcons icons)
{
    m_borderIcons = icons;
    applyWindowFlags();
}

void TForm::setAlign(TAlign align)
{
    m_align = align;
    if (align == alClient && !m_alignment) {
        m_alignment = platform::attachAlignment(this);
        if (isVisible())
            m_alignment->take();
    } else if (align != alClient && m_alignment) {
        // Detached first: releasing may show the form again, now without it.
        platform::WorkAreaAlignment *alignment = std::exchange(m_alignment, nullptr);
        alignment->release();
        delete alignment;
    }
}

void TForm::applyWindowFlags()
{
    // Every form is a plain top-level window: a parentless Qt::Dialog would become transient for
    // the whole application on X11, and window managers hide such windows along with the
    // application's (iconic) task-bar entry.
    Qt::WindowFlags flags = Qt::Window;
    if (m_borderStyle == bsNone) {
        flags |= Qt::FramelessWindowHint;
    } else {
        flags |= Qt::CustomizeWindowHint | Qt::WindowTitleHint;
        if (m_borderIcons & biSystemMenu)
            flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
        if (m_borderStyle == bsSizeable && (m_borderIcons & biMinimize))
            flags |= Qt::WindowMinimizeButtonHint;
        if (m_borderStyle == bsSizeable && (m_borderIcons & biMaximize))
            flags |= Qt::WindowMaximizeButtonHint;
    }
    setWindowFlags(flags);
}

void TForm::declareFrame()
{
    const bool sizeable = m_borderStyle == bsSizeable;
    platform::Frame frame;
    frame.frameless = m_borderStyle == bsNone;
    frame.sizeable = sizeable;
    frame.closeButton = m_borderIcons & biSystemMenu;
    frame.minimizeButton = sizeable && (m_borderIcons & biMinimize);
    frame.maximizeButton = sizeable && (m_borderIcons & biMaximize);
    platform::declareFrame(this, frame);
}

void TForm::setVisible(bool visible)
{
    if (visible && !testAttribute(Qt::WA_WState_Created)) {
        // Where the program draws title bars, a form with a frame gets one above its client area.
        if (m_borderStyle != bsNone && platform::clientDrawsTitleBars()
            && !findChild<TitleBar *>(QString(), Qt::FindDirectChildrenOnly))
            TitleBar::attachTo(this);
        // Decided once, before the native window exists, as Qt's painting depends on it.
        if (findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty()) {
            m_fill = platform::attachFill(this);
            m_fill->setColour(toQColor(m_color, palette()).rgb());
        }
        if (m_borderStyle != bsSizeable && m_align == alNone)
            setFixedSize(size());
        declareFrame();
    }
    if (visible)
        fillPendingColour(); // before mapping, so the first frame is right
    if (visible && m_alignment && !isVisible())
        m_alignment->show([this] { QWidget::setVisible(true); });
    else
        QWidget::setVisible(visible);
}

QPaintEngine *TForm::paintEngine() const
{
    return m_fill && m_fill->replacesPainting() ? nullptr : QWidget::paintEngine();
}

void TForm::fillPendingColour()
{
    if (m_fill)
        m_fill->show();
}

void TForm::paintEvent(QPaintEvent *event)
{
    if (m_fill)
        m_fill->exposed();
    if (!m_fill || !m_fill->replacesPainting())
        QWidget::paintEvent(event);
}

void TForm::closeEvent(QCloseEvent *event)
{
    // The desktop asks; the form decides, by its own rules.
    event->ignore();
    runHandler([this] { Close(); });
}

void TForm::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_leftPressed = true;
    QWidget::mousePressEvent(event);
}

void TForm::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && m_leftPressed) {
        m_leftPressed = false;
        if (contains(event->scenePosition()))
            runHandler([this] { Q_EMIT OnClick(); });
    }
    QWidget::mouseReleaseEvent(event);
}

bool TForm::contains(const QPointF &position) const
{
    // Judged in device pixels: Qt rounds a widget's size and the position it hands on to
    // logical pixels, which at a scale such as 1.5 or 2 moves the window's edge by a pixel.
    const qreal scale = devicePixelRatioF();
    QSizeF area = QSizeF(size()) * scale;
    if (const QRect native = platform::nativeGeometry(this); !native.isEmpty())
        area = native.size();
    const QPointF p = position * scale;
    return p.x() >= 0 && p.y() >= 0 && p.x() < area.width() && p.y() < area.height();
}

} // namespace vcl
