/*
 * Tests DateForms' date and time formatting and parsing, which follow QLocale's process-wide
 * default locale. Each data function lists rows, and its test sets the default locale from the row
 * before calling formatters or parseDate, so the locale must be set before the call. cleanup
 * restores C after every row. Round-trip rows check that every shown form parses back exactly with
 * a four-digit year, parse rows cover short years and loose input, and refuse rows expect no
 * value.
 */
#include "base/dateforms.h"

#include <QLocale>
#include <QTest>

using namespace DateForms;

class TstDateForms : public QObject
{
    Q_OBJECT

private slots:
    // Without this reset, a test row run after one that set a locale would inherit that row's
    // locale.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void forms_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("date");
        QTest::addColumn<QString>("shortText");
        QTest::addColumn<QString>("abbreviated");
        QTest::addColumn<QString>("longText");
        // clang-format off
        QTest::newRow("en_US") << "en_US" << QDate(2007, 3, 4) << "3/4/2007" << "Mar 4, 2007" << "Sunday, March 4, 2007";
        QTest::newRow("en_GB") << "en_GB" << QDate(2007, 3, 4) << "04/03/2007" << "4 Mar 2007" << "Sunday, 4 March 2007";
        QTest::newRow("de_DE") << "de_DE" << QDate(2007, 3, 4) << "04.03.2007" << "4. März 2007" << "Sonntag, 4. März 2007";
        // Shows the abbreviated German month keeping its own period ("Okt."), separate from the
        // period after the day.
        QTest::newRow("de_DE 1935") << "de_DE" << QDate(1935, 10, 1) << "01.10.1935" << "1. Okt. 1935" << "Dienstag, 1. Oktober 1935";
        // clang-format on
    }
    void forms()
    {
        QFETCH(QString, locale);
        QFETCH(QDate, date);
        QLocale::setDefault(QLocale(locale));
        QTEST(shortDate(date), "shortText");
        QTEST(abbreviatedDate(date), "abbreviated");
        QTEST(longDate(date), "longText");
        // sqlDate ignores the locale: it must equal ISO yyyy-MM-dd under every row's default.
        QCOMPARE(sqlDate(date), date.toString(Qt::ISODate));
    }

    // Every form a date is shown in reads back as the same date, whatever its century.
    void roundTrip_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("date");
        // 1935 and 2045 matter because "35" parses as 2035, so any form that cut 1935 to two
        // digits would read back wrong.
        const QDate dates[] = {QDate(1935, 1, 31), QDate(2045, 12, 25), QDate(2007, 3, 4),
                               QDate(2000, 2, 29), QDate(2024, 9, 4),   QDate(1999, 5, 9)};
        // Six locales times six dates give 36 rows, named like "en_US 1935-01-31".
        for (const char *locale : {"en_US", "en_GB", "de_DE", "fr_FR", "es_ES", "ja_JP"})
            for (const QDate &d : dates)
                QTest::addRow("%s %s", locale, qPrintable(d.toString(Qt::ISODate))) << QString::fromLatin1(locale) << d;
    }
    void roundTrip()
    {
        QFETCH(QString, locale);
        QFETCH(QDate, date);
        QLocale::setDefault(QLocale(locale));
        for (const QString &text : {sqlDate(date), shortDate(date), abbreviatedDate(date), longDate(date)}) {
            // Starts true so that the check below passes only if parseDate clears the flag on a
            // four-digit year.
            bool twoDigits = true;
            const auto parsed = parseDate(text, &twoDigits);
            QVERIFY2(parsed.has_value(), qPrintable(text));
            QCOMPARE(*parsed, date);
            QVERIFY(!twoDigits);
        }
    }

    void parses_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        QTest::addColumn<bool>("twoDigitYear");
        // clang-format off
        QTest::newRow("en_US two-digit year") << "en_US" << "3/4/45" << QDate(2045, 3, 4) << true;
        // A two-digit year lands in the 2000s here: 35 gives 2035 and 45 gives 2045, and the flag
        // reports the short year.
        QTest::newRow("en_US two-digit 1935 reads 2035") << "en_US" << "1/31/35" << QDate(2035, 1, 31) << true;
        QTest::newRow("en_US leap day of 2000") << "en_US" << "2/29/00" << QDate(2000, 2, 29) << true;
        QTest::newRow("en_US padded numbers") << "en_US" << "03/04/2007" << QDate(2007, 3, 4) << false;
        QTest::newRow("en_US blanks around") << "en_US" << "  3/4/2007 " << QDate(2007, 3, 4) << false;
        QTest::newRow("en_US month name any case") << "en_US" << "mar 4, 2007" << QDate(2007, 3, 4) << false;
        QTest::newRow("en_US long without weekday") << "en_US" << "March 4, 2007" << QDate(2007, 3, 4) << false;
        QTest::newRow("en_US loose SQL date") << "en_US" << "2007-3-4" << QDate(2007, 3, 4) << false;
        QTest::newRow("en_GB two-digit year") << "en_GB" << "4/3/45" << QDate(2045, 3, 4) << true;
        QTest::newRow("en_GB day first") << "en_GB" << "4/3/2007" << QDate(2007, 3, 4) << false;
        QTest::newRow("de_DE two-digit year") << "de_DE" << "4.3.45" << QDate(2045, 3, 4) << true;
        QTest::newRow("de_DE unpadded") << "de_DE" << "4.3.2007" << QDate(2007, 3, 4) << false;
        QTest::newRow("de_DE SQL date") << "de_DE" << "2007-03-04" << QDate(2007, 3, 4) << false;
        // clang-format on
    }
    void parses()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        QLocale::setDefault(QLocale(locale));
        // Starts false, so a true in the row proves parseDate set it.
        bool twoDigits = false;
        const auto parsed = parseDate(text, &twoDigits);
        QVERIFY(parsed.has_value());
        QCOMPARE(*parsed, expected);
        QTEST(twoDigits, "twoDigitYear");
    }

    void refuses_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("empty") << "en_US" << "";
        QTest::newRow("blank") << "en_US" << "   ";
        QTest::newRow("word") << "en_US" << "tomorrow";
        QTest::newRow("no year") << "en_US" << "3/4";
        QTest::newRow("no such day") << "en_US" << "2/30/2007";
        QTest::newRow("no such month") << "en_US" << "13/4/2007";
        QTest::newRow("no such SQL date") << "en_US" << "2007-02-30";
        // Only two- or four-digit years are read: "045" here and "5" below are both refused.
        QTest::newRow("three-digit year") << "en_US" << "3/4/045";
        QTest::newRow("one-digit year") << "en_US" << "3/4/5";
        QTest::newRow("trailing text") << "en_US" << "3/4/2007x";
        // A weekday, when given, must match the date: 4 March 2007 is a Sunday, as the en_US row
        // above shows.
        QTest::newRow("wrong weekday") << "en_US" << "Monday, March 4, 2007";
        // Only the default locale's separators and month names are accepted, not those of another
        // locale.
        QTest::newRow("other locale's separator") << "de_DE" << "3/4/2007";
        QTest::newRow("other locale's month name") << "de_DE" << "4. Mar 2007";
        // 1900 is divisible by 100 but not 400, so it has no 29 February, unlike 2000 in the parse
        // rows.
        QTest::newRow("leap day of 1900") << "en_GB" << "29/02/1900";
        // clang-format on
    }
    void refuses()
    {
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        // parseDate is called here without the flag pointer.
        QVERIFY(!parseDate(text).has_value());
    }

    // Hours and minutes in every locale, also where the locale's short form carries seconds (C).
    void shortTimeFollowsLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("en_US") << "en_US"
                               << "9:05 PM";
        QTest::newRow("de_DE") << "de_DE"
                               << "21:05";
        QTest::newRow("C") << "C"
                           << "21:05";
        QTest::newRow("fi_FI") << "fi_FI"
                               << "21.05";
        // The Korean expectation comes from QLocale itself with "AP h:mm", so it follows the
        // installed locale data's AM/PM word.
        QTest::newRow("ko_KR") << "ko_KR" << QLocale("ko_KR").toString(QTime(21, 5), "AP h:mm");
        // clang-format on
    }

    void shortTimeFollowsLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, shown);
        QLocale::setDefault(QLocale(locale));
        // The 37 seconds appear in no expected row, so shortTime must drop them rather than round
        // to 21:06.
        QCOMPARE(shortTime(QTime(21, 5, 37)), shown);
    }
};

// Runs every private slot, feeding each test from the data function of the same name with "_data"
// added.
QTEST_MAIN(TstDateForms)
#include "tst_dateforms.moc"
