// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "Person.h"
#include "Program.h"

#include <QLineEdit>
#include <QTest>

#include <array>

using namespace Qt::StringLiterals;

// Whatever a person types or pastes into one of the settings window's fields, and what the
// display then does with it: the value the field reads, the steps of the colour cycle, the
// interval of its timer. Each row runs the real windows, fresh, as the program builds them.
class tst_BadInput : public QObject
{
    Q_OBJECT

public:
    // Typed text arrives key by key and passes the field's filter for characters; pasted text
    // arrives whole and skips it.
    enum class Entry { Typed, Pasted };
    Q_ENUM(Entry)

private Q_SLOTS:
    void initTestCase();
    void cleanup();
    void stepField_data();
    void stepField();
    void intervalField_data();
    void intervalField();

private:
    void enter(int field, Entry entry, const QString &text, bool leaveByTab);
};

namespace {

// The numbers the six step fields start with, in field order: rising and falling step for red,
// then green, then blue. They must match the form, since stepField() replaces one of them and
// expects the window to run with the other five.
constexpr std::array<std::int32_t, 6> defaultSteps { 1, 2, 4, 3, 2, 5 };

// Takes the numbers 1 to 7 as they stand in the field names. at() throws on any other number
// instead of reading past the array.
vcl::TSpinEdit *field(int number)
{
    const Ui::TForm2 &f = *Form2->ui;
    const std::array<vcl::TSpinEdit *, 7> fields { f.SpinEdit1, f.SpinEdit2, f.SpinEdit3,
        f.SpinEdit4, f.SpinEdit5, f.SpinEdit6, f.SpinEdit7 };
    return fields.at(static_cast<std::size_t>(number - 1));
}

void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    person::key(Form2->windowHandle(), k, modifiers);
}

} // namespace

void tst_BadInput::initTestCase()
{
    // The decimal separator that typing accepts depends on the locale, so the rows must not
    // inherit the one of the machine.
    QLocale::setDefault(QLocale::c());
    int argc = 1;
    char name[] = "probe";
    char *argv[] = { name, nullptr };
    // The clipboard can be asked only while an application object exists. This one ends with the
    // function, before a row builds its own.
    vcl::TApplication probe(argc, argv);
    probe.Initialize();
    // A failure in initTestCase() stops the whole run, so a platform without a clipboard shows up
    // here once and not as a series of failed pastes.
    QVERIFY2(person::haveClipboard(), "this platform keeps no clipboard, so nothing can be pasted");
}

void tst_BadInput::cleanup()
{
    // Runs after each row, failed ones too, so a German row does not pass its separator on to the
    // next.
    QLocale::setDefault(QLocale::c());
}

// Reaches the field as a person does, by Tab from the first one, which selects its text; the
// text typed or pasted replaces it. Then either leaves the field by Tab, or keeps the focus there,
// as the apply panel does.
void tst_BadInput::enter(int number, Entry entry, const QString &text, bool leaveByTab)
{
    // The focus starts in field 1, so field n is n - 1 Tabs away: none for the first, six for the
    // interval field.
    for (int i = 1; i < number; ++i)
        key(Qt::Key_Tab);
    QLineEdit *editor = field(number);
    QCOMPARE(QApplication::focusWidget(), editor);
    // Without the selection the new text would join the old one. This check, like the one above,
    // returns only from enter(), so callers have to ask whether the test has failed.
    QVERIFY(editor->hasSelectedText());
    if (entry == Entry::Typed)
        person::type(Form2->windowHandle(), text);
    else
        person::paste(Form2->windowHandle(), text);
    if (leaveByTab)
        key(Qt::Key_Tab);
}

void tst_BadInput::stepField_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("field");
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("leaveByTab");
    QTest::addColumn<QString>("shown"); // the field's text at apply
    QTest::addColumn<int>("step"); // what every tick then reads from it

    const auto typed = Entry::Typed;
    const auto pasted = Entry::Pasted;
    const QString c = u"C"_s;
    // A 1 followed by 1,048,576 zeros, far too large for 32 bits, so it reads as the minimum.
    const QString huge = u"1"_s + QString(1 << 20, u'0');

    // Typing: only digits, signs and the decimal separator get in.
    QTest::newRow("typed digit") << c << 1 << typed << "3" << false << "3" << 3;
    QTest::newRow("typed plus sign") << c << 1 << typed << "+4" << false << "+4" << 4;
    // No character gets through, so nothing replaces the selected text.
    QTest::newRow("typed letters are refused, the old text stays")
        << c << 1 << typed << "abc" << false << "1" << 1;
    // Only the "1" of "$1F" passes the filter. Pasted, the same text keeps its prefix and reads
    // 31.
    QTest::newRow("typed hex loses its prefix and letters")
        << c << 1 << typed << "$1F" << false << "1" << 1;
    QTest::newRow("typed blank is refused") << c << 1 << typed << " 3" << false << "3" << 3;
    QTest::newRow("typed comma is no separator in C")
        << c << 1 << typed << "1,5" << false << "15" << 15;
    // The separator passes the filter, but "1.5" is no integer and reads as the minimum, 0.
    QTest::newRow("typed decimal point") << c << 1 << typed << "1.5" << false << "1.5" << 0;
    // The exit check limits integers only; a text it cannot read stays as it is.
    QTest::newRow("typed decimal point, left by Tab")
        << c << 1 << typed << "1.5" << true << "1.5" << 0;
    QTest::newRow("typed decimal comma in German")
        << u"de_DE"_s << 1 << typed << "1,5" << false << "1,5" << 0;
    QTest::newRow("typed decimal point in German is refused")
        << u"de_DE"_s << 1 << typed << "1.5" << false << "15" << 15;
    QTest::newRow("erased") << c << 1 << typed << "\b" << false << "" << 0;
    QTest::newRow("erased, left by Tab") << c << 1 << typed << "\b" << true << "" << 0;
    QTest::newRow("lone minus") << c << 1 << typed << "-" << false << "-" << 0;
    QTest::newRow("two signs") << c << 1 << typed << "--1" << false << "--1" << 0;
    // The exit check runs when the focus leaves, and the panel does not take the focus, so -3 goes
    // on to the display. In the next row Tab makes it 0.
    QTest::newRow("negative kept by the panel") << c << 1 << typed << "-3" << false << "-3" << -3;
    QTest::newRow("negative, left by Tab") << c << 1 << typed << "-3" << true << "0" << 0;
    QTest::newRow("above the maximum kept by the panel")
        << c << 1 << typed << "9" << false << "9" << 9;
    QTest::newRow("above the maximum, left by Tab") << c << 1 << typed << "9" << true << "5" << 5;
    // 2147483648 is one more than a signed 32-bit number holds, so it counts as unreadable and not
    // as a large value. Leaving by Tab therefore gives 0 by reading and does not put 5 in the
    // text.
    QTest::newRow("one past int max")
        << c << 1 << typed << "2147483648" << false << "2147483648" << 0;
    QTest::newRow("one past int max, left by Tab")
        << c << 1 << typed << "2147483648" << true << "2147483648" << 0;
    // The smallest 32-bit number is still read exactly. It is a multiple of 256, so its low byte
    // adds nothing to a colour channel.
    QTest::newRow("int min, low byte 0")
        << c << 1 << typed << "-2147483648" << false << "-2147483648" << int(-2147483648LL);
    QTest::newRow("int min, left by Tab") << c << 1 << typed << "-2147483648" << true << "0" << 0;

    // Pasting: taken unfiltered.
    QTest::newRow("pasted hex with dollar") << c << 1 << pasted << "$1F" << false << "$1F" << 31;
    // 31 is above the maximum of 5, so leaving the field replaces the hex text with a plain "5".
    QTest::newRow("pasted hex, left by Tab") << c << 1 << pasted << "$1F" << true << "5" << 5;
    // Hex digits fill the 32 bits as they are, so all bits set read as -1.
    QTest::newRow("pasted 0xFFFFFFFF is minus one")
        << c << 1 << pasted << "0xFFFFFFFF" << false << "0xFFFFFFFF" << -1;
    QTest::newRow("pasted sign before hex") << c << 1 << pasted << "-$1" << false << "-$1" << 0;
    // Blanks are skipped in front of a number but not behind it: "  3" reads 3, while "3 " in the
    // next row reads 0.
    QTest::newRow("pasted leading blanks") << c << 1 << pasted << "  3" << false << "  3" << 3;
    QTest::newRow("pasted trailing blank") << c << 1 << pasted << "3 " << false << "3 " << 0;
    QTest::newRow("pasted exponent") << c << 1 << pasted << "1e3" << false << "1e3" << 0;
    QTest::newRow("pasted letters") << c << 1 << pasted << "drei" << false << "drei" << 0;
    // Only ASCII signs, digits and blanks count. This minus, the fullwidth digit and the no-break
    // space below each make the text unreadable, so it reads 0.
    QTest::newRow("pasted typographic minus")
        << c << 1 << pasted << u"\u22123"_s << false << u"\u22123"_s << 0;
    QTest::newRow("pasted fullwidth digit")
        << c << 1 << pasted << u"\uFF13"_s << false << u"\uFF13"_s << 0;
    QTest::newRow("pasted no-break space before a digit")
        << c << 1 << pasted << u"\u00A03"_s << false << u"\u00A03"_s << 0;
    QTest::newRow("pasted 1 MiB number") << c << 1 << pasted << huge << false << huge << 0;

    // Each field drives its own channel and direction: 300 is a step of 44 there.
    const char *lanes[] = { "red rising", "red falling", "green rising", "green falling",
        "blue rising", "blue falling" };
    for (int f = 1; f <= 6; ++f) {
        QTest::addRow("SpinEdit%d (%s): 300 kept by the panel", f, lanes[f - 1])
            << c << f << pasted << "300" << false << "300" << 300;
        QTest::addRow("SpinEdit%d (%s): emptied", f, lanes[f - 1])
            << c << f << typed << "\b" << false << "" << 0;
    }
}

// The field holds `shown` at apply, and 400 ticks (long enough for every channel to turn at
// least once with the default steps) run with `step` in its place.
void tst_BadInput::stepField()
{
    QFETCH(QString, locale);
    QFETCH(int, field);
    QFETCH(Entry, entry);
    QFETCH(QString, text);
    QFETCH(bool, leaveByTab);
    QFETCH(QString, shown);
    QFETCH(int, step);

    // Set before the program is built, so that its fields are created under this locale.
    QLocale::setDefault(QLocale(locale));
    Program p;
    QVERIFY(p.showSettings());
    enter(field, entry, text, leaveByTab);
    // A failed check inside enter() does not end this function; going on would apply a text that
    // was not entered.
    if (QTest::currentTestFailed())
        return;
    // The ticks below are made by hand, and one from the real timer in between would put the
    // window a step ahead of the expected cycle.
    Program::applyWithTimerParked();
    QVERIFY(Form1->isVisible());
    QCOMPARE(::field(field)->Text(), shown);
    // The reading is checked on its own first, so a failure in the ticks below points to the cycle
    // and not to the field.
    QCOMPARE(::field(field)->Value(), step);

    // Only the tested field differs from the defaults. With 300 in field 3 the steps are 1, 2,
    // 300, 3, 2, 5.
    std::array<std::int32_t, 6> steps = defaultSteps;
    steps.at(static_cast<std::size_t>(field - 1)) = step;
    cycle::Cycle expected(steps);
    for (int tick = 1; tick <= 400; ++tick) {
        Form1->Timer1Timer();
        expected.tick();
        // Compared after each tick and not just at the end, so the message names the first tick
        // that differs. Both colours are printed as six hex digits.
        if (Form1->Color() != expected.colour())
            QFAIL(qPrintable(u"tick %1: colour %2, expected %3"_s.arg(tick)
                                 .arg(Form1->Color(), 6, 16, QLatin1Char('0'))
                                 .arg(expected.colour(), 6, 16, QLatin1Char('0'))));
    }
}

void tst_BadInput::intervalField_data()
{
    QTest::addColumn<Entry>("entry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("leaveByTab");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<uint>("interval"); // milliseconds; 0 never fires

    const auto typed = Entry::Typed;
    const auto pasted = Entry::Pasted;
    QTest::newRow("typed 1000") << typed << "1000" << false << "1000" << 1000u;
    // This field's minimum is 1, not 0 as in the step fields, so an unreadable or empty text still
    // gives a running timer.
    QTest::newRow("erased reads its minimum, 1 ms") << typed << "\b" << false << "" << 1u;
    QTest::newRow("erased, left by Tab") << typed << "\b" << true << "" << 1u;
    QTest::newRow("typed letters are refused") << typed << "abc" << false << "10" << 10u;
    QTest::newRow("typed decimal point") << typed << "0.5" << false << "0.5" << 1u;
    QTest::newRow("zero kept by the panel: no tick ever") << typed << "0" << false << "0" << 0u;
    QTest::newRow("zero, left by Tab") << typed << "0" << true << "1" << 1u;
    QTest::newRow("above the maximum kept by the panel")
        << typed << "2000" << false << "2000" << 2000u;
    QTest::newRow("above the maximum, left by Tab") << typed << "2000" << true << "1000" << 1000u;
    // The interval is unsigned, so -1 becomes 2^32 - 1 = 4294967295 ms, nearly 50 days. Left by
    // Tab, it is raised to 1 first.
    QTest::newRow("minus one kept: the longest interval")
        << typed << "-1" << false << "-1" << 4294967295u;
    QTest::newRow("minus one, left by Tab") << typed << "-1" << true << "1" << 1u;
    QTest::newRow("too big for 32 bits reads its minimum")
        << typed << "99999999999" << false << "99999999999" << 1u;
    // 3 * 256 + 14 * 16 + 8 = 1000.
    QTest::newRow("pasted hex") << pasted << "$3E8" << false << "$3E8" << 1000u;
    // Read as a signed number this is the smallest 32-bit value; turned into the unsigned interval
    // it is 2^31 again.
    QTest::newRow("pasted hex top bit")
        << pasted << "0x80000000" << false << "0x80000000" << 2147483648u;
    QTest::newRow("pasted blanks only") << pasted << "   " << false << "   " << 1u;
    // The whole text has to be a number; the leading "10" is not taken on its own.
    QTest::newRow("pasted with a unit") << pasted << "10ms" << false << "10ms" << 1u;
    const QString huge(1 << 20, u'9');
    QTest::newRow("pasted 1 MiB of nines") << pasted << huge << false << huge << 1u;
}

void tst_BadInput::intervalField()
{
    QFETCH(Entry, entry);
    QFETCH(QString, text);
    QFETCH(bool, leaveByTab);
    QFETCH(QString, shown);
    QFETCH(uint, interval);

    Program p;
    QVERIFY(p.showSettings());
    enter(7, entry, text, leaveByTab);
    if (QTest::currentTestFailed())
        return;
    // Here the timer is left to run, as its interval and remaining time are what is checked.
    Program::clickPanel();
    QCOMPARE(Form2->ui->SpinEdit7->Text(), shown);
    QVERIFY(Form1->isVisible());
    QVERIFY(!Form2->isVisible());
    QCOMPARE(Form1->ui->Timer1->Interval(), interval);
    QVERIFY(Form1->ui->Timer1->Enabled());
    // An interval of 0 keeps the timer from running at all; any other is waited in full.
    const auto remaining = Form1->ui->Timer1->remainingTime().count();
    // A timer that is not running reports -1 as its remaining time, even though Enabled() is still
    // true. A running one may have lost some milliseconds since the click, so just the range from
    // 0 to the interval is checked.
    if (interval == 0)
        QCOMPARE(remaining, qint64(-1));
    else
        QVERIFY2(remaining >= 0 && remaining <= qint64(interval),
            qPrintable(u"%1 ms left of %2"_s.arg(remaining).arg(interval)));
}

// Brings no application object of its own, which leaves room for the probe in initTestCase() and
// for the one each row runs.
QTEST_APPLESS_MAIN(tst_BadInput)
#include "tst_badinput.moc"
