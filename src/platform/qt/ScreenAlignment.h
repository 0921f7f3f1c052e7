// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/WorkAreaAlignment.h"

class QWidget;

namespace platform::qt {

// Qt's own idea of the work area, in logical pixels: the primary screen's available geometry,
// followed as it changes and as another screen becomes the primary one.
class ScreenAlignment final : public WorkAreaAlignment
{
    Q_OBJECT

public:
    explicit ScreenAlignment(QWidget *window);

    void show(const std::function<void()> &show) override;
    void take() override;

private:
    void followPrimaryScreen();
    void takeIfShown();

    QWidget *const m_window;
    QMetaObject::Connection m_screenConnection;
};

} // namespace platform::qt
