// SPDX-FileCopyrightText: 2026 The Farbo 2 developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "SpinText.h"

#include <QTest>

// Checks how spintext::valueOf turns typed text into an int, and when it gives back the caller's
// minimum instead. QtTest calls valueOf_data() first, then runs valueOf() once for each row,
// fetching the columns by name. The rows go in as UTF-16 text, while bytesFollowTheSameRule()
// passes narrow strings straight to the byte overload.
class tst_SpinText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void valueOf_data();
    void valueOf();
    void bytesFollowTheSameRule();
};

void tst_SpinText::valueOf_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("minValue");
    QTest::addColumn<int>("expected");

    // Decimal.
    QTest::newRow("plain") << "4" << 0 << 4;
    QTest::newRow("plus sign") << "+5" << 0 << 5;
    // The minimum is a fallback for unreadable text, not a lower bound: -3 comes back although
    // minValue is 0.
    QTest::newRow("minus sign") << "-3" << 0 << -3;
    // A minimum of 7 tells a parsed zero apart from the fallback.
    QTest::newRow("minus zero") << "-0" << 7 << 0;
    QTest::newRow("leading zeros") << "0007" << 0 << 7;
    QTest::newRow("above the field's maximum is kept") << "300" << 0 << 300;
    QTest::newRow("int max") << "2147483647" << 1 << 2147483647;
    QTest::newRow("one past int max") << "2147483648" << 1 << 1;
    // The cast keeps the streamed value an int, as the column type requires; 2147483648 alone does
    // not fit in one.
    QTest::newRow("int min") << "-2147483648" << 1 << int(-2147483648LL);
    QTest::newRow("one past int min") << "-2147483649" << 1 << 1;
    QTest::newRow("plus int min magnitude") << "+2147483648" << 1 << 1;
    // This exceeds even an unsigned 64-bit integer, so a wider accumulator alone does not catch
    // the overflow.
    QTest::newRow("twenty digits") << "99999999999999999999" << 1 << 1;
    QTest::newRow("many leading zeros") << "000000000000000000001" << 0 << 1;

    // Hexadecimal, taken as the bit pattern.
    QTest::newRow("hex with dollar") << "$1F" << 0 << 31;
    QTest::newRow("hex with x") << "xff" << 0 << 255;
    QTest::newRow("hex with X") << "XA" << 0 << 10;
    QTest::newRow("hex with 0x") << "0x10" << 0 << 16;
    QTest::newRow("hex with 0X, mixed case") << "0XaB" << 0 << 171;
    // 0xFFFFFFFF is 4294967295, which read as 32-bit two's complement is 4294967295 - 4294967296 =
    // -1.
    QTest::newRow("hex all ones is minus one") << "$FFFFFFFF" << 1 << -1;
    QTest::newRow("hex top bit") << "$80000000" << 1 << int(-2147483648LL);
    QTest::newRow("hex leading zeros past 8 digits") << "$000000001" << 0 << 1;
    // The value is 2^32, whose low 32 bits are 0; expecting 7 rules out silent truncation.
    QTest::newRow("hex past 32 bits") << "$100000000" << 7 << 7;
    QTest::newRow("lone dollar") << "$" << 1 << 1;
    QTest::newRow("lone 0x") << "0x" << 1 << 1;
    QTest::newRow("lone x") << "x" << 1 << 1;
    QTest::newRow("sign before hex") << "-$10" << 0 << 0;
    QTest::newRow("plus before 0x") << "+0x10" << 0 << 0;
    QTest::newRow("sign after prefix") << "$-1" << 0 << 0;
    QTest::newRow("not a hex digit") << "$1G" << 0 << 0;
    QTest::newRow("double prefix") << "0x$1" << 0 << 0;

    // Blanks.
    QTest::newRow("leading spaces") << "   3" << 0 << 3;
    QTest::newRow("leading spaces before hex") << "  $A" << 0 << 10;
    QTest::newRow("trailing space") << "3 " << 0 << 0;
    QTest::newRow("space after sign") << "- 3" << 0 << 0;
    QTest::newRow("leading tab") << "\t3" << 0 << 0;
    // Built from a QChar so that the row holds exactly U+00A0, whatever the source encoding.
    QTest::newRow("no-break space") << QString(QChar(0xA0)) + QLatin1String("3") << 0 << 0;
    QTest::newRow("empty") << "" << 1 << 1;
    QTest::newRow("blanks only") << "   " << 1 << 1;

    // Anything else.
    QTest::newRow("lone minus") << "-" << 1 << 1;
    QTest::newRow("lone plus") << "+" << 1 << 1;
    QTest::newRow("two signs") << "--1" << 0 << 0;
    QTest::newRow("decimal separator") << "1.5" << 0 << 0;
    QTest::newRow("letters") << "abc" << 0 << 0;
    QTest::newRow("digit then letter") << "3a" << 0 << 0;
    QTest::newRow("arabic-indic digit") << QString(QChar(0x0663)) << 0 << 0;
    QTest::newRow("fullwidth digit") << QString(QChar(0xFF13)) << 0 << 0;
    QTest::newRow("negative minimum") << "x" << -5 << -5;
}

void tst_SpinText::valueOf()
{
    QFETCH(QString, text);
    QFETCH(int, minValue);
    QFETCH(int, expected);
    // The view borrows the buffer of text, which must stay alive and unmodified through the call;
    // size() counts UTF-16 code units, matching char16_t.
    const std::u16string_view view(
        reinterpret_cast<const char16_t *>(text.utf16()), static_cast<std::size_t>(text.size()));
    QCOMPARE(spintext::valueOf(view, minValue), expected);
}

void tst_SpinText::bytesFollowTheSameRule()
{
    using namespace std::string_view_literals;
    QCOMPARE(spintext::valueOf(" -12"sv, 0), -12);
    QCOMPARE(spintext::valueOf("0x7fffffff"sv, 0), 2147483647);
    // The sv suffix takes the literal's length, 2 here, where a plain const char * would end at
    // the NUL and read as 3.
    QCOMPARE(spintext::valueOf("3\0"sv, 9), 9); // an embedded NUL is a character like any other
    QCOMPARE(spintext::valueOf("\xb3"sv, 9), 9); // a high byte is no digit
}

QTEST_GUILESS_MAIN(tst_SpinText)
#include "tst_spintext.moc"
