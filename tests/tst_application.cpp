// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The application object's event loop under stress: the end taken inside a tick's own pass, ticks
// slower than their interval, errors escaping handlers, a form whose creation fails. Each test
// runs a fresh application object on the offscreen platform.

#include <vcl/TApplication.h>
#include <vcl/TForm.h>
#include <vcl/TTimer.h>

#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryFile>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <stdexcept>

#include <unistd.h>

using namespace Qt::StringLiterals;
using vcl::TApplication;
using vcl::TTimer;

namespace {

// What the process writes to stderr while the object lives.
class StderrCapture
{
public:
    StderrCapture()
    {
        m_file.open();
        std::fflush(stderr);
        m_saved = ::dup(STDERR_FILENO);
        ::dup2(m_file.handle(), STDERR_FILENO);
    }
    ~StderrCapture() { restore(); }

    QByteArray text()
    {
        restore();
        m_file.seek(0);
        return m_file.readAll();
    }

private:
    void restore()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        m_saved = -1;
    }

    QTemporaryFile m_file;
    int m_saved = -1;
};

// A fresh application object, initialised, with a watchdog for a loop that would never end.
class App
{
public:
    App()
        : m_app(s_argc, s_argv)
    {
        m_app.Initialize();
    }

    // Runs the loop; false if only the watchdog ended it.
    bool run(int watchdogMs = 10'000)
    {
        bool watchdog = false;
        QTimer::singleShot(watchdogMs, &m_app, [&] {
            watchdog = true;
            m_app.Terminate();
        });
        m_app.Run();
        return !watchdog;
    }

    TApplication *operator->() { return &m_app; }

private:
    static inline int s_argc = 1;
    static inline char s_name[] = "tst_application";
    static inline char *s_argv[] = { s_name, nullptr };
    TApplication m_app;
};

enum class Quit { BeforeThePass, AfterThePass };
enum class Source { Tick, Click, QueuedCall };
enum class Error { Standard, Other };

} // namespace

Q_DECLARE_METATYPE(Quit)
Q_DECLARE_METATYPE(Source)
Q_DECLARE_METATYPE(Error)

class tst_Application : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void noTickAfterTheEndIsTaken_data();
    void noTickAfterTheEndIsTaken();
    void slowTicksLetTheLoopEnd();
    void errorInAHandlerIsReportedAndTheLoopGoesOn_data();
    void errorInAHandlerIsReportedAndTheLoopGoesOn();
    void failingFormCreationEndsWithOneLine();
    void titleFromTheNameStartedBy();
};

// The end taken in the last tick: the tick's pass handles what is queued behind the quit, the tick
// returns, and the loop stops, although an expiry came meanwhile.
void tst_Application::noTickAfterTheEndIsTaken_data()
{
    QTest::addColumn<Quit>("quit");
    QTest::newRow("quit taken inside the pass, an event behind it") << Quit::BeforeThePass;
    QTest::newRow("quit asked for after the pass") << Quit::AfterThePass;
}

void tst_Application::noTickAfterTheEndIsTaken()
{
    QFETCH(Quit, quit);
    constexpr int interval = 10;
    App app;
    auto *timer = new TTimer(app.operator->());
    timer->setInterval(interval);
    int ticks = 0;
    bool behindRan = false;
    bool terminatedInPass = false;
    QObject::connect(timer, &TTimer::OnTimer, app.operator->(), [&] {
        if (++ticks > 1)
            return;
        if (quit == Quit::BeforeThePass) {
            app->Terminate();
            QMetaObject::invokeMethod(
                app.operator->(),
                [&] {
                    behindRan = true;
                    QThread::msleep(3 * interval); // the timer expires meanwhile
                },
                Qt::QueuedConnection);
            app->ProcessMessages();
            terminatedInPass = app->Terminated();
        } else {
            QThread::msleep(3 * interval);
            app->ProcessMessages(); // notes the expiry
            app->Terminate();
        }
    });

    QVERIFY(app.run());
    QCOMPARE(ticks, 1);
    if (quit == Quit::BeforeThePass) {
        QVERIFY(terminatedInPass);
        QVERIFY(behindRan);
    }
}

// Each tick outlasts its interval and pumps events, so an expiry is always waiting when it
// returns. The end still comes within two intervals of being asked for.
void tst_Application::slowTicksLetTheLoopEnd()
{
    constexpr int interval = 200;
    App app;
    auto *timer = new TTimer(app.operator->());
    timer->setInterval(interval);
    int ticks = 0;
    int ticksAfterTerminate = 0;
    QElapsedTimer sinceTerminate;
    QObject::connect(timer, &TTimer::OnTimer, app.operator->(), [&] {
        ++ticks;
        if (sinceTerminate.isValid() && ++ticksAfterTerminate > 5)
            timer->setEnabled(false); // the loop is starved: give up, let the test fail
        QThread::msleep(interval * 3 / 2);
        app->ProcessMessages();
    });
    QTimer::singleShot(3 * interval, app.operator->(), [&] {
        sinceTerminate.start();
        app->Terminate();
    });

    QVERIFY(app.run());
    const qint64 took = sinceTerminate.elapsed();
    QVERIFY2(ticks >= 2, qPrintable(u"%1 ticks"_s.arg(ticks)));
    QVERIFY2(ticksAfterTerminate <= 1,
        qPrintable(u"%1 ticks after Terminate()"_s.arg(ticksAfterTerminate)));
    QVERIFY2(
        took < 2 * interval, qPrintable(u"the loop ended %1 ms after Terminate()"_s.arg(took)));
}

void tst_Application::errorInAHandlerIsReportedAndTheLoopGoesOn_data()
{
    QTest::addColumn<Source>("source");
    QTest::addColumn<Error>("error");
    QTest::addColumn<QByteArray>("line");

    QTest::newRow("std::runtime_error from a tick")
        << Source::Tick << Error::Standard << "tst_application: Stufe nicht lesbar\n"_ba;
    QTest::newRow("an int from a tick")
        << Source::Tick << Error::Other << "tst_application: exception of type int\n"_ba;
    QTest::newRow("std::runtime_error from a click on a form")
        << Source::Click << Error::Standard << "tst_application: Stufe nicht lesbar\n"_ba;
    // Not a handler of the form library: caught where the application delivers events.
    QTest::newRow("std::runtime_error from a queued call")
        << Source::QueuedCall << Error::Standard << "tst_application: Stufe nicht lesbar\n"_ba;
}

void tst_Application::errorInAHandlerIsReportedAndTheLoopGoesOn()
{
    QFETCH(Source, source);
    QFETCH(Error, error);
    QFETCH(QByteArray, line);

    App app;
    StderrCapture stderrText;
    int calls = 0;
    const auto handler = [&] {
        if (++calls > 1)
            return;
        if (error == Error::Standard)
            throw std::runtime_error("Stufe nicht lesbar");
        throw 42;
    };

    if (source == Source::Tick) {
        auto *timer = new TTimer(app.operator->());
        timer->setInterval(10);
        QObject::connect(timer, &TTimer::OnTimer, app.operator->(), [&] {
            handler();
            if (calls == 3)
                app->Terminate();
        });
        QVERIFY(app.run());
        QCOMPARE(calls, 3); // the next ticks ran
    } else if (source == Source::QueuedCall) {
        for (int i = 0; i < 2; ++i)
            QMetaObject::invokeMethod(app.operator->(), handler, Qt::QueuedConnection);
        QMetaObject::invokeMethod(
            app.operator->(), [&] { app->Terminate(); }, Qt::QueuedConnection);
        QVERIFY(app.run());
        QCOMPARE(calls, 2); // the next call was made
    } else {
        vcl::TForm form;
        form.resize(100, 100);
        QObject::connect(&form, &vcl::TForm::OnClick, &form, handler);
        form.Show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseClick(&form, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(calls, 2); // the next click was handled
    }
    QCOMPARE(stderrText.text(), line);
}

// A form whose creation code throws ends the start-up: the helper creates a good form, then one
// that fails, and prints what each one's creation code saw of its reference, and at the exit
// what the reference holds then.
void tst_Application::failingFormCreationEndsWithOneLine()
{
    QProcess helper;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    helper.setProcessEnvironment(env);
    helper.start(QStringLiteral(FAILING_FORM), {});
    QVERIFY(helper.waitForFinished(20'000));
    QCOMPARE(helper.exitStatus(), QProcess::NormalExit);
    QCOMPARE(helper.exitCode(), 1);
    QCOMPARE(helper.readAllStandardOutput(),
        "good form: reference set during creation\n"
        "failing form: reference set during creation\n"
        "at exit: failing form's reference empty, good form's set\n"_ba);
    QCOMPARE(
        helper.readAllStandardError(), "failingform: cannot create a window: kein Fenster\n"_ba);
}

// Started through a link, the program is known by the link's name, not by its target's.
void tst_Application::titleFromTheNameStartedBy()
{
    int argc = 1;
    char name[] = "/nowhere/LICHT.bin";
    char *argv[] = { name, nullptr };
    TApplication app(argc, argv);
    app.Initialize();
    QCOMPARE(app.Title(), u"Licht"_s);
}

QTEST_APPLESS_MAIN(tst_Application)
#include "tst_application.moc"
