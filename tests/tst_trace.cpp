// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include <QProcess>
#include <QTest>

// The trace tool's output is read by people and scripts: pin its format.
class tst_Trace : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void printsOneLinePerTick();
    void rejectsBadArguments_data();
    void rejectsBadArguments();
};

// The caller owns the returned process; both tests put it straight into a unique_ptr. Waiting
// here, for up to ten seconds, lets them read the exit code and the output without an event loop.
static QProcess *runTrace(const QStringList &args)
{
    auto *p = new QProcess;
    p->start(QStringLiteral(FARBO2_TRACE), args);
    p->waitForFinished(10000);
    return p;
}

void tst_Trace::printsOneLinePerTick()
{
    std::unique_ptr<QProcess> p(
        runTrace({ QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("4"),
            QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("63") }));
    QCOMPARE(p->exitCode(), 0);
    const QList<QByteArray> lines = p->readAllStandardOutput().split('\n');
    QCOMPARE(lines.size(), 64); // 63 lines and the empty piece after the last newline
    // The first tick adds the rising steps 1, 4 and 2 to zero. The hex colour holds the same
    // levels in the order blue, green, red: 02, 04, 01.
    QCOMPARE(lines.at(0), QByteArray("1 1 4 2 0 0 0 $00020401"));
    QCOMPARE(lines.at(1), QByteArray("2 2 8 4 0 0 0 $00040802"));
    // After 63 rising ticks red is 63 * 1 = $3F, green 63 * 4 = 252 = $FC and blue 63 * 2 = 126 =
    // $7E. Green already shows its falling flag here, on the line that still has its highest
    // level.
    QCOMPARE(lines.at(62), QByteArray("63 63 252 126 0 1 0 $007EFC3F"));
    QVERIFY(lines.at(63).isEmpty());
}

void tst_Trace::rejectsBadArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no arguments") << QStringList();
    QTest::newRow("six arguments") << QStringList { QStringLiteral("1"), QStringLiteral("2"),
        QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("5") };
    QTest::newRow("not a number") << QStringList { QStringLiteral("1"), QStringLiteral("2"),
        QStringLiteral("x"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("5"),
        QStringLiteral("3") };
    // 4294967296 is 2 to the power of 32, so the number is well formed but from_chars reports it
    // as out of range.
    QTest::newRow("step out of 32 bits")
        << QStringList { QStringLiteral("4294967296"), QStringLiteral("2"), QStringLiteral("4"),
               QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("5"), QStringLiteral("3") };
    // The tick count is parsed as an unsigned type, for which from_chars takes no minus sign.
    QTest::newRow("negative tick count") << QStringList { QStringLiteral("1"), QStringLiteral("2"),
        QStringLiteral("4"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("5"),
        QStringLiteral("-1") };
}

void tst_Trace::rejectsBadArguments()
{
    QFETCH(QStringList, args);
    std::unique_ptr<QProcess> p(runTrace(args));
    QCOMPARE(p->exitCode(), 2);
    QVERIFY(p->readAllStandardOutput().isEmpty());
    const QList<QByteArray> err = p->readAllStandardError().trimmed().split('\n');
    // trimmed() drops the final newline first, so a single line of usage text gives exactly one
    // piece.
    QCOMPARE(err.size(), 1);
    QVERIFY(err.at(0).startsWith("usage: farbo2-trace"));
}

QTEST_GUILESS_MAIN(tst_Trace)
#include "tst_trace.moc"
