// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ColourCycle.h"
#include "vcl/TForm.h"

#include <memory>

namespace Ui {
class TForm1;
}

// The display window: frameless over the work area, showing nothing but its colour, which the
// colour cycle rewrites on every tick of Timer1. It owns the cycle's state (the six members of
// cycle::State: rotWert … blauRueckw). A click on it ends the program.
class TForm1 : public vcl::TForm, public cycle::State
{
    Q_OBJECT

public:
    explicit TForm1(QWidget *parent = nullptr);
    ~TForm1() override;

    void FormCreate();
    void FormClick();
    void FormClose(vcl::TCloseAction &Action);
    void Timer1Timer();

    void rot(std::uint8_t v);
    void gruen(std::uint8_t v);
    void blau(std::uint8_t v);

    // The components its description declares: Timer1.
    const std::unique_ptr<Ui::TForm1> ui;
};

extern TForm1 *Form1;
