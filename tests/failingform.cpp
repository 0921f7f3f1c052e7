// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later

// For tst_application: a start-up whose second form fails in its creation handler. Prints what
// each form's creation code saw of its program-wide reference, and at the exit what the
// references hold.

#include <vcl/TApplication.h>
#include <vcl/TForm.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

class TGoodForm;
class TFailingForm;
TGoodForm *GoodForm = nullptr;
TFailingForm *FailingForm = nullptr;

class TGoodForm : public vcl::TForm
{
public:
    TGoodForm()
    {
        connect(this, &TForm::OnCreate, this, [this] {
            std::printf(
                "good form: reference %s during creation\n", GoodForm == this ? "set" : "not set");
        });
        DoCreate();
    }
};

class TFailingForm : public vcl::TForm
{
public:
    TFailingForm()
    {
        connect(this, &TForm::OnCreate, this, [this] {
            std::printf("failing form: reference %s during creation\n",
                FailingForm == this ? "set" : "not set");
            throw std::runtime_error("kein Fenster");
        });
        DoCreate();
    }
};

int main(int argc, char *argv[])
{
    vcl::TApplication application(argc, argv);
    application.Initialize();
    std::atexit([] {
        std::printf("at exit: failing form's reference %s, good form's %s\n",
            FailingForm ? "set" : "empty", GoodForm ? "set" : "empty");
    });
    application.CreateForm(GoodForm);
    application.CreateForm(FailingForm);
    std::printf("start-up went on\n");
    return 0;
}
