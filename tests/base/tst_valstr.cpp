/*
 * Tests the text-to-number and number-to-text helpers of base/valstr.h against fixed tables and
 * generated input. Val and ValInt read a leading number from text and stop at the first character
 * that cannot continue it. The rows pin down empty, signed, overflowing and locale-dependent
 * cases. Str writes a double that Val reads back unchanged whatever the default locale is, while
 * Format's digit grouping follows the default locale. Tests that change QLocale's default rely on
 * cleanup to restore the C locale afterwards.
 */
#include "base/valstr.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>

#include <cmath>
#include <limits>

class TstValStr : public QObject
{
    Q_OBJECT

private slots:
    // QTest runs cleanup after every test function, so a German or other default locale set by one
    // test cannot change what the next test's Val, Str or Format sees.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Each row pairs a text with the double Val is expected to read from it. Reading stops at the
    // first character that cannot continue the number, so "2-" gives 2 and "1,234" gives 1. Text
    // with no digits, or a sign alone, gives 0.
    void val_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("expected");
        // clang-format off
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("no number") << "abc" << 0.0;
        QTest::newRow("lone sign") << "-" << 0.0;
        QTest::newRow("double sign") << "--5" << 0.0;
        QTest::newRow("trailing minus") << "2-" << 2.0;
        QTest::newRow("group comma stops") << "1,234" << 1.0;
        QTest::newRow("leading blanks and tab") << "  \t3.5x" << 3.5;
        QTest::newRow("negative") << "-5" << -5.0;
        QTest::newRow("plus") << "+5" << 5.0;
        QTest::newRow("point first") << ".5" << 0.5;
        QTest::newRow("point last") << "5." << 5.0;
        QTest::newRow("second point stops") << "1.2.3" << 1.2;
        QTest::newRow("exponent") << "1e3" << 1000.0;
        // A letter e with no exponent digits after it is not taken into the number, so "1e" reads
        // as 1.
        QTest::newRow("bare exponent letter") << "1e" << 1.0;
        QTest::newRow("time text") << "12:30" << 12.0;
        // An exponent too large for a double makes the whole reading 0, neither infinity nor the
        // digits before the e.
        QTest::newRow("overflow") << "1e999" << 0.0;
        QTest::newRow("long fraction") << "69.04676688141254" << 69.04676688141254;
        // clang-format on
    }
    void val()
    {
        QFETCH(QString, text);
        QFETCH(double, expected);
        // Plain == is used rather than QCOMPARE, whose double comparison is fuzzy; the long
        // fraction row must come out as the very same double. On failure the message shows what
        // Val read, written back through Str.
        QVERIFY2(Val(text) == expected, qPrintable(Str(Val(text))));
    }

    void valIgnoresLocale()
    {
        // German uses a comma as its decimal separator, yet Val still takes only "." as the point:
        // "1,5" stops at the comma and reads 1.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QVERIFY(Val(QStringLiteral("1.5")) == 1.5);
        QVERIFY(Val(QStringLiteral("1,5")) == 1.0);
    }

    // Unlike Val, ValInt ends the number at a point and never reads an exponent, so "3.9" gives 3,
    // ".9" gives 0 and "1e999" gives 1. Values past int range are capped at 2147483647 in
    // magnitude before the sign applies, so "-2147483648" gives -2147483647. Leading zeros do not
    // count toward that range.
    void valInt_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("expected");
        // clang-format off
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("no number") << "abc" << 0;
        QTest::newRow("lone sign") << "-" << 0;
        QTest::newRow("double sign") << "--5" << 0;
        QTest::newRow("leading blanks and tab") << "  \t12x" << 12;
        QTest::newRow("negative") << "-12" << -12;
        QTest::newRow("plus") << "+12" << 12;
        QTest::newRow("fraction dropped") << "3.9" << 3;
        QTest::newRow("point first") << ".9" << 0;
        QTest::newRow("exponent is no digit") << "2E90" << 2;
        QTest::newRow("huge exponent") << "1e999" << 1;
        QTest::newRow("largest int") << "2147483647" << 2147483647;
        QTest::newRow("beyond the largest int") << "2147483648" << 2147483647;
        QTest::newRow("beyond the smallest int") << "-2147483648" << -2147483647;
        QTest::newRow("leading zeros") << "000000000000000000000012" << 12;
        QTest::newRow("a hundred digits") << QString(100, u'9') << 2147483647;
        // clang-format on
    }
    void valInt()
    {
        QFETCH(QString, text);
        QFETCH(int, expected);
        QCOMPARE(ValInt(text), expected);
    }

    // Over generated texts of blanks, signs, digit runs (some thousands of digits long, some of
    // zeros), points, exponents and letters, ValInt gives what this model says, written apart from
    // it: the digits after the blanks and an optional sign, as a number, capped at the largest int.
    void valIntFollowsItsDigits()
    {
        // The optional sign and the digit run after leading blanks and tabs are captured. Every
        // part of the pattern may be empty, so it always matches at the start, and text such as
        // "abc" gives empty captures.
        const QRegularExpression leading(QStringLiteral("^[ \\t]*([+-]?)([0-9]*)"));
        auto model = [&leading](const QString &text) {
            const QRegularExpressionMatch m = leading.match(text);
            QString digits = m.captured(2);
            // Stripping leading zeros lets the digit count decide range: eleven zeros then "12"
            // leaves 2 digits. A string with more digits than "2147483647", or with as many digits
            // but greater as text, is beyond int. Text comparison gives the numeric order here
            // because both strings have the same length.
            while (digits.startsWith(u'0'))
                digits.remove(0, 1);
            const QString most = QString::number(std::numeric_limits<int>::max());
            const bool beyond = digits.size() > most.size() || (digits.size() == most.size() && digits > most);
            // At most ten digits reach toLongLong, so they fit in a qint64. An empty digit string
            // converts to 0.
            const qint64 value = beyond ? std::numeric_limits<int>::max() : digits.toLongLong();
            // The sign is applied after the cap and before the conversion to int, so a capped
            // negative gives -2147483647 and a lone "-" gives 0.
            return int(m.captured(1) == u"-" ? -value : value);
        };
        QRandomGenerator random(62);
        // The pieces mix characters that must end a digit run (point, the exponent forms, comma, a
        // letter) with blanks and signs, which count only before the digits. A long zero run tests
        // the handling of leading zeros.
        const QStringList pieces = {" ", "\t", "+", "-", ".", "e", "E", "e+", "e-", "x", ",", "0", "00000000000"};
        for (int i = 0; i < 20000; ++i) {
            QString text;
            for (int k = int(random.bounded(1, 6)); k > 0; --k) {
                if (random.bounded(2)) {
                    // A run of digits: mostly short, now and then thousands long.
                    const int length = random.bounded(8) == 0 ? int(random.bounded(1, 5000)) : int(random.bounded(1, 12));
                    for (int d = 0; d < length; ++d)
                        text += QChar(u'0' + random.bounded(10));
                } else {
                    text += pieces.at(random.bounded(pieces.size()));
                }
            }
            // Generated texts can be thousands of characters long, so only the first 80 characters
            // go into the failure message.
            QVERIFY2(ValInt(text) == model(text), qPrintable(text.left(80)));
        }
    }

    // Whole values print without ".0", and negative zero loses its sign. Very large and very small
    // magnitudes switch to exponent form with at least two exponent digits, as in "1.5e-07".
    // Infinity and NaN print as "INF" and "NAN".
    void str_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("distance") << 69.04676688141254 << "69.04676688141254";
        QTest::newRow("integer") << 3.0 << "3";
        QTest::newRow("minus one") << -1.0 << "-1";
        QTest::newRow("tenth") << 0.1 << "0.1";
        QTest::newRow("hundred thousand") << 100000.0 << "100000";
        QTest::newRow("million") << 1234567.0 << "1234567";
        QTest::newRow("negative zero") << -0.0 << "0";
        QTest::newRow("large") << 1e21 << "1e+21";
        QTest::newRow("small") << 1.5e-7 << "1.5e-07";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "INF";
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN() << "NAN";
        // clang-format on
    }
    void str()
    {
        QFETCH(double, value);
        QFETCH(QString, expected);
        // With a German default locale, the expected "0.1" and "1234567" show that Str uses
        // neither the comma decimal separator nor that locale's digit grouping.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(Str(value), expected);
    }

    void strReadsBack_data()
    {
        QTest::addColumn<double>("value");
        // These values need many significant digits to be told apart from their neighbours (0.1 +
        // 0.2 is not 0.3). Each row is named by its own Str output, so a failing row shows the
        // text that did not read back.
        for (double v : {0.1 + 0.2, 1.0 / 3, -123456.789, 6214.209019327129, 2e-5, 9.99e14})
            QTest::newRow(qPrintable(Str(v))) << v;
    }
    void strReadsBack()
    {
        QFETCH(double, value);
        // Exact equality: Str must write enough digits for Val to recover the same double, not
        // merely one that is close to it.
        QVERIFY(Val(Str(value)) == value);
    }

    // The mask rules, as the rows show them: "0" is a digit that is always shown, "#" a digit
    // shown only when needed, and "," turns on grouping. After ".", "0" pads a place and "#" drops
    // it when it is not needed. ";" splits a mask into positive, negative and zero sections: an
    // empty section shows nothing, and the negative section prints no minus. Backslash makes the
    // next character a literal, "%" multiplies by 100, and halves round up.
    void format_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("###,##0 zero") << 0.0 << "###,##0" << "0";
        QTest::newRow("###,##0 rounds down") << 1234.4 << "###,##0" << "1,234";
        QTest::newRow("###,##0 rounds half up") << 1234.5 << "###,##0" << "1,235";
        QTest::newRow("###,##0 millions") << 1234567.0 << "###,##0" << "1,234,567";
        QTest::newRow("###,##0 negative") << -1234.0 << "###,##0" << "-1,234";
        QTest::newRow("#,###,##0 zero") << 0.0 << "#,###,##0" << "0";
        QTest::newRow("#,### zero shows nothing") << 0.0 << "#,###" << "";
        QTest::newRow("#,### below a thousand") << 999.0 << "#,###" << "999";
        QTest::newRow("#,### thousand") << 1000.0 << "#,###" << "1,000";
        QTest::newRow("###,### fraction") << 804.672 << "###,###" << "805";
        QTest::newRow("00 pads") << 7.0 << "00" << "07";
        QTest::newRow("00 negative") << -5.0 << "00" << "-05";
        QTest::newRow("00 wider") << 123.0 << "00" << "123";
        QTest::newRow("#0") << 7.0 << "#0" << "7";
        QTest::newRow("coordinate negative") << -0.461389 << "-##0.000000" << "-0.461389";
        QTest::newRow("coordinate pads decimals") << 51.4775 << "-##0.000000" << "51.477500";
        QTest::newRow("coordinate zero") << 0.0 << "-##0.000000" << "0.000000";
        // At six decimals -0.0000001 rounds to zero, and the minus goes with it rather than giving
        // "-0.000000".
        QTest::newRow("coordinate rounds to zero: no sign") << -0.0000001 << "-##0.000000" << "0.000000";
        QTest::newRow("coordinate never grouped") << 1234.5 << "-##0.000000" << "1234.500000";
        QTest::newRow("offset") << 5.5 << "-#0.000" << "5.500";
        QTest::newRow("offset negative") << -8.0 << "-#0.000" << "-8.000";
        QTest::newRow("ticket pads") << 74.0 << "000;;" << "074";
        QTest::newRow("ticket three digits") << 125.0 << "000;;" << "125";
        QTest::newRow("ticket zero") << 0.0 << "000;;" << "";
        QTest::newRow("ticket negative") << -5.0 << "000;;" << "";
        QTest::newRow("negative section has no sign") << -5.0 << "000;000;" << "005";
        QTest::newRow("optional decimals") << 51.4775 << "-##0.0#######" << "51.4775";
        QTest::newRow("optional decimals keep one") << 5.0 << "-##0.0#######" << "5.0";
        QTest::newRow("optional decimals cut at eight") << 1.0 / 3 << "-##0.0#######" << "0.33333333";
        // The leading space, the plain space after the digits and the escaped space, k and m are
        // all kept as literals. That gives " 805  km", with two spaces before km.
        QTest::newRow("km literal tail") << 804.672 << " #,### \\ \\k\\m" << " 805  km";
        QTest::newRow("km grouped") << 1609.344 << " #,### \\ \\k\\m" << " 1,609  km";
        QTest::newRow("percent") << 0.256 << "#0%" << "26%";
        QTest::newRow("plus sign") << 3.0 << "+0" << "+3";
        QTest::newRow("escaped section separator") << 3.0 << "0\\;" << "3;";
        // clang-format on
    }
    void format()
    {
        QFETCH(double, value);
        QFETCH(QString, mask);
        QFETCH(QString, expected);
        // Format's group separator comes from the default locale, so these rows fix that locale to
        // US English, where the separator is ",".
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(Format(value, mask), expected);
    }

    void formatGroupsWithLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("en_US") << "en_US" << "1,234,567";
        QTest::newRow("en_GB") << "en_GB" << "1,234,567";
        // The German group separator is ".", so the same value and mask give "1.234.567" there.
        QTest::newRow("de_DE") << "de_DE" << "1.234.567";
        // clang-format on
    }
    void formatGroupsWithLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, expected);
        QLocale::setDefault(QLocale(locale));
        QCOMPARE(Format(1234567, QStringLiteral("###,##0")), expected);
        // Masks without "," never group, and the decimal point stays "." in every locale.
        QCOMPARE(Format(1234.5, QStringLiteral("-##0.000000")), QStringLiteral("1234.500000"));
    }
};

QTEST_MAIN(TstValStr)
#include "tst_valstr.moc"
