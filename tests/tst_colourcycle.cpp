// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "ColourCycle.h"

#include <QTest>

using cycle::StepField;

// Checks the byte arithmetic and the tick logic of a three-channel colour cycle. Table rows feed
// setters, which replaces one byte of a colour, and sequence, which replays ticks from a fresh
// cycle and compares levels, directions and the packed colour. The other slots drive one tick
// through callbacks, or change steps between ticks, to pin down what is read and written and in
// which order. Each test builds its own state, so none depends on another.
class tst_ColourCycle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void setters_data();
    void setters();
    void sequence_data();
    void sequence();
    void readsOnlyTheCurrentDirection();
    void colourIsSetBeforeTheTurn();
    void stepsAreReadLive();
};

void tst_ColourCycle::setters_data()
{
    QTest::addColumn<int>("channel");
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("old");
    QTest::addColumn<int>("expected");

    // Red is the lowest byte, green the middle one, blue the highest: 255 put into the red of
    // 0x123456 gives 0x1234FF.
    QTest::newRow("red into full colour") << 0 << 255 << 0x123456 << 0x1234FF;
    QTest::newRow("green to zero") << 1 << 0 << 0x123456 << 0x120056;
    QTest::newRow("blue into full colour") << 2 << 171 << 0x123456 << 0xAB3456;
    QTest::newRow("red on white") << 0 << 0 << 0xFFFFFF << 0xFFFF00;
    QTest::newRow("green on white") << 1 << 0x80 << 0xFFFFFF << 0xFF80FF;
    QTest::newRow("blue on black") << 2 << 1 << 0 << 0x010000;
}

void tst_ColourCycle::setters()
{
    QFETCH(int, channel);
    QFETCH(int, level);
    QFETCH(int, old);
    QFETCH(int, expected);
    const auto v = static_cast<std::uint8_t>(level);
    const cycle::TColor got = channel == 0 ? cycle::rot(old, v)
        : channel == 1                     ? cycle::gruen(old, v)
                                           : cycle::blau(old, v);
    QCOMPARE(got, expected);
}

void tst_ColourCycle::sequence_data()
{
    QTest::addColumn<QList<int>>("steps");
    QTest::addColumn<int>("ticks");
    QTest::addColumn<QList<int>>("levels");
    QTest::addColumn<QString>("falling");
    QTest::addColumn<int>("colour");

    // Pairs of a rising and a falling step: red climbs by 1 and falls by 2, green takes 4 and 3,
    // blue 2 and 5.
    const QList<int> defaults { 1, 2, 4, 3, 2, 5 };
    QTest::newRow("defaults, first tick")
        << defaults << 1 << QList { 1, 4, 2 } << "000" << 0x020401;
    QTest::newRow("defaults, second tick")
        << defaults << 2 << QList { 2, 8, 4 } << "000" << 0x040802;
    QTest::newRow("green 248, still rising")
        << defaults << 62 << QList { 62, 248, 124 } << "000" << 0x7CF83E;
    // A rising channel turns once its new level is above 250. Green is flagged in the tick that
    // brings 252, but the first step down, to 249, comes with the next.
    QTest::newRow("green passes 250 at 252")
        << defaults << 63 << QList { 63, 252, 126 } << "010" << 0x7EFC3F;
    QTest::newRow("green falls to 249")
        << defaults << 64 << QList { 64, 249, 128 } << "010" << 0x80F940;
    QTest::newRow("blue turns at 252")
        << defaults << 126 << QList { 126, 63, 252 } << "011" << 0xFC3F7E;
    QTest::newRow("red at 250 does not turn")
        << defaults << 250 << QList { 250, 125, 150 } << "010" << 0x967DFA;
    QTest::newRow("red turns at 251")
        << defaults << 251 << QList { 251, 122, 152 } << "110" << 0x987AFB;
    QTest::newRow("red at 5 does not turn")
        << defaults << 374 << QList { 5, 194, 48 } << "110" << 0x30C205;
    // Falling by 2 from 251, red reaches 5 after 123 ticks and goes on falling; the next tick
    // gives 3 and turns it.
    QTest::newRow("red turns up at 3")
        << defaults << 375 << QList { 3, 191, 50 } << "010" << 0x32BF03;
    QTest::newRow("rising step 0 stays at 0")
        << QList { 0, 2, 4, 3, 2, 5 } << 1000 << QList { 0, 80, 250 } << "010" << 0xFA5000;
    QTest::newRow("falling step 0 stays up")
        << QList { 1, 0, 4, 3, 2, 5 } << 1000 << QList { 251, 80, 250 } << "110" << 0xFA50FB;
    // Levels are kept modulo 256 and compared after the wrap: 25 ticks of 10 give 250, which is
    // not above 250, and the next gives 260, stored as 4, so red stays rising.
    QTest::newRow("250 + 10 wraps to 4, still rising")
        << QList { 10, 0, 0, 0, 0, 0 } << 26 << QList { 4, 0, 0 } << "000" << 0x000004;
    QTest::newRow("300 acts as 44")
        << QList { 300, 0, 0, 0, 0, 0 } << 1 << QList { 44, 0, 0 } << "000" << 0x00002C;
    QTest::newRow("300 wraps past 255")
        << QList { 300, 0, 0, 0, 0, 0 } << 6 << QList { 8, 0, 0 } << "000" << 0x000008;
    QTest::newRow("up 5 turns at 255")
        << QList { 5, 10, 0, 0, 0, 0 } << 51 << QList { 255, 0, 0 } << "100" << 0x0000FF;
    QTest::newRow("down 10 reaches 5, no turn")
        << QList { 5, 10, 0, 0, 0, 0 } << 76 << QList { 5, 0, 0 } << "100" << 0x000005;
    QTest::newRow("down 10 wraps to 251, still falling")
        << QList { 5, 10, 0, 0, 0, 0 } << 77 << QList { 251, 0, 0 } << "100" << 0x0000FB;
    QTest::newRow("down 10 turns up at 1")
        << QList { 5, 10, 0, 0, 0, 0 } << 102 << QList { 1, 0, 0 } << "000" << 0x000001;
    QTest::newRow("minus 3 rising wraps to 253 and turns")
        << QList { -3, 0, 0, 0, 0, 0 } << 1 << QList { 253, 0, 0 } << "100" << 0x0000FD;
    QTest::newRow("minus 3 then falling step 0")
        << QList { -3, 0, 0, 0, 0, 0 } << 2 << QList { 253, 0, 0 } << "100" << 0x0000FD;
    QTest::newRow("256 has low byte 0")
        << QList { 0, 0, 256, 0, 0, 0 } << 5 << QList { 0, 0, 0 } << "000" << 0;
    // Blue turns at 255 in tick 51. Subtracting -5 then gives 260, stored as 4, which turns it up
    // again, and eight more rises make 44 at tick 60.
    QTest::newRow("blue falling step -5 only counts when falling")
        << QList { 0, 0, 0, 0, 5, -5 } << 60 << QList { 0, 0, 44 } << "000" << 0x2C0000;
}

void tst_ColourCycle::sequence()
{
    QFETCH(QList<int>, steps);
    QFETCH(int, ticks);
    QFETCH(QList<int>, levels);
    QFETCH(QString, falling);
    QFETCH(int, colour);

    std::array<std::int32_t, 6> s {};
    std::copy(steps.begin(), steps.end(), s.begin());
    cycle::Cycle c(s);
    for (int i = 0; i < ticks; ++i)
        c.tick();

    const cycle::State &st = c.state();
    QCOMPARE((QList<int> { st.rotWert, st.gruenWert, st.blauWert }), levels);
    const QString flags = QString::number(int(st.rotRueckw)) + QString::number(int(st.gruenRueckw))
        + QString::number(int(st.blauRueckw));
    QCOMPARE(flags, falling);
    QCOMPARE(c.colour(), colour);
}

void tst_ColourCycle::readsOnlyTheCurrentDirection()
{
    cycle::State s;
    s.gruenRueckw = true;
    s.gruenWert = 100;
    QList<StepField> read;
    // Green is falling and the other two rise, so one step is read for each channel, in the order
    // red, green, blue. Green goes from 100 to 99.
    cycle::tick(
        s,
        [&](StepField f) {
            read.append(f);
            return 1;
        },
        [](cycle::Channel, std::uint8_t) {});
    QCOMPARE(read, (QList { StepField::RotVorw, StepField::GruenRueckw, StepField::BlauVorw }));
    QCOMPARE(s.gruenWert, 99);
}

void tst_ColourCycle::colourIsSetBeforeTheTurn()
{
    cycle::State s;
    s.rotWert = 250;
    QList<int> seen;
    // Red goes from 250 to 251 and its flag is still false when the setter runs. A failing QVERIFY
    // in the callback leaves only the callback; the test goes on but is still marked as failed.
    cycle::tick(
        s, [](StepField f) { return f == StepField::RotVorw ? 1 : 0; },
        [&](cycle::Channel c, std::uint8_t level) {
            if (c == cycle::Channel::Rot) {
                seen.append(level);
                QVERIFY(!s.rotRueckw); // the flag is tested only after the setter
            }
        });
    QCOMPARE(seen, QList { 251 });
    QVERIFY(s.rotRueckw);
}

void tst_ColourCycle::stepsAreReadLive()
{
    cycle::Cycle c({ 1, 2, 4, 3, 2, 5 });
    c.tick();
    c.setStep(StepField::RotVorw, 5);
    c.setStep(StepField::GruenVorw, 0);
    // The levels were 1, 4 and 2. With the new steps red becomes 1 + 5 = 6, green stays 4 and blue
    // becomes 2 + 2 = 4.
    c.tick();
    QCOMPARE(c.state().rotWert, 6);
    QCOMPARE(c.state().gruenWert, 4);
    QCOMPARE(c.colour(), 0x040406);
}

QTEST_GUILESS_MAIN(tst_ColourCycle)
#include "tst_colourcycle.moc"
