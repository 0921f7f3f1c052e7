// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "vcl/TForm.h"

#include <QApplication>

#include <exception>
#include <new>
#include <memory>
#include <vector>

namespace vcl {

class TaskbarEntry;

// The application object: what the program entry asks of the platform.
// - Initialize() connects to the desktop. Without one it prints one line on stderr and ends the
//   program with exit code 1, instead of Qt's abort.
//   It also tells Qt how screen readers see the form library's controls (installAccessibility).
// - CreateForm() creates a form, owned by the application; the first one created is the main
//   form. The reference it is given is set as soon as the form's construction starts, so the
//   form's own creation code already finds it, and is set back to null if that code throws; the
//   program then ends the same way.
// - Run() shows the main form and dispatches events until Terminate()'s request is taken.
// - Terminate() posts that request; asking twice is asking once. Taken inside a
//   ProcessMessages() pass, the pass still finishes; the loop ends when control returns to it,
//   and no timer event starts in between.
// - ProcessMessages() handles every pending event until none is left.
// - An error (C++ exception) escaping an event handler is reported in one line on stderr,
//   "<program>: <what it says>", and the loop goes on with the next event (Handler.h).
// - Where the desktop gives every window a task-bar entry (X11), the program has one of its own
//   instead, which belongs to no form: titled
//   Title(), from the name the program was started by (argv[0]), with the program's icon (the
//   Qt resource folder :/MAINICON). A close request through it closes the main form; activating
//   it brings the visible form to the front.
class TApplication : public QObject
{
    Q_OBJECT

public:
    TApplication(int &argc, char **argv);
    ~TApplication() override;

    void Initialize();
    template<typename F> void CreateForm(F *&reference);
    void Run();
    void Terminate();
    void ProcessMessages();

    TForm *MainForm() const { return m_mainForm; }
    bool Terminated() const { return m_terminated; }
    QString Title() const;

    // The default title for a program started from `path`: the file's name without its folder,
    // cut at its first full stop, every letter after the first in lower case.
    static QString titleFor(const QString &path);

protected:
    bool event(QEvent *event) override;

private:
    void addForm(std::unique_ptr<TForm> form);
    void bringVisibleFormToFront();
    [[noreturn]] void failCreatingForm();

    int &m_argc;
    char **m_argv;
    QString m_startedAs; // argv[0]
    std::unique_ptr<QApplication> m_app;
    std::unique_ptr<TaskbarEntry> m_taskbarEntry;
    std::vector<std::unique_ptr<TForm>> m_forms; // destroyed before the QApplication
    TForm *m_mainForm = nullptr;
    bool m_quitPosted = false;
    bool m_terminated = false;
};

// The one application object, set while it exists.
extern TApplication *Application;

template<typename F> void TApplication::CreateForm(F *&reference)
{
    static_assert(std::is_base_of_v<TForm, F>, "CreateForm makes forms");
    // The reference names the form's storage before any of the form's code runs, so its creation
    // code already finds it there; a cast of the form under construction would not be sound.
    void *storage = ::operator new(sizeof(F));
    reference = static_cast<F *>(storage);
    F *form = nullptr;
    try {
        form = new (storage) F;
    } catch (...) {
        ::operator delete(storage);
        reference = nullptr;
        failCreatingForm();
    }
    addForm(std::unique_ptr<TForm>(form));
}

} // namespace vcl
