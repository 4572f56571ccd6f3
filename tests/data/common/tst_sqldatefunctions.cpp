/*
 * Tests SQLDateFunctions. cvtDate reads locale-formatted and SQL dates against a given today, with
 * a century rule. SQLStringToDate strictly parses year-month-day. timeToSQLTime turns times into
 * HH:MM:00, into "NULL", or into an empty string for a refusal. readTime must agree on characters
 * and on UTF-8 bytes. Each case sets the default QLocale, and cleanup puts the C locale back so no
 * row leaves its locale to the next.
 */
#include "data/common/sqldatefunctions.h"

#include "base/dateforms.h"

#include <QLocale>
#include <QTest>

using namespace SQLDateFunctions;

class TstSqlDateFunctions : public QObject
{
    Q_OBJECT

private slots:
    // QTest calls cleanup after every data row, so each row's QLocale::setDefault is undone before
    // the next row.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void cvtDateCenturyRule_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        const QDate in2026(2026, 6, 15);
        // clang-format off
        QTest::newRow("two digits far ahead go back") << "en_US" << in2026 << "3/4/45" << QDate(1945, 3, 4);
        QTest::newRow("fifteen years ahead stays") << "en_US" << in2026 << "3/4/41" << QDate(2041, 3, 4);
        QTest::newRow("sixteen years ahead goes back") << "en_US" << in2026 << "3/4/42" << QDate(1942, 3, 4);
        QTest::newRow("four digits beginning 20 stay") << "en_US" << in2026 << "3/4/2045" << QDate(2045, 3, 4);
        // Even a four-digit year is moved back a century when it lies far ahead: 2145 becomes
        // 2045.
        QTest::newRow("four digits beginning 21 go back") << "en_US" << in2026 << "3/4/2145" << QDate(2045, 3, 4);
        QTest::newRow("abbreviated stays") << "en_US" << in2026 << "Mar 4, 2045" << QDate(2045, 3, 4);
        QTest::newRow("SQL date stays") << "en_US" << in2026 << "2045-03-04" << QDate(2045, 3, 4);
        // With today in 2074, 2099 is 25 years ahead and becomes 1999. With today in 2075, the
        // next row shows that 2099 stays.
        QTest::newRow("2074 still moves") << "en_US" << QDate(2074, 1, 1) << "3/4/99" << QDate(1999, 3, 4);
        QTest::newRow("from 2075 nothing moves") << "en_US" << QDate(2075, 1, 1) << "3/4/99" << QDate(2099, 3, 4);
        QTest::newRow("en_GB day first") << "en_GB" << in2026 << "4/3/45" << QDate(1945, 3, 4);
        QTest::newRow("de_DE") << "de_DE" << in2026 << "4.3.45" << QDate(1945, 3, 4);
        QTest::newRow("de_DE abbreviated 1935") << "de_DE" << in2026 << "4. März 1935" << QDate(1935, 3, 4);
        // "07-03-04" is no en_US form, so it is read as year-month-day, and 07 becomes 2007.
        QTest::newRow("fallback: SQL date with two-digit year") << "en_US" << in2026 << "07-03-04" << QDate(2007, 3, 4);
        // clang-format on
    }
    void cvtDateCenturyRule()
    {
        QFETCH(QString, locale);
        QFETCH(QDate, today);
        QFETCH(QString, text);
        QLocale::setDefault(QLocale(locale));
        // Today is passed in, so the century rule does not depend on the clock.
        const auto d = cvtDate(text, today);
        QVERIFY(d.has_value());
        QTEST(*d, "expected");
    }

    // Showing a converted date and converting the shown text again keeps the date (a 1935
    // flight must not turn into 2035 when its field is normalised twice).
    void cvtDateIsStableOnItsOwnForms_data()
    {
        QTest::addColumn<QString>("locale");
        // clang-format off
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("en_GB") << "en_GB";
        QTest::newRow("de_DE") << "de_DE";
        // clang-format on
    }
    void cvtDateIsStableOnItsOwnForms()
    {
        QFETCH(QString, locale);
        QLocale::setDefault(QLocale(locale));
        const QDate today(2026, 6, 15);
        // 1935 lies outside the century window, 2045 is 19 years ahead of today, and the third
        // date is today itself. Each is shown in both forms and must read back unchanged.
        for (const QDate &d : {QDate(1935, 7, 1), QDate(2045, 12, 25), QDate(2026, 6, 15)}) {
            for (const QString &text : {DateForms::abbreviatedDate(d), DateForms::shortDate(d)}) {
                const auto once = cvtDate(text, today);
                QVERIFY2(once.has_value(), qPrintable(text));
                QCOMPARE(*once, d);
            }
        }
    }

    void cvtDateRefusesNonDates_data()
    {
        QTest::addColumn<QString>("text");
        // clang-format off
        QTest::newRow("empty") << "";
        QTest::newRow("word") << "yesterday";
        // A day that does not exist is refused instead of rolling over into March.
        QTest::newRow("no such day") << "2/30/2007";
        QTest::newRow("no such SQL day") << "2007-02-30";
        QTest::newRow("nonsense numbers") << "13/13/13";
        QTest::newRow("dashes only") << "--";
        // clang-format on
    }
    void cvtDateRefusesNonDates()
    {
        QFETCH(QString, text);
        // The locale is fixed to en_US, so 13/13/13 fails on month 13 and not on the order of its
        // fields.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY(!cvtDate(text, QDate(2026, 6, 15)).has_value());
    }

    void sqlStringToDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("expected");
        // clang-format off
        QTest::newRow("SQL date") << "2007-03-04" << QDate(2007, 3, 4);
        QTest::newRow("unpadded") << "2007-3-4" << QDate(2007, 3, 4);
        // A two-digit year becomes 2045 here. SQLStringToDate takes no today, so there is no
        // century move, unlike cvtDate's 1945 for the same year.
        QTest::newRow("two-digit year") << "45-03-04" << QDate(2045, 3, 4);
        QTest::newRow("no such day") << "2007-02-30" << QDate();
        QTest::newRow("two fields") << "2007-03" << QDate();
        QTest::newRow("four fields") << "2007-03-04-05" << QDate();
        QTest::newRow("letters") << "2007-Mar-04" << QDate();
        QTest::newRow("three-digit year") << "207-03-04" << QDate();
        QTest::newRow("empty") << "" << QDate();
        // clang-format on
    }
    void sqlStringToDate()
    {
        QFETCH(QString, text);
        QFETCH(QDate, expected);
        // The same under month-first and day-first locales.
        for (const char *locale : {"en_US", "en_GB", "de_DE"}) {
            QLocale::setDefault(QLocale(QString::fromLatin1(locale)));
            // value_or(QDate()) turns a refusal into an invalid date, so it compares equal to the
            // QDate() rows.
            QCOMPARE(SQLStringToDate(text).value_or(QDate()), expected);
        }
    }

    void timeToSQLTime_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("h:mm") << "9:05" << "09:05:00";
        QTest::newRow("PM") << "09:05 PM" << "21:05:00";
        QTest::newRow("pm lower case") << "9:05 pm" << "21:05:00";
        // 12 AM maps to hour 00 and 12 PM stays 12. 0:30 PM becomes 12:30, yet 0:30 AM is refused
        // further down.
        QTest::newRow("12:30 AM") << "12:30 AM" << "00:30:00";
        QTest::newRow("12:30 PM") << "12:30 PM" << "12:30:00";
        QTest::newRow("seconds dropped") << "09:05:45" << "09:05:00";
        QTest::newRow("A.M.") << "09:05 A.M." << "09:05:00";
        QTest::newRow("P.M. with seconds") << "11:59:30 P.M." << "23:59:00";
        QTest::newRow("A without blank") << "9:05A" << "09:05:00";
        QTest::newRow("P after seconds") << "9:05:00P" << "21:05:00";
        QTest::newRow("PM without blank") << "09:05PM" << "21:05:00";
        QTest::newRow("PM after seconds") << "09:05:00 PM"
                                          << "21:05:00";
        QTest::newRow("P with blank") << "9:05 P"
                                      << "21:05:00";
        QTest::newRow("midnight") << "00:00" << "00:00:00";
        QTest::newRow("last minute") << "23:59" << "23:59:00";
        QTest::newRow("12:00 PM") << "12:00 PM" << "12:00:00";
        QTest::newRow("12:00 AM") << "12:00 AM" << "00:00:00";
        QTest::newRow("1:00 PM") << "1:00 PM" << "13:00:00";
        QTest::newRow("0:30 PM") << "0:30 PM" << "12:30:00";
        // Four bare digits read as HHMM. Three digits are refused, and so is an hour of 24 in this
        // form.
        QTest::newRow("four digits") << "1405"
                                     << "14:05:00";
        QTest::newRow("four digits, PM") << "0905PM"
                                         << "21:05:00";
        QTest::newRow("blank before hour") << " 9:05"
                                           << "09:05:00";
        QTest::newRow("blanks around") << " 09:05:00 "
                                       << "09:05:00";
        QTest::newRow("tab and no-break space") << "\t9:05\u00A0"
                                                << "09:05:00";
        // Three outcomes are told apart: a time, "NULL" for empty, blank or null input, and an
        // empty string for text that is refused.
        QTest::newRow("empty") << "" << "NULL";
        QTest::newRow("blanks only") << "   "
                                     << "NULL";
        QTest::newRow("null") << "null" << "NULL";
        QTest::newRow("NULL") << "NULL" << "NULL";
        // No text that is no time of day reaches the database, nor a number read loosely out of it.
        QTest::newRow("13 AM") << "13:30 AM" << "";
        QTest::newRow("0 AM") << "0:30 AM" << "";
        QTest::newRow("one minute digit") << "9:5"
                                          << "";
        QTest::newRow("one minute digit, P") << "9:5P"
                                             << "";
        QTest::newRow("hour 25") << "25:00" << "";
        QTest::newRow("hour 24") << "24:00" << "";
        QTest::newRow("four digits, hour 24") << "2405"
                                              << "";
        QTest::newRow("three digits") << "905"
                                      << "";
        QTest::newRow("afternoon past 23") << "13:30 PM" << "";
        QTest::newRow("minute 60") << "9:60" << "";
        QTest::newRow("second 60") << "9:05:60"
                                   << "";
        QTest::newRow("negative hour") << "-1:30" << "";
        QTest::newRow("negative zero") << "-0:30"
                                       << "";
        // Exponent forms are refused, so neither the whole text nor the hour field can be read
        // loosely as a floating-point number.
        QTest::newRow("exponent") << "1e309"
                                  << "";
        QTest::newRow("exponent hour") << "1e88:00"
                                       << "";
        QTest::newRow("three-digit hour") << "100:00"
                                          << "";
        QTest::newRow("letters for hour") << "ab:30"
                                          << "";
        QTest::newRow("unknown suffix") << "09:05 XM"
                                        << "";
        QTest::newRow("letters for seconds") << "09:05:xx"
                                             << "";
        QTest::newRow("blank inside") << "9: 05"
                                      << "";
        QTest::newRow("suffix alone") << "PM"
                                      << "";
        // Only ASCII digits count as digits, so Arabic-Indic digits are refused.
        QTest::newRow("Arabic-Indic digits") << "\u0669:\u0660\u0665"
                                             << "";
        // 100000 digits are refused as a whole, not read as some shorter number.
        QTest::newRow("long text") << QString(100000, u'1') << "";
        // clang-format on
    }
    void timeToSQLTime()
    {
        QFETCH(QString, text);
        QTEST(SQLDateFunctions::timeToSQLTime(text), "expected");
    }

    // The reload reads a field's UTF-8 bytes in place: the same texts read the same, and the
    // seconds are kept.
    void readTimeFromBytes()
    {
        const QStringList texts = {"9:05:30", " 09:05:00 ",       "1405",       "9:05 pm", "NULL",      "",
                                   "1e88:00", "\u00A09:05\u00A0", "9\u00A0:05", "ab:30",   "12:00 A.M."};
        for (const QString &text : texts) {
            // The enum kinds are compared as ints, and the SQL times are compared only when the
            // text reads as a time.
            const TimeReading chars = readTime(QStringView(text));
            const QByteArray utf8 = text.toUtf8();
            const TimeReading bytes = readTime(QByteArrayView(utf8));
            QCOMPARE(int(bytes.kind), int(chars.kind));
            if (chars.isTime())
                QCOMPARE(bytes.sqlTime(), chars.sqlTime());
        }
        // readTime keeps the seconds: 9:05:30 gives 09:05:30, where timeToSQLTime would give
        // 09:05:00.
        QCOMPARE(readTime(QByteArrayView("9:05:30")).sqlTime(), QStringLiteral("09:05:30"));
    }
};

QTEST_MAIN(TstSqlDateFunctions)
#include "tst_sqldatefunctions.moc"
