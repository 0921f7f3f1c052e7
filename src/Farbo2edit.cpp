// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Farbo2edit.h"

#include "Farbo2.h"
#include "ui_Form1.h"
#include "ui_Form2.h"

TForm2 *Form2 = nullptr;

TForm2::TForm2(QWidget *parent)
    : vcl::TForm(parent)
    , ui(std::make_unique<Ui::TForm2>())
{
    ui->setupUi(this);
    DoCreate();
}

TForm2::~TForm2() = default;

void TForm2::Panel1Click()
{
    // The field's integer goes over unchanged: a negative one is a very long interval.
    const auto interval = static_cast<std::uint32_t>(ui->SpinEdit7->Value());
    Form1->ui->Timer1->setInterval(interval);
    Form2->Hide();
    Form1->Show();
    Form1->ui->Timer1->setEnabled(true);
}
