// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Farbo2.h"

#include "Farbo2edit.h"
#include "ScreenSaverInhibitor.h"
#include "ui_Form1.h"
#include "ui_Form2.h"
#include "vcl/TApplication.h"

// Runs the colour light's window: each timer tick hands cycle::tick this form, a reader for the
// six steps in Form2's spin edits and a writer that puts a channel's level into the form's colour.
// The handlers reach both windows through the globals Form1 and Form2, so both must point to live
// forms before a tick or a click arrives.
TForm1 *Form1 = nullptr;

TForm1::TForm1(QWidget *parent)
    : vcl::TForm(parent)
    , ui(std::make_unique<Ui::TForm1>())
{
    ui->setupUi(this);
    new ScreenSaverInhibitor(this); // no blanking while the light runs
    DoCreate();
}

// Defined here, where ui_Form1.h makes Ui::TForm1 a complete type, which unique_ptr needs to
// delete it.
TForm1::~TForm1() = default;

void TForm1::FormCreate()
{
    rotWert = gruenWert = blauWert = 0;
    rotRueckw = gruenRueckw = blauRueckw = false;
}

void TForm1::FormClick()
{
    Form1->Close();
    Form2->Close();
}

void TForm1::FormClose(vcl::TCloseAction &)
{
    Form2->Close();
}

void TForm1::Timer1Timer()
{
    using cycle::StepField;
    // Reads the spin edit at the moment of the call; no step is cached here, so an edited value
    // counts from the next read.
    const auto readStep = [](StepField field) -> std::int32_t {
        const Ui::TForm2 &f = *Form2->ui;
        switch (field) {
        case StepField::RotVorw:
            return f.SpinEdit1->Value();
        case StepField::RotRueckw:
            return f.SpinEdit2->Value();
        case StepField::GruenVorw:
            return f.SpinEdit3->Value();
        case StepField::GruenRueckw:
            return f.SpinEdit4->Value();
        case StepField::BlauVorw:
            return f.SpinEdit5->Value();
        case StepField::BlauRueckw:
            return f.SpinEdit6->Value();
        }
        return 0;
    };
    const auto setLevel = [this](cycle::Channel channel, std::uint8_t level) {
        switch (channel) {
        case cycle::Channel::Rot:
            rot(level);
            break;
        case cycle::Channel::Gruen:
            gruen(level);
            break;
        case cycle::Channel::Blau:
            blau(level);
            break;
        }
    };
    cycle::tick(*this, readStep, setLevel);
    // The new colour reaches the screen here, before the tick returns.
    vcl::Application->ProcessMessages();
}

// Starts from the form's present colour, so setters called one after another within a tick build
// on each other's result.
void TForm1::rot(std::uint8_t v)
{
    Form1->setColor(cycle::rot(Form1->Color(), v));
}

void TForm1::gruen(std::uint8_t v)
{
    Form1->setColor(cycle::gruen(Form1->Color(), v));
}

void TForm1::blau(std::uint8_t v)
{
    Form1->setColor(cycle::blau(Form1->Color(), v));
}
