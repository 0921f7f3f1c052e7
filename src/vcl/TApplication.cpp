// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "vcl/TApplication.h"

#include "platform/Platform.h"
#include "vcl/Accessible.h"
#include "vcl/Handler.h"
#include "vcl/TaskbarEntry.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QImageReader>
#include <QPixmap>

#include <cstdio>
#include <cstdlib>
#include <utility>

namespace vcl {

TApplication *Application = nullptr;

namespace {

QString g_startupProblem; // what Qt said before giving up on the display

// While the application connects to the desktop, Qt's complaints are collected, and its fatal
// error (no display) becomes one line and exit code 1 instead of an abort.
void startupMessageHandler(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (g_startupProblem.isEmpty())
        g_startupProblem = message.section(QLatin1Char('\n'), 0, 0);
    if (type == QtFatalMsg) {
        if (qEnvironmentVariableIsEmpty("DISPLAY")
            && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
            g_startupProblem = QStringLiteral("no graphical display is set (DISPLAY is empty)");
        std::fprintf(stderr, "%s: cannot open a window: %s\n", programName().constData(),
            qPrintable(g_startupProblem));
        std::_Exit(1);
    }
}

// The toolkit runs the program's handlers under runHandler(); an error that escapes anything else
// into Qt's event delivery is caught here, as the last resort, reported, and the loop goes on.
class GuardedApplication final : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            reportException();
            return false;
        }
    }
};

} // namespace

TApplication::TApplication(int &argc, char **argv)
    : m_argc(argc)
    , m_argv(argv)
{
    Application = this;
    if (argc > 0 && argv[0]) {
        m_startedAs = QString::fromLocal8Bit(argv[0]);
        setProgramName(QFileInfo(m_startedAs).fileName().toLocal8Bit());
    }
}

TApplication::~TApplication()
{
    m_forms.clear();
    m_taskbarEntry.reset();
    if (m_app)
        platform::finish();
    Application = nullptr;
}

QString TApplication::titleFor(const QString &path)
{
    const QString name = QFileInfo(path).fileName().section(QLatin1Char('.'), 0, 0);
    return name.left(1) + name.mid(1).toLower();
}

QString TApplication::Title() const
{
    // The name it was started by: a link keeps its own name, where Qt would resolve it.
    return titleFor(m_startedAs.isEmpty() ? QCoreApplication::applicationFilePath() : m_startedAs);
}

void TApplication::Initialize()
{
    const QtMessageHandler previous = qInstallMessageHandler(startupMessageHandler);
    m_app = std::make_unique<GuardedApplication>(m_argc, m_argv);
    qInstallMessageHandler(previous);
    platform::initialize(programName());
    installAccessibility();

    QApplication::setQuitOnLastWindowClosed(false); // only Terminate() ends the program
    // The forms are designed for "MS Sans Serif", which Linux lacks; Liberation Sans has close
    // metrics and is what a Windows user's eye expects.
    QFont::insertSubstitution(QStringLiteral("MS Sans Serif"), QStringLiteral("Liberation Sans"));
    // The form library's default font for anything a form does not set; it also spares loading
    // the desktop's default font, which no window here would show.
    QApplication::setFont(QFont(QStringLiteral("MS Sans Serif"), 8));
    QIcon icon;
    const QDir icons(QStringLiteral(":/MAINICON"));
    for (const QString &file : icons.entryList({ QStringLiteral("*.png") }, QDir::Files)) {
        // Read as PNG outright: guessing the format would load every image plugin to ask it.
        QImageReader reader(icons.filePath(file), "png");
        reader.setAutoDetectImageFormat(false);
        const QImage picture = reader.read();
        if (!picture.isNull())
            icon.addPixmap(QPixmap::fromImage(picture));
    }
    if (!icon.isNull())
        QApplication::setWindowIcon(icon);

    if (platform::windowsHaveTaskbarEntries()) {
        m_taskbarEntry = std::make_unique<TaskbarEntry>(Title());
        connect(m_taskbarEntry.get(), &TaskbarEntry::closeRequested, this, [this] {
            if (m_mainForm)
                runHandler([this] { m_mainForm->Close(); });
        });
        connect(m_taskbarEntry.get(), &TaskbarEntry::activated, this,
            &TApplication::bringVisibleFormToFront);
        m_taskbarEntry->showMinimized();
    }
}

void TApplication::addForm(std::unique_ptr<TForm> form)
{
    if (!m_mainForm)
        m_mainForm = form.get();
    m_forms.push_back(std::move(form));
}

void TApplication::Run()
{
    if (m_mainForm)
        m_mainForm->Show();
    if (!m_terminated) // the end taken already would leave nothing to stop the loop
        QApplication::exec();
}

void TApplication::Terminate()
{
    if (m_quitPosted)
        return;
    m_quitPosted = true;
    QCoreApplication::postEvent(this, new QEvent(QEvent::Quit));
}

bool TApplication::event(QEvent *event)
{
    if (event->type() == QEvent::Quit) {
        // Only marks the end: a pass of ProcessMessages() that takes this event still runs on,
        // and the loop in Run() stops once control is back in it.
        m_terminated = true;
        QCoreApplication::exit(0);
        return true;
    }
    return QObject::event(event);
}

void TApplication::ProcessMessages()
{
    // Colours set before the call are shown first, as a repaint would be.
    for (const auto &form : m_forms)
        form->fillPendingColour();
    // Passes until one finds nothing to do; the time bound only guards against a flood.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
}

void TApplication::bringVisibleFormToFront()
{
    for (const auto &form : m_forms) {
        if (form->isVisible()) {
            form->Show();
            return;
        }
    }
}

void TApplication::failCreatingForm()
{
    std::fprintf(stderr, "%s: cannot create a window: %s\n", programName().constData(),
        describeCurrentException().replace('\n', ' ').constData());
    // The forms made so far and Qt go first, in their order, as at a normal end: the exit's own
    // clean-up would otherwise run while they still live.
    m_forms.clear();
    m_mainForm = nullptr;
    m_taskbarEntry.reset();
    platform::finish();
    m_app.reset();
    std::exit(1);
}

} // namespace vcl
