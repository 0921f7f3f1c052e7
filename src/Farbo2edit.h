// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vcl/TForm.h"

#include <memory>

namespace Ui {
class TForm2;
}

// The settings window, the program's main window: six step fields (rising and falling for red,
// green and blue), the tick interval, and the panel that hands over to the display. The fields
// are the step settings themselves: the display reads them on every tick, long after this
// window has been hidden.
class TForm2 : public vcl::TForm
{
    Q_OBJECT

public:
    explicit TForm2(QWidget *parent = nullptr);
    ~TForm2() override;

    void Panel1Click();

    // The components its description declares: Label1 … Label6, SpinEdit1 … SpinEdit7, Panel1.
    const std::unique_ptr<Ui::TForm2> ui;
};

extern TForm2 *Form2;
