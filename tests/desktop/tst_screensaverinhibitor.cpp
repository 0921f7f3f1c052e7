// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The inhibitor against a real session bus (CTest runs this under dbus-run-session) and a
// stand-in screen-saver service that prints every call it takes.

#include "ScreenSaverInhibitor.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>
#include <QWidget>

#include <memory>

using namespace Qt::StringLiterals;

namespace {

// The stand-in service, a child process for as long as the object lives.
class FakeScreenSaver
{
public:
    explicit FakeScreenSaver(const QStringList &options = {})
    {
        m_process.start(QStringLiteral("/usr/bin/python3"),
            QStringList { QStringLiteral(FAKE_SCREENSAVER) } + options);
        while (m_lines.isEmpty() && m_process.waitForReadyRead(10000))
            read();
        m_ready = m_lines.value(0) == QLatin1String("ready");
        m_lines.clear();
    }
    ~FakeScreenSaver()
    {
        m_process.kill();
        m_process.waitForFinished();
    }

    bool ready() const { return m_ready; }

    // The calls taken so far, one tab-separated line each.
    QStringList calls()
    {
        read();
        return m_lines;
    }

private:
    void read()
    {
        m_buffer += m_process.readAllStandardOutput();
        while (m_buffer.contains('\n')) {
            const qsizetype end = m_buffer.indexOf('\n');
            m_lines << QString::fromUtf8(m_buffer.left(end));
            m_buffer.remove(0, end + 1);
        }
    }

    QProcess m_process;
    QByteArray m_buffer;
    QStringList m_lines;
    bool m_ready = false;
};

// A top-level window as the display is one: created, not yet shown, with an inhibitor attached.
std::unique_ptr<QWidget> makeWindow()
{
    auto window = std::make_unique<QWidget>();
    window->resize(200, 100);
    window->winId();
    new ScreenSaverInhibitor(window.get());
    return window;
}

QString inhibitCookie(const QString &call)
{
    const QStringList fields = call.split(QLatin1Char('\t'));
    return fields.size() == 4 && fields[0] == QLatin1String("Inhibit") ? fields[3] : QString();
}

QString unInhibit(const QString &cookie)
{
    return QStringLiteral("UnInhibit\t") + cookie;
}

} // namespace

class tst_ScreenSaverInhibitor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void inhibitsWhileShown_data();
    void inhibitsWhileShown();
    void answerAfterHide_data();
    void answerAfterHide();
    void noService();
    void hungService_data();
    void hungService();
};

void tst_ScreenSaverInhibitor::initTestCase()
{
    QCoreApplication::setApplicationName(QStringLiteral("farbo2"));
    QVERIFY2(QDBusConnection::sessionBus().isConnected(), "needs a session bus (dbus-run-session)");
}

void tst_ScreenSaverInhibitor::init()
{
    // Whatever goes wrong on the bus, the user is not to hear of it.
    QTest::failOnWarning(QRegularExpression(QStringLiteral(".*")));
}

void tst_ScreenSaverInhibitor::inhibitsWhileShown_data()
{
    QTest::addColumn<bool>("destroy");
    QTest::newRow("released on hide") << false;
    QTest::newRow("released when destroyed") << true;
}

void tst_ScreenSaverInhibitor::inhibitsWhileShown()
{
    QFETCH(bool, destroy);
    FakeScreenSaver service;
    QVERIFY(service.ready());
    auto window = makeWindow();

    QTest::qWait(200);
    QCOMPARE(service.calls(), QStringList()); // nothing before the window is shown

    window->show();
    QTRY_COMPARE(service.calls().size(), 1);
    const QStringList fields = service.calls().first().split(QLatin1Char('\t'));
    QCOMPARE(fields.size(), 4);
    QCOMPARE(fields[0], QStringLiteral("Inhibit"));
    QCOMPARE(fields[1], QStringLiteral("farbo2"));
    QVERIFY(!fields[2].isEmpty()); // the reason, shown by some desktops
    const QString cookie = fields[3];

    if (destroy) {
        QTest::qWait(100); // the answer is in: an Inhibit unanswered at the end is not waited for
        window.reset();
        QTRY_COMPARE(service.calls().size(), 2);
    } else {
        window->hide();
        QTRY_COMPARE(service.calls().size(), 2);
    }
    QCOMPARE(service.calls().last(), unInhibit(cookie));
    QTest::qWait(200);
    QCOMPARE(service.calls().size(), 2);
}

void tst_ScreenSaverInhibitor::answerAfterHide_data()
{
    QTest::addColumn<bool>("showAgain");
    QTest::newRow("hidden before the answer") << false;
    QTest::newRow("hidden and shown again before the answer") << true;
}

void tst_ScreenSaverInhibitor::answerAfterHide()
{
    QFETCH(bool, showAgain);
    FakeScreenSaver service({ QStringLiteral("--delay-ms"), QStringLiteral("300") });
    QVERIFY(service.ready());
    auto window = makeWindow();

    window->show();
    QTRY_COMPARE(service.calls().size(), 1);
    const QString cookie = inhibitCookie(service.calls().first());
    QVERIFY(!cookie.isEmpty());
    window->hide();
    if (showAgain)
        window->show();

    QTest::qWait(600); // the answer has come
    if (showAgain) {
        QCOMPARE(service.calls().size(), 1); // still inhibited by the first call
        window->hide();
    }
    QTRY_COMPARE(service.calls().size(), 2);
    QCOMPARE(service.calls().last(), unInhibit(cookie));
}

void tst_ScreenSaverInhibitor::noService()
{
    auto window = makeWindow();
    QElapsedTimer clock;
    clock.start();
    window->show();
    QVERIFY(clock.elapsed() < 500);
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    QTest::qWait(200); // the bus has answered "no such service" by now
    QVERIFY(window->isVisible());
    window->hide();
    clock.restart();
    window.reset();
    QVERIFY(clock.elapsed() < 500);
}

void tst_ScreenSaverInhibitor::hungService_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("Inhibit never answered") << u"--no-reply"_s << QStringList { u"Inhibit"_s };
    QTest::newRow("UnInhibit never answered")
        << u"--no-reply-uninhibit"_s << QStringList { u"Inhibit"_s, u"UnInhibit"_s };
}

// The program's end waits for no answer from the bus.
void tst_ScreenSaverInhibitor::hungService()
{
    QFETCH(QString, option);
    QFETCH(QStringList, calls);
    FakeScreenSaver service({ option });
    QVERIFY(service.ready());
    auto window = makeWindow();
    QElapsedTimer clock;
    clock.start();
    window->show();
    QVERIFY(clock.elapsed() < 500);
    QTRY_COMPARE(service.calls().size(), 1);
    QTest::qWait(100); // an answer, if one comes, has come
    clock.restart();
    window.reset();
    QVERIFY2(clock.elapsed() < 1000, qPrintable(u"%1 ms"_s.arg(clock.elapsed())));
    QTRY_COMPARE(service.calls().size(), calls.size());
    for (qsizetype i = 0; i < calls.size(); ++i)
        QVERIFY(service.calls()[i].startsWith(calls[i] + u'\t'));
}

QTEST_MAIN(tst_ScreenSaverInhibitor)
#include "tst_screensaverinhibitor.moc"
