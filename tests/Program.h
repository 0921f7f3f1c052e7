// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "Farbo2.h"
#include "Farbo2edit.h"
#include "ui_Form1.h"
#include "ui_Form2.h"
#include "vcl/TApplication.h"

#include <QTest>
#include <QTimer>

// The two windows as the program builds them, for one test: a fresh application object, the
// settings window created first (so it is the main form), the display second. It counts the close
// requests that reach each window.
class Program
{
public:
    Program()
        : m_app(s_argc, s_argv)
    {
        m_app.Initialize();
        m_app.CreateForm(Form2);
        m_app.CreateForm(Form1);
        QObject::connect(
            Form1, &vcl::TForm::OnClose, Form1, [this](vcl::TCloseAction &) { ++form1Closes; });
        QObject::connect(
            Form2, &vcl::TForm::OnClose, Form2, [this](vcl::TCloseAction &) { ++form2Closes; });
    }
    ~Program()
    {
        Form1 = nullptr;
        Form2 = nullptr;
    }

    // A left click on the apply panel.
    static void clickPanel() { QTest::mouseClick(Form2->ui->Panel1, Qt::LeftButton); }

    // Applies with an interval that no test outlives, so that the only ticks are the test's own
    // calls of Timer1Timer().
    static void applyWithTimerParked()
    {
        Form2->ui->SpinEdit7->setText(QStringLiteral("$7FFFFFFF"));
        clickPanel();
    }

    // What Run() does before its loop: show the main form.
    bool showSettings()
    {
        m_app.MainForm()->Show();
        return QTest::qWaitForWindowActive(m_app.MainForm());
    }

    // Runs the event loop with `script` queued, and a watchdog in case the loop never ends.
    template<typename Script> void run(Script script)
    {
        QTimer::singleShot(0, &m_app, script);
        QTimer::singleShot(10000, &m_app, [this] { m_app.Terminate(); });
        m_app.Run();
    }

    vcl::TApplication &app() { return m_app; }
    Ui::TForm2 &settings() { return *Form2->ui; }

    int form1Closes = 0;
    int form2Closes = 0;

private:
    static inline int s_argc = 1;
    static inline char s_name[] = "farbo2-test";
    static inline char *s_argv[] = { s_name, nullptr };
    vcl::TApplication m_app;
};
