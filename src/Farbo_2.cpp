// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Farbo 2: the settings window comes first and so is the main window; closing it, by any road,
// ends the program.

#include "Farbo2.h"
#include "Farbo2edit.h"
#include "vcl/TApplication.h"

#include <QGuiApplication>

int main(int argc, char *argv[])
{
    vcl::TApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(FARBO2_APP_ID)); // Wayland finds our icon
    vcl::Application->Initialize();
    vcl::Application->CreateForm(Form2);
    vcl::Application->CreateForm(Form1);
    vcl::Application->Run();
    return 0;
}
