// The flight log import without its window: dates, field conversion and code resolution, and
// whole runs with their error log, on a clock in 2009.

#include "base/dateforms.h"
#include "data/common/flightfcns.h"
#include "data/flights/milescount.h"
#include "data/import/flightlogimport.h"
#include "data/import/importdates.h"
#include "datatest.h"
#include "dbfixtures.h"
#include "testfiles.h"

#include <QDir>
#include <QLocale>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

namespace {

// What a run that stopped on a failure adds to its reason.
const QString kNothingImported = QStringLiteral("\n\nNo flight was imported, so the flight log was not changed.");

const QDateTime kRunStart(QDate(2009, 3, 14), QTime(12, 0));

// Target i reads field i of each line, every target imported.
ImportColumnMap straightMap()
{
    ImportColumnMap map;
    for (int i = 0; i < kImportTargets; ++i)
        map.targets[i] = {i, true};
    return map;
}

// A line of the straight map's 17 fields, with these fields filled.
QString lineOf(std::initializer_list<std::pair<int, QString>> filled)
{
    QStringList fields(kImportTargets);
    for (const auto &[target, text] : filled)
        fields[target] = text;
    return fields.join(u'\t');
}

// A line whose field `target` holds text, after a departure date.
QString lineWith(int target, const QString &text)
{
    return lineOf({{tFltDate, QStringLiteral("2009-03-14")}, {target, text}});
}

// The insert's value for a target, as text ("<NULL>" for NULL).
QString shown(const ImportValue &value)
{
    switch (value.kind) {
    case ImportValue::Kind::Null:
        return QStringLiteral("<NULL>");
    case ImportValue::Kind::Real:
        return QString::number(value.real);
    case ImportValue::Kind::Text:
        break;
    }
    return QString::fromUtf8(value.text);
}

// The default locale for a test's lifetime; US English, the tests' own, again after it.
struct InLocale
{
    explicit InLocale(const QString &name) { QLocale::setDefault(QLocale(name)); }
    ~InLocale() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

} // namespace

class TestFlightlogImport : public DataTest
{
    Q_OBJECT

    ImportSettings settings(const QByteArray &bytes, bool ignoreHeader = true)
    {
        writeFile(t->path("in.txt"), bytes);
        ImportSettings s;
        s.filePath = t->path("in.txt");
        s.map = straightMap();
        s.ignoreHeaderRow = ignoreHeader;
        s.runStart = kRunStart;
        s.logPath = t->path(importLogName(kRunStart));
        return s;
    }

    QStringList logLines() const
    {
        return QString::fromUtf8(readFile(t->path("FlightlogLogfile-2009-03-14.txt"))).split('\n', Qt::SkipEmptyParts);
    }

    QString closingLine() const
    {
        return "-------------- End of Error Log File " + DateForms::longDate(kRunStart.date()) + " "
               + DateForms::shortTime(kRunStart.time()) + " --------------";
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void init()
    {
        startWithDatabase();
        alter(
            t->databasePath(),
            {
                "insert into airports values ('LHR','London Heathrow Airport','London',51.4706,-0.461941,0)",
                "insert into airports values ('LGW','Gatwick Airport','London',51.148102,-0.190278,0)",
                "insert into airports values ('JFK','John F Kennedy International Airport','New York',40.639801,-73.7789,-5)",
                "insert into airports values ('ORD','Chicago O''Hare International Airport','Chicago',41.9786,-87.9048,-6)",
                "insert into airports values ('SFO','San Francisco International Airport','San Francisco','37.619','-122.375',-8)",
                "insert into airports values ('ZZZ','Nowhere','Nowhere',0,0,0)",
                "insert into classes values ('Y','Economy','')",
                "insert into classes values ('W','Premium Economy','')",
                "insert into classes values ('J','Business','')",
                "insert into classes values ('C','Business discounted','')",
                "insert into aircraft values ('744','B744','Boeing 747-400','')",
                "insert into aircraft values ('738','B738','Boeing 737-800','')",
                "insert into aircraft values ('320','A320','Airbus A320','')",
            });
    }

    void cvtDate_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("date"); // "" for no date
        QTest::newRow("sql") << "2009-03-14"
                             << "2009-03-14";
        // clang-format off
        QTest::newRow("short, four-digit year") << "3/14/2009" << "2009-03-14";
        QTest::newRow("short, two-digit year as 20yy") << "3/14/85" << "2085-03-14";
        QTest::newRow("abbreviated") << "Mar 14, 2009" << "2009-03-14";
        QTest::newRow("long") << "Saturday, March 14, 2009" << "2009-03-14";
        QTest::newRow("day beyond its month") << "2009-02-30" << "";
        QTest::newRow("month 13") << "2009-13-01" << "";
        QTest::newRow("month 0") << "2009-00-10" << "";
        QTest::newRow("year 0") << "0000-05-01" << "";
        QTest::newRow("day 32") << "2009-05-32" << "";
        QTest::newRow("other locale") << "14.03.2009" << "";
        QTest::newRow("blanks") << "   " << "";
        QTest::newRow("heading") << "Date" << "";
        QTest::newRow("exponent year") << "2E90-04-03" << "0002-04-03";
        QTest::newRow("exponent year that an int holds") << "2e3 -05-01" << "0002-05-01";
        QTest::newRow("fraction year") << "20.9-05-01" << "0020-05-01";
        QTest::newRow("blank and sign before the month") << "2009- 3-+1" << "2009-03-01";
        // clang-format on
    }
    void cvtDate()
    {
        QFETCH(QString, text);
        QFETCH(QString, date);
        const auto d = ImportDates::cvtDate(text);
        QCOMPARE(d ? DateForms::sqlDate(*d) : QString(), date);
    }

    // The numeric forms read by hand give exactly what the locale's parser gives, and say as it does
    // whether the year was written with two digits, in locales whose
    // short form is day, month or year first, with one- or two-digit numbers and either year; the
    // common forms are read by hand, and texts the hand reading does not settle are left to the parser.
    void quickDatesMatchTheLocaleParser_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("numericShortForm");
        for (const char *name :
             {"en_US", "en_GB", "de_DE", "fr_FR", "es_ES", "ja_JP", "sv_SE", "nl_NL", "zh_CN", "pl_PL", "fi_FI"})
            QTest::newRow(name) << QString::fromLatin1(name) << true;
        // Month names, blanks in the form, or digits other than 0-9: SQL dates only.
        for (const char *name : {"C", "hu_HU", "ko_KR", "bg_BG", "ar_EG", "fa_IR"})
            QTest::newRow(name) << QString::fromLatin1(name) << false;
    }
    void quickDatesMatchTheLocaleParser()
    {
        QFETCH(QString, locale);
        QFETCH(bool, numericShortForm);
        const InLocale inLocale(locale);
        const ImportDates::QuickDates quick;
        QStringList texts = {"2009-3-14",   "2009-03-14", "2009-02-30", "2009-2-29",  "2008-2-29", "0000-01-01", "0999-01-01",
                             "2009-003-14", "20090-3-14", "2009-3-14 ", " 2009-3-14", "2009/3/14", "14.3.2009",  "3/14/2009",
                             "14/3/2009",   "2009/03/14", "14.03.09",   "3/14/09",    "29/2/00",   "2/29/00",    "1/1/0999",
                             "1/1/10000",   "1/1/1",      "1/1/123",    "1/1/2009x",  "x1/1/2009", "1//1/2009",  "001/1/2009",
                             "1/1/2009.",   "14.3.2009.", "14-03-2009", "2009/3/14/", "",          "Date"};
        const QLocale l;
        for (QDate d(1900, 1, 1); d.year() < 2101; d = d.addDays(23)) {
            texts << DateForms::shortDate(d) << l.toString(d, QLocale::ShortFormat) << DateForms::sqlDate(d)
                  << QString(DateForms::shortDate(d)).replace(QLatin1String("0"), QString());
            if (d.month() == 2 && d.day() > 20)
                texts << DateForms::shortDate(d.addDays(29 - d.day())) << DateForms::sqlDate(QDate(d.year(), 2, 29));
        }
        int quickly = 0;
        for (const QString &text : std::as_const(texts)) {
            bool fastTwoDigits = false, slowTwoDigits = false;
            const auto fast = quick.read(text.toUtf8(), &fastTwoDigits);
            if (!fast)
                continue;
            ++quickly;
            const auto slow = ImportDates::cvtDate(text, &slowTwoDigits);
            QVERIFY2(slow.has_value(), qPrintable(text));
            QVERIFY2(*fast == *slow, qPrintable(text + " read as " + fast->toString(Qt::ISODate)));
            QVERIFY2(fastTwoDigits == slowTwoDigits, qPrintable(text));
        }
        // The hand reading serves the forms a flight log mostly holds.
        const QDate sample(2009, 3, 14);
        QVERIFY(quick.read(DateForms::sqlDate(sample).toUtf8()).has_value());
        QCOMPARE(quick.read(DateForms::shortDate(sample).toUtf8()).has_value(), numericShortForm);
        QVERIFY(quickly > 0);
    }

    void departureDate_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored"); // "" when the line is skipped
        QTest::addColumn<QStringList>("log");
        const QString invalid = "  : Invalid date format. Could not convert. Date assigned as ";
        const QString suspected = "  : Suspected non-flightlog record will not be imported ";
        // clang-format off
        QTest::newRow("this year") << "2009-03-14" << "2009-03-14" << QStringList();
        QTest::newRow("first accepted") << "1920-01-01" << "1920-01-01" << QStringList();
        QTest::newRow("last accepted") << "2009-12-31" << "2009-12-31" << QStringList();
        QTest::newRow("too early") << "1919-12-31" << "" << QStringList(suspected + "1919-12-31");
        QTest::newRow("next year") << "2010-01-01" << "" << QStringList(suspected + "2010-01-01");
        QTest::newRow("2011 as written") << "2011-05-01" << "" << QStringList(suspected + "2011-05-01");
        QTest::newRow("2085 as written") << "2085-05-01" << "" << QStringList(suspected + "2085-05-01");
        QTest::newRow("2085 in the short form") << "5/1/2085" << "" << QStringList(suspected + "5/1/2085");
        QTest::newRow("two-digit year, last century") << "3/14/85" << "1985-03-14" << QStringList();
        QTest::newRow("two-digit year, this century") << "3/14/09" << "2009-03-14" << QStringList();
        QTest::newRow("two-digit year, next year") << "3/14/10" << "" << QStringList(suspected + "3/14/10");
        QTest::newRow("two-digit year 11 is 1911") << "3/14/11" << "" << QStringList(suspected + "3/14/11");
        QTest::newRow("no such day") << "2009-02-30" << "" << QStringList({invalid + "2009-02-30", suspected + "2009-02-30"});
        QTest::newRow("blanks") << "  " << "" << QStringList({invalid + "  ", suspected + "  "});
        QTest::newRow("exponent year") << "2E90-04-03" << "" << QStringList(suspected + "2E90-04-03");
        QTest::newRow("exponent year of an accepted value") << "2e3 -05-01" << "" << QStringList(suspected + "2e3 -05-01");
        QTest::newRow("empty") << "" << "2999-01-01"
                               << QStringList("  : Blank date. Not allowed. Date assigned as 2999-01-01");
        // clang-format on
    }
    void departureDate()
    {
        QFETCH(QString, field);
        QFETCH(QString, stored);
        QFETCH(QStringList, log);
        QStringList problems;
        ImportDates::DateReader dates(2009);
        QCOMPARE(QString::fromUtf8(ImportDates::departureDate(dates, field.toUtf8(), problems).value_or(QByteArray())), stored);
        QCOMPARE(problems, log);
    }

    void arrivalDate_data()
    {
        QTest::addColumn<bool>("checked");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("log");
        const QString bad = "  : Suspected bad date. Will be assigned as departure date 2009-03-14";
        // clang-format off
        QTest::newRow("read") << true << "2009-03-15" << "2009-03-15" << QStringList();
        QTest::newRow("unchecked") << false << "2009-03-15" << "2009-03-14" << QStringList();
        QTest::newRow("empty") << true << "" << "2009-03-14" << QStringList();
        QTest::newRow("out of range") << true << "1900-01-01" << "2009-03-14" << QStringList(bad);
        QTest::newRow("exponent year") << true << "1e10-03-02" << "2009-03-14" << QStringList(bad);
        QTest::newRow("letters") << true << "soon" << "2009-03-14"
                                 << QStringList({"  : Invalid date format. Could not convert. Date assigned as 2009-03-14", bad});
        // clang-format on
    }
    void arrivalDate()
    {
        QFETCH(bool, checked);
        QFETCH(QString, field);
        QFETCH(QString, stored);
        QFETCH(QStringList, log);
        QStringList problems;
        ImportDates::DateReader dates(2009);
        QCOMPARE(QString::fromUtf8(ImportDates::arrivalDate(dates, checked, field.toUtf8(), "2009-03-14", problems)), stored);
        QCOMPARE(problems, log);
    }

    // A date in blanks of any length is read, and a text longer than any date form between them
    // is no date. Over generated fields (the blanks the locale's parser drops, around dates in
    // several forms and other texts, stray bytes at either end, lengths on both sides of the
    // longest form), the reader gives what the parser gives for the whole field decoded.
    void longFieldsReadAsTheParserReadsThem()
    {
        const QStringList blanks = {
            " ", "\t", "\n", QString(QChar(0x85)), QString(QChar(0xA0)), QString(QChar(0x2003)), QString(QChar(0x3000))};
        const QStringList cores = {"2009-03-14",
                                   "3/14/09",
                                   "3/14/85",
                                   "Mar 14, 2009",
                                   "Saturday, March 14, 2009",
                                   "1900-01-01",
                                   "soon",
                                   "",
                                   "2009-03-14" + QString(1100, ' ') + "x",
                                   QString(1100, u'é')};
        const QList<QByteArray> ends = {"", "", "", "x", "\xC2", "\x80", "\xE2\x80"};
        QRandomGenerator random(62);
        auto run = [&] {
            const int lengths[] = {0, 1, 2, 600, 1100};
            QString text;
            for (int n = lengths[random.bounded(5)]; n > 0; --n)
                text += blanks[random.bounded(blanks.size())];
            return text;
        };
        for (int i = 0; i < 600; ++i) {
            const QString core = cores[random.bounded(cores.size())];
            const QByteArray field =
                ends[random.bounded(ends.size())] + (run() + core + run()).toUtf8() + ends[random.bounded(ends.size())];
            bool twoDigitYear = false;
            const auto parsed = ImportDates::cvtDate(QString::fromUtf8(field), &twoDigitYear);
            ImportDates::DateReader dates(2009);
            const ImportDates::DateReader::Date &read = dates.read(field);
            const QString shown = QString::number(field.size()) + " bytes around " + core.left(30);
            QVERIFY2(read.read == parsed.has_value(), qPrintable(shown));
            if (parsed) {
                const QDate date = twoDigitYear ? ImportDates::applyCentury(*parsed, 2009) : *parsed;
                QCOMPARE(read.accepted, ImportDates::accepted(date, 2009));
                QCOMPARE(QString::fromLatin1(read.sql), read.accepted ? DateForms::sqlDate(date) : QString());
            }
        }
    }

    // Over generated ten-character texts in the SQL form's frame (digits, blanks, signs, points,
    // exponents and letters in each part), cvtDate gives the locale parser's date, else what this
    // model says, written apart from the reader: each part is the number its digits make after
    // blanks and a sign, and the three must make a date of the years 1 to 2999.
    void sqlFormReadsItsDigits()
    {
        const QRegularExpression leading(QStringLiteral("^[ \\t]*([+-]?)([0-9]*)"));
        auto number = [&leading](const QString &part) {
            const QRegularExpressionMatch m = leading.match(part);
            const int value = m.captured(2).isEmpty() ? 0 : m.captured(2).toInt();
            return m.captured(1) == u"-" ? -value : value;
        };
        auto model = [&number](const QString &text) -> std::optional<QDate> {
            if (const auto date = DateForms::parseDate(text))
                return date;
            if (text.size() != 10 || text.indexOf(u'-') != 4 || text.at(7) != u'-')
                return std::nullopt;
            const int year = number(text.mid(0, 4)), month = number(text.mid(5, 2)), day = number(text.mid(8, 2));
            if (year < 1 || year > 2999)
                return std::nullopt;
            const QDate date(year, month, day);
            return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
        };
        QRandomGenerator random(2090);
        const QString others = QStringLiteral(" \t+-.eEx");
        // A part of n characters: half the time a number up to a little past the part's largest,
        // zero-padded, else digits mixed with the others.
        auto part = [&](int n, int largest) {
            if (random.bounded(2) == 0)
                return QString::number(random.bounded(largest + 2)).rightJustified(n, u'0');
            QString text;
            for (int k = 0; k < n; ++k)
                text += random.bounded(3) == 0 ? QChar(u'0' + random.bounded(10)) : others.at(random.bounded(others.size()));
            return text;
        };
        int dates = 0, exponents = 0;
        for (int i = 0; i < 20000; ++i) {
            QString year = part(4, 2999);
            // Now and then a year in the exponent form ("2E90", "1e10").
            if (random.bounded(4) == 0) {
                year = QString::number(random.bounded(1, 10)) + (random.bounded(2) ? "e" : "E")
                       + QString::number(random.bounded(10, 100));
                ++exponents;
            }
            const QString text = year + u'-' + part(2, 12) + u'-' + part(2, 31);
            const auto expected = model(text);
            const auto read = ImportDates::cvtDate(text);
            QVERIFY2(read == expected, qPrintable(text));
            dates += expected.has_value();
        }
        // Both outcomes are reached often.
        QVERIFY2(dates > 1000 && dates < 19000 && exponents > 1000, qPrintable(QString("%1 dates").arg(dates)));
    }

    // Over generated dates in every form the import reads, in locales whose short form puts the
    // day, the month or the year first, the departure and arrival steps keep what this model,
    // written apart from the reader, says: a year written with two digits is 20yy, a century
    // earlier when that is beyond next year; a year written in full is the year written; either
    // way only the years 1920 to the current one are a flight's, and any other is refused and
    // logged as written.
    void writtenYearsFollowTheirDigits_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<int>("currentYear");
        for (const char *name : {"en_US", "en_GB", "de_DE", "ja_JP"})
            for (int year : {2009, 2026})
                QTest::addRow("%s, %d", name, year) << QString::fromLatin1(name) << year;
    }
    void writtenYearsFollowTheirDigits()
    {
        QFETCH(QString, locale);
        QFETCH(int, currentYear);
        const InLocale inLocale(locale);
        const QLocale l;
        // The locale's short form as the file writes it, with a year of two digits or of four.
        QString shortTwo = l.dateFormat(QLocale::ShortFormat);
        shortTwo.replace(QRegularExpression("y+"), "yy");
        QString shortFour = shortTwo;
        shortFour.replace("yy", "yyyy");

        // The model: the year meant, then the range.
        auto expected = [currentYear](const QDate &written, bool twoDigits) -> std::optional<QDate> {
            QDate meant = written;
            if (twoDigits && meant.year() > currentYear + 1)
                meant = QDate(meant.year() - 100, meant.month(), meant.day());
            if (meant.year() < 1920 || meant.year() > currentYear)
                return std::nullopt;
            return meant;
        };

        QRandomGenerator random(20261216);
        ImportDates::DateReader dates(currentYear);
        const QString suspected = "  : Suspected non-flightlog record will not be imported ";
        const QString bad = "  : Suspected bad date. Will be assigned as departure date 2009-03-14";
        int accepted = 0, refused = 0;
        for (int i = 0; i < 3000; ++i) {
            const bool twoDigits = random.bounded(3) == 0;
            // Two digits write 2000 to 2099; in full, years around the accepted ones and the 2000s.
            const int year = twoDigits ? 2000 + int(random.bounded(100)) : 1850 + int(random.bounded(300));
            const QDate written = QDate(year, 1, 1).addDays(random.bounded(QDate(year, 1, 1).daysInYear()));
            QString text;
            if (twoDigits) {
                text = l.toString(written, shortTwo);
            } else {
                switch (random.bounded(6)) {
                case 0:
                    text = written.toString("yyyy-MM-dd");
                    break;
                case 1:
                    text = written.toString("yyyy-M-d");
                    break;
                case 2:
                    text = l.toString(written, shortFour);
                    break;
                case 3:
                    text = DateForms::shortDate(written);
                    break;
                case 4:
                    text = DateForms::abbreviatedDate(written);
                    break;
                default:
                    text = DateForms::longDate(written);
                    break;
                }
            }
            const std::optional<QDate> meant = expected(written, twoDigits);
            (meant ? accepted : refused)++;
            const QString what = text + (twoDigits ? " (two digits)" : " (in full)");
            QStringList problems;
            const auto departure = ImportDates::departureDate(dates, text.toUtf8(), problems);
            QVERIFY2(departure.has_value() == meant.has_value(), qPrintable(what));
            if (meant)
                QCOMPARE(QString::fromLatin1(*departure), DateForms::sqlDate(*meant));
            QCOMPARE(problems, meant ? QStringList() : QStringList(suspected + text));
            problems.clear();
            const QByteArray arrival = ImportDates::arrivalDate(dates, true, text.toUtf8(), "2009-03-14", problems);
            QCOMPARE(QString::fromLatin1(arrival), meant ? DateForms::sqlDate(*meant) : QString("2009-03-14"));
            QCOMPARE(problems, meant ? QStringList() : QStringList(bad));
        }
        // Both outcomes are reached often.
        QVERIFY(accepted > 300 && refused > 300);
    }

    // A small file: years written in full beyond the current one are refused and logged as
    // written, where a two-digit year beyond next year is read in the last century.
    void writtenYearsImportAsWritten()
    {
        const QByteArray bytes = "Date\tAirline\tFlight\n"
                                 "2028-03-01\tBA\t1\n"
                                 "2099-06-30\tBA\t2\n"
                                 "3/1/28\tBA\t3\n"
                                 "2009-03-01\tBA\t4\n"
                                 + lineOf({{tFltDate, "2009-03-02"}, {tFltNum, "5"}, {tToDate, "2028-03-03"}}).toUtf8() + "\n";
        const ImportOutcome outcome = importFlightlog(t->db(), t->changes, settings(bytes));
        QVERIFY(outcome.imported);
        QCOMPARE(outcome.message, "Flightlog imported\n\n3 flights imported, 2 lines not imported.\n\n"
                                  "Be sure to check the logfile for any errors:\n"
                                      + t->path("FlightlogLogfile-2009-03-14.txt"));
        QCOMPARE(logLines(), QStringList({
                                 "2  : Suspected non-flightlog record will not be imported 2028-03-01",
                                 "3  : Suspected non-flightlog record will not be imported 2099-06-30",
                                 "6  : Suspected bad date. Will be assigned as departure date 2009-03-02",
                                 closingLine(),
                             }));
        QCOMPARE(committedRows(t->databasePath(), "select fltNum, fltDate, toDate from flightlog order by rowid"),
                 QStringList({"3|1928-03-01|1928-03-01", "4|2009-03-01|2009-03-01", "5|2009-03-02|2009-03-02"}));
    }

    void fieldConversion_data()
    {
        QTest::addColumn<int>("target");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("log");
        auto row = [](const char *name, int target, const QString &text, const QString &stored, const QStringList &log = {}) {
            // clang-format off
            QTest::newRow(name) << target << text << stored << log;
            // clang-format on
        };
        row("airline IATA", tFltAirline, "BA", "BA");
        row("airline ICAO", tFltAirline, "BAW", "BAW");
        row("airline lower case", tFltAirline, "ba", "ba");
        row("airline with an apostrophe", tFltAirline, "O'B", "O'B");
        row("airline of one letter", tFltAirline, "B", "??",
            {"  :Neither probable IATA nor ICAO airline code not found for 'B'. Assigned as '?\?'"});
        row("airline of four letters", tFltAirline, "BRIT", "??",
            {"  :Neither probable IATA nor ICAO airline code not found for 'BRIT'. Assigned as '?\?'"});
        row("airport code", tFromCity, "LHR", "LHR");
        row("airport code in lower case", tFromCity, "lhr", "lhr");
        row("unknown code", tToCity, "QQQ", "QQQ");
        row("by city", tFromCity, "Chicago", "ORD");
        row("by city, any case", tToCity, "new york", "JFK");
        // An airport found only by its name is a guess, which the log names.
        row("two by city, one by name", tFromCity, "London", "LHR",
            {"  : fromCity 'London' read as LHR, London Heathrow Airport (found by airport name)"});
        row("by name", tFromCity, "Gatwick", "LGW",
            {"  : fromCity 'Gatwick' read as LGW, Gatwick Airport (found by airport name)"});
        row("by name with an apostrophe", tToCity, "Chicago O'Hare", "ORD",
            {"  : ToCity 'Chicago O'Hare' read as ORD, Chicago O'Hare International Airport (found by airport name)"});
        row("no departure airport", tFromCity, "Paris", "???",
            {"  : fromCity airport code not found for 'Paris'. Assigned as '??\?'"});
        row("no arrival airport", tToCity, "Paris", "???",
            {"  : ToCity field IATA airport code not found for 'Paris'. Assigned as '??\?'"});
        row("time", tFromScheduled, "9:05 pm", "21:05:00");
        row("24-hour time", tToActual, "21:05", "21:05:00");
        row("empty time", tToScheduled, "", "<NULL>");
        row("time outside the day", tFromActual, "25:99", "<NULL>",
            {"  : Invalid time format. Could not convert '25:99'. Time assigned as NULL"});
        // Texts that only read as a number are no time: logged and stored as NULL, never 00:01 or 00:30.
        for (const char *unreadable : {"1e309", "-0:30", "1e88:00"})
            row(unreadable, tFromActual, QString::fromLatin1(unreadable), "<NULL>",
                {QStringLiteral("  : Invalid time format. Could not convert '%1'. Time assigned as NULL")
                     .arg(QLatin1String(unreadable))});
        row("class code", tFltClass, "Y", "Y");
        // A class or an aircraft found by its name is named in the log, as an airport found by its name is.
        row("class by name", tFltClass, "Economy", "Y", {"  : Class 'Economy' read as Y, Economy (found by class name)"});
        row("class by part of its name", tFltClass, "premium", "W",
            {"  : Class 'premium' read as W, Premium Economy (found by class name)"});
        row("two classes by name", tFltClass, "Business", "?", {"  : Class code not found for 'Business'. Assigned as '?'"});
        row("aircraft code", tAircraftCode, "744", "744");
        row("aircraft by ICAO code", tAircraftCode, "B738", "738");
        row("unknown ICAO code", tAircraftCode, "B999", "B??",
            {"  : IATA airline code not found for 'B999' from ICAO code. Assigned as 'B?\?'"});
        row("aircraft by type", tAircraftCode, "Boeing 747", "744",
            {"  : Aircraft 'Boeing 747' read as 744, Boeing 747-400 (found by aircraft type)"});
        row("two aircraft by type", tAircraftCode, "Boeing", "B??",
            {"  : IATA airline code not found for 'Boeing' from aircraft type. Assigned as 'B?\?'"});
        row("aircraft starting with an apostrophe", tAircraftCode, "'Jumbo", "'??",
            {"  : IATA airline code not found for ''Jumbo' from aircraft type. Assigned as ''?\?'"});
        row("known category", tFltCategory, "Business", "Business");
        row("new category", tFltCategory, "Holiday's", "Holiday's",
            {"  : Note: Category 'Holiday's'. Added to categories table"});
        row("category in another case", tFltCategory, "business", "business",
            {"  : Note: Category 'business'. Added to categories table"});
        row("flight number", tFltNum, "B'1 ", "B'1 ");
        row("seat", tFltSeat, "12'A", "12'A");
        row("registration", tAircraftRegNum, "G-O'AB", "G-O'AB");
        row("remarks", tRemarks, "it's late", "it's late");
        row("frequent-flyer miles with a comma", tFfMiles, "12,345", "12345");
        row("no frequent-flyer miles", tFfMiles, "", "0");
        row("frequent-flyer miles before text", tFfMiles, "1,234 miles", "1234");
        row("arrival date", tToDate, "3/15/2009", "2009-03-15");
    }
    void fieldConversion()
    {
        QFETCH(int, target);
        QFETCH(QString, text);
        QFETCH(QString, stored);
        QFETCH(QStringList, log);
        ImportLineConverter converter(t->db(), straightMap(), 2009);
        ImportRow values;
        QStringList problems;
        QCOMPARE(converter.convert(lineWith(target, text).toUtf8(), values, problems), ImportLineConverter::Result::Row);
        // The insert lists the targets in their order, with the computed miles before the arrival date.
        QCOMPARE(shown(values.at(target == tToDate ? 17 : target)), stored);
        QCOMPARE(problems, log);
    }

    // A category added while converting a line is a pending write, as every write of the database
    // layer: nothing is kept until the caller commits.
    void addedCategoryStaysPending()
    {
        ImportLineConverter converter(t->db(), straightMap(), 2009);
        ImportRow values;
        QStringList problems;
        QCOMPARE(converter.convert(lineWith(tFltCategory, "Pending").toUtf8(), values, problems),
                 ImportLineConverter::Result::Row);
        QVERIFY(t->db().inTransaction());
        QVERIFY(t->db().rollback());
        QCOMPARE(committedRows(t->databasePath(), "select count(*) from categories where category = 'Pending'"),
                 QStringList("0"));
    }

    void uncheckedTargetsStoreTheirEmptyValue()
    {
        ImportColumnMap map = straightMap();
        for (int i = 1; i < kImportTargets; ++i)
            map.targets[i].checked = false;
        ImportLineConverter converter(t->db(), map, 2009);
        ImportRow values;
        QStringList problems;
        const QByteArray line =
            "2009-03-14\tB\tBA1\tLHR\t10:00\t10:05\tJFK\t12:00\t12:05\tY\t1A\t744\tG-X\tNew\tr\t500\t2009-03-15";
        QCOMPARE(converter.convert(line, values, problems), ImportLineConverter::Result::Row);
        QStringList texts;
        for (const ImportValue &v : values)
            texts << shown(v);
        QCOMPARE(texts, QStringList({"2009-03-14", "", "", "", "<NULL>", "<NULL>", "", "<NULL>", "<NULL>", "", "", "", "", "", "",
                                     "0", "0", "2009-03-14"}));
        QVERIFY(problems.isEmpty());
    }

    void milesFollowTheDistanceRules_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        // clang-format off
        QTest::newRow("two airports") << "LHR" << "JFK";
        QTest::newRow("coordinates stored as text") << "SFO" << "ORD";
        QTest::newRow("lower case") << "lhr" << "JFK";
        QTest::newRow("no position") << "ZZZ" << "JFK";
        QTest::newRow("unknown") << "???" << "JFK";
        QTest::newRow("empty") << "" << "JFK";
        // clang-format on
    }
    void milesFollowTheDistanceRules()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        ImportLineConverter converter(t->db(), straightMap(), 2009);
        QCOMPARE(converter.miles(from, to), double(MilesCount::flown(FlightFcns::CalcAirMiles(t->db(), from, to))));
        if (from == "LHR")
            QVERIFY(converter.miles(from, to) > 3400);
    }

    void runWithItsLog_data()
    {
        QTest::addColumn<bool>("ignoreHeader");
        QTest::addColumn<int>("first"); // line number of the first data line
        QTest::newRow("header ignored") << true << 2;
        // clang-format off
        QTest::newRow("header read") << false << 1;
        // clang-format on
    }
    void runWithItsLog()
    {
        QFETCH(bool, ignoreHeader);
        QFETCH(int, first);
        QByteArray bytes;
        if (ignoreHeader)
            bytes += "Date\tAirline\tNumber\tFrom\n";
        bytes += "2009-03-01\tBA\t117\tLondon\t08:25\t\tNew York\t11:20\t\t\t\t\t\tHoliday\t\t12,345\n"
                 "2011-05-01\tBA\t118\tJFK\n"
                 "\t \t\n"
                 "3/2/2009\tBRIT\t119\tParis\t\t\tLHR\t\t\t\t\t\t\tHoliday\n"
                 "\tUA\t1\tORD\t\t\tSFO\n"
                 + lineOf({{tFltDate, "2009-03-05"},
                           {tFromCity, "LHR"},
                           {tFromScheduled, "99:99"},
                           {tToCity, "Paris"},
                           {tFltClass, "Sleeper"},
                           {tAircraftCode, "B999"},
                           {tToDate, "1900-01-01"}})
                       .toUtf8()
                 + "\n" + lineOf({{tFltDate, "2009-03-06"}, {tAircraftCode, "Concorde"}, {tToDate, "soon"}}).toUtf8();
        const ImportOutcome outcome = importFlightlog(t->db(), t->changes, settings(bytes, ignoreHeader));
        QVERIFY(outcome.imported);
        QCOMPARE(outcome.rows, 5);
        QCOMPARE(outcome.skipped, 2);
        QCOMPARE(outcome.message, "Flightlog imported\n\n5 flights imported, 2 lines not imported.\n\n"
                                  "Be sure to check the logfile for any errors:\n"
                                      + t->path("FlightlogLogfile-2009-03-14.txt"));
        const QString n = QString::number(first);
        auto at = [first](int offset) { return QString::number(first + offset); };
        QCOMPARE(logLines(), QStringList({
                                 n + "  : fromCity 'London' read as LHR, London Heathrow Airport (found by airport name)",
                                 n + "  : Note: Category 'Holiday'. Added to categories table",
                                 at(1) + "  : Suspected non-flightlog record will not be imported 2011-05-01",
                                 at(2) + "  : Suspected non-flightlog record will not be imported ",
                                 at(3) + "  :Neither probable IATA nor ICAO airline code not found for 'BRIT'. Assigned as '?\?'",
                                 at(3) + "  : fromCity airport code not found for 'Paris'. Assigned as '??\?'",
                                 at(4) + "  : Blank date. Not allowed. Date assigned as 2999-01-01",
                                 at(5) + "  : Invalid time format. Could not convert '99:99'. Time assigned as NULL",
                                 at(5) + "  : ToCity field IATA airport code not found for 'Paris'. Assigned as '??\?'",
                                 at(5) + "  : Class code not found for 'Sleeper'. Assigned as '?'",
                                 at(5) + "  : IATA airline code not found for 'B999' from ICAO code. Assigned as 'B?\?'",
                                 at(5) + "  : Suspected bad date. Will be assigned as departure date 2009-03-05",
                                 at(6) + "  : IATA airline code not found for 'Concorde' from aircraft type. Assigned as 'C?\?'",
                                 at(6) + "  : Invalid date format. Could not convert. Date assigned as 2009-03-06",
                                 at(6) + "  : Suspected bad date. Will be assigned as departure date 2009-03-06",
                                 closingLine(),
                             }));
        QCOMPARE(committedRows(t->databasePath(), "select fltDate, fltAirline, fltNum, fromCity, fromScheduled, toCity, "
                                                  "toScheduled, toActual, fltCategory, ffMiles, fltMiles, toDate "
                                                  "from flightlog order by rowid"),
                 QStringList({"2009-03-01|BA|117|LHR|08:25:00|JFK|11:20:00|<NULL>|Holiday|12345|3440|2009-03-01",
                              "2009-03-02|??|119|???|<NULL>|LHR|<NULL>|<NULL>|Holiday|0|0|2009-03-02",
                              "2999-01-01|UA|1|ORD|<NULL>|SFO|<NULL>|<NULL>||0|1840|2999-01-01",
                              "2009-03-05|||LHR|<NULL>|???|<NULL>|<NULL>||0|0|2009-03-05",
                              "2009-03-06||||<NULL>||<NULL>|<NULL>||0|0|2009-03-06"}));
        QCOMPARE(committedRows(t->databasePath(), "select category, categoryName from categories where category = 'Holiday'"),
                 QStringList("Holiday|<NULL>"));
    }

    // Each field is decoded on its own: over generated lines whose free-text fields hold valid UTF-8
    // or bytes that are not (read as Latin-1), every field is stored as that decoding of its own
    // bytes, whatever its neighbours hold.
    void eachFieldIsDecodedOnItsOwn()
    {
        QRandomGenerator random(20261215);
        auto generated = [&random](bool utf8) {
            QByteArray bytes;
            const int length = 1 + int(random.bounded(12));
            for (int i = 0; i < length; ++i) {
                if (utf8) {
                    static const QStringList pieces = {"a", "Z", "ü", "ß", "é", "€", "😀", " ", "1"};
                    bytes += pieces.at(int(random.bounded(qsizetype(pieces.size())))).toUtf8();
                } else {
                    // Any byte but a tab and a line end; at least one above 0x7F breaks UTF-8.
                    char c;
                    do
                        c = char(random.bounded(1, 256));
                    while (c == '\t' || c == '\n' || c == '\r');
                    bytes += c;
                }
            }
            if (!utf8)
                bytes += char(0xFC);
            return bytes;
        };
        const int targets[] = {tFltNum, tFltSeat, tAircraftRegNum, tRemarks};
        QByteArray file;
        QStringList expected;
        for (int line = 0; line < 200; ++line) {
            QList<QByteArray> fields(kImportTargets);
            fields[tFltDate] = "2009-03-14";
            QStringList stored;
            for (int target : targets) {
                const bool utf8 = random.bounded(2) == 0;
                fields[target] = generated(utf8);
                stored << (utf8 ? QString::fromUtf8(fields[target]) : QString::fromLatin1(fields[target]));
            }
            file += fields.join('\t') + '\n';
            expected << stored.join(u'|');
        }
        const ImportOutcome outcome = importFlightlog(t->db(), t->changes, settings(file, false));
        QVERIFY(outcome.imported);
        QCOMPARE(outcome.rows, 200);
        QCOMPARE(
            committedRows(t->databasePath(), "select fltNum, fltSeat, aircraftRegNum, remarks from flightlog order by rowid"),
            expected);
    }

    // A run that brings in no flight changes nothing, also when asked to empty the flight log
    // first, and does not read as a success; every run counts its flights and the lines it did
    // not import, and writes its log.
    void runsSayWhatTheyImported_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("deleteFirst");
        QTest::addColumn<bool>("imported");
        QTest::addColumn<QStringList>("flights"); // fltNum of the flights committed afterwards
        QTest::addColumn<QString>("counts");      // the message's counts, between its first line and its logfile
        QTest::addColumn<int>("logLines");
        const QByteArray badDates = "Date\tAirline\tFlight\nbaddate0\tBA\t1\nbaddate1\tBA\t2\n";
        const QString none = "No flight was imported, so the flight log was not changed.\n\n";
        // clang-format off
        QTest::newRow("empty file") << QByteArray() << true << false << QStringList("old") << none + "The file holds no line to import." << 1;
        QTest::newRow("header only") << QByteArray("Date\tAirline\tFlight\n") << true << false << QStringList("old") << none + "The file holds no line to import." << 1;
        QTest::newRow("no date reads") << badDates << true << false << QStringList("old") << none + "2 lines not imported." << 5;
        QTest::newRow("no date reads, nothing to delete") << badDates << false << false << QStringList("old") << none + "2 lines not imported." << 5;
        QTest::newRow("one flight replaces the log") << badDates + "2009-03-01\tBA\t3\n" << true << true << QStringList("3") << "Flightlog imported\n\n1 flight deleted, 1 flight imported, 2 lines not imported." << 5;
        QTest::newRow("one line skipped") << QByteArray("Date\n2009-03-01\tBA\t3\n2009-03-02\tBA\t4\nbaddate\n") << false << true << QStringList({"old", "3", "4"}) << "Flightlog imported\n\n2 flights imported, 1 line not imported." << 3;
        // clang-format on
    }
    void runsSayWhatTheyImported()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, deleteFirst);
        QFETCH(bool, imported);
        QFETCH(QStringList, flights);
        QFETCH(QString, counts);
        QFETCH(int, logLines);
        alter(t->databasePath(), {"insert into flightlog (fltNum) values ('old')"});
        ImportSettings s = settings(bytes);
        s.deleteCurContents = deleteFirst;
        const ImportOutcome outcome = importFlightlog(t->db(), t->changes, s);
        QCOMPARE(outcome.imported, imported);
        const QString logPath = t->path("FlightlogLogfile-2009-03-14.txt");
        if (logLines == 1)
            QCOMPARE(outcome.message, counts);
        else if (imported)
            QCOMPARE(outcome.message, counts + "\n\nBe sure to check the logfile for any errors:\n" + logPath);
        else
            QCOMPARE(outcome.message, counts + "\n\nThe logfile says why:\n" + logPath);
        QVERIFY(!t->db().inTransaction());
        QCOMPARE(committedRows(t->databasePath(), "select fltNum from flightlog order by rowid"), flights);
        QCOMPARE(this->logLines().size(), logLines);
        QCOMPARE(this->logLines().last(), closingLine());
    }

    // Emptying the log for fewer flights than it held, or for few of its dates, waits for the
    // user's yes: the run rolls everything back and gives the counts the question names, on its
    // own connection and on the caller's alike; run again with the yes, it commits and says how
    // many flights it deleted. A yes holds for the lines the question counted: a file changed
    // since, even to as many flights of the same dates, is asked about again, and nothing changes
    // until the yes to that reading.
    void fewerFlightsWaitForAnAnswer_data()
    {
        QTest::addColumn<bool>("apart");
        QTest::addColumn<bool>("changed");
        QTest::newRow("on the caller's connection") << false << false;
        QTest::newRow("on a connection of its own") << true << false;
        QTest::newRow("file changed, on the caller's connection") << false << true;
        QTest::newRow("file changed, on a connection of its own") << true << true;
    }
    void fewerFlightsWaitForAnAnswer()
    {
        QFETCH(bool, apart);
        QFETCH(bool, changed);
        alter(t->databasePath(), {"insert into flightlog (fltDate, fltNum) values ('2009-01-01', 'old')",
                                  "insert into flightlog (fltDate, fltNum) values ('2009-01-02', 'old')",
                                  "insert into flightlog (fltDate, fltNum) values ('2009-01-02', 'old')"});
        int notices = 0;
        connect(&t->changes, &ChangeNotice::flightsReplaced, this, [&] { ++notices; });
        ImportSettings s = settings("Date\n2009-01-02\tBA\t1\nbaddate\tBA\t2\n");
        s.deleteCurContents = true;
        const std::function<void()> yield = apart ? std::function<void()>([] {}) : std::function<void()>();
        ImportOutcome outcome = importFlightlog(t->db(), t->changes, s, yield);
        QVERIFY(outcome.unanswered);
        QVERIFY(!outcome.imported);
        QVERIFY(outcome.message.isEmpty());
        QCOMPARE(outcome.deleted, 0);
        QCOMPARE(outcome.replaced.fileRows, 1);
        QCOMPARE(outcome.replaced.heldRows, 3);
        QCOMPARE(outcome.replaced.heldCodes, 2);
        QCOMPARE(outcome.replaced.keptCodes, 1);
        QCOMPARE(importQuestion(s.filePath, outcome.replaced),
                 QString("in.txt holds 1 flight to import; the flightlog table holds 3. Replace them?"));
        QVERIFY(!t->db().inTransaction());
        QCOMPARE(notices, 0);
        QCOMPARE(committedRows(t->databasePath(), "select count(*) from flightlog where fltNum = 'old'"), QStringList("3"));

        s.yesTo = ImportSettings::Answered{outcome.replaced, outcome.linesRead};
        if (changed) {
            writeFile(s.filePath, "Date\n2009-01-02\tBA\t9\nbaddate\tBA\t2\n");
            const ReplaceCounts asked = outcome.replaced;
            outcome = importFlightlog(t->db(), t->changes, s, yield);
            QVERIFY(outcome.unanswered);
            QVERIFY(!outcome.imported);
            QVERIFY(outcome.message.isEmpty());
            QCOMPARE(importQuestion(s.filePath, outcome.replaced), importQuestion(s.filePath, asked));
            QCOMPARE(notices, 0);
            QCOMPARE(committedRows(t->databasePath(), "select count(*) from flightlog where fltNum = 'old'"), QStringList("3"));
            s.yesTo = ImportSettings::Answered{outcome.replaced, outcome.linesRead};
        }
        outcome = importFlightlog(t->db(), t->changes, s, yield);
        disconnect(&t->changes, nullptr, this, nullptr);
        QVERIFY(!outcome.unanswered);
        QVERIFY(outcome.imported);
        QCOMPARE(outcome.deleted, 3);
        QCOMPARE(outcome.message, "Flightlog imported\n\n3 flights deleted, 1 flight imported, 1 line not imported.\n\n"
                                  "Be sure to check the logfile for any errors:\n"
                                      + t->path("FlightlogLogfile-2009-03-14.txt"));
        QCOMPARE(notices, 1);
        QCOMPARE(committedRows(t->databasePath(), "select fltNum from flightlog"), QStringList(changed ? "9" : "1"));
    }

    // A database failure undoes the whole run, the deletion and the new categories included.
    void failingInsertRollsTheRunBack()
    {
        alter(
            t->databasePath(),
            {
                "insert into flightlog (fltNum) values ('old')",
                "create trigger refuse before insert on flightlog when new.fltNum = 'BAD' begin select raise(abort, 'refused'); end",
            });
        const QString first = lineOf({{tFltDate, "2009-03-01"}, {tFltAirline, "BA"}, {tFltNum, "1"}, {tFltCategory, "New"}});
        const QString failing =
            lineOf({{tFltDate, "2009-03-02"}, {tFltAirline, "BA"}, {tFltNum, "BAD"}, {tFromCity, "LHR"}, {tFltCategory, "it's"}});
        ImportSettings s = settings(("Date\n" + first + "\n" + failing + "\n2009-03-03\tBA\t3\n").toUtf8());
        s.deleteCurContents = true;
        const ImportOutcome outcome = importFlightlog(t->db(), t->changes, s);
        QVERIFY(!outcome.imported);
        QCOMPARE(outcome.message, QString("Row 3 : refused") + kNothingImported);
        QVERIFY(!t->db().inTransaction());
        QCOMPARE(committedRows(t->databasePath(), "select fltNum from flightlog"), QStringList("old"));
        QCOMPARE(committedRows(t->databasePath(), "select count(*) from categories where category in ('New', 'it''s')"),
                 QStringList("0"));
        const QStringList log = logLines();
        QCOMPARE(log.size(), 3);
        QCOMPARE(log.at(2), QString("3  : Insert into database failed for query Insert into flightLog (fltDate,fltAirline,fltNum,"
                                    "fromCity,fromScheduled,fromActual,toCity,toScheduled,toActual,fltClass,fltSeat,aircraftCode,"
                                    "aircraftRegNum,fltCategory,remarks,ffmiles,fltMiles,toDate) values ('2009-03-02','BA','BAD',"
                                    "'LHR',NULL,NULL,'',NULL,NULL,'','','','','it''s','',0.0,0.0,'2009-03-02')"));
    }

    // A category the database refuses fails the run like a refused flight: the log names the
    // insert, the message gives the database's reason, and nothing is kept.
    void refusedCategoryRollsTheRunBack()
    {
        alter(t->databasePath(),
              {"create trigger refuse before insert on categories when new.category = 'B''ad' begin select raise(abort, "
               "'no such category'); end"});
        const QString first = lineOf({{tFltDate, "2009-03-01"}, {tFltNum, "1"}, {tFltCategory, "New"}});
        const QString failing = lineOf({{tFltDate, "2009-03-02"}, {tFltNum, "2"}, {tFltCategory, "B'ad"}});
        const ImportOutcome outcome =
            importFlightlog(t->db(), t->changes, settings(("Date\n" + first + "\n" + failing + "\n").toUtf8()));
        QVERIFY(!outcome.imported);
        QCOMPARE(outcome.message, QString("Row 3 : no such category") + kNothingImported);
        QCOMPARE(committedRows(t->databasePath(), "select count(*) from flightlog"), QStringList("0"));
        QCOMPARE(committedRows(t->databasePath(), "select count(*) from categories where category = 'New'"), QStringList("0"));
        QCOMPARE(logLines().last(),
                 QString("3  : Insert into database failed for query insert into categories (category) values ('B''ad')"));
    }

    // Texts that repeat on consecutive lines, then change (also to a prefix or an extension of the
    // previous one, or to none), each line storing what its own texts convert to; enough distinct
    // texts that the remembered ones outgrow their first tables.
    void repeatedAndChangingTextsConvertPerLine()
    {
        const QStringList airlines{"LH", "LH", "LHX", "L", "", "LH"};
        const QStringList airlineCodes{"LH", "LH", "LHX", "??", "", "LH"};
        QByteArray file = "Date\n";
        QStringList expected;
        for (int i = 0; i < 600; ++i) {
            const QDate date = QDate(2000, 1, 1).addDays(i / 3);
            const QString time = QString("%1:%2").arg(i / 2 % 24).arg(i / 4 % 60, 2, 10, QChar('0'));
            const QString category = i % 5 == 4 ? QString() : "Trip " + QString::number(i / 2 % 250);
            file += lineOf({{tFltDate, date.toString("yyyy-M-d")},
                            {tFltAirline, i < 300 ? airlines[i % 6] : QString::number(100 + i / 2 % 400)},
                            {tFromScheduled, time},
                            {tFltCategory, category}})
                        .toUtf8()
                    + "\n";
            expected << date.toString(Qt::ISODate) + "|" + (i < 300 ? airlineCodes[i % 6] : QString::number(100 + i / 2 % 400))
                            + "|" + time.rightJustified(5, '0') + ":00|" + category;
        }
        const ImportOutcome outcome = importFlightlog(t->db(), t->changes, settings(file));
        QVERIFY(outcome.imported);
        QCOMPARE(committedRows(t->databasePath(),
                               "select fltDate, fltAirline, fromScheduled, fltCategory from flightlog order by rowid"),
                 expected);
        QCOMPARE(committedRows(t->databasePath(), "select count(*) from categories where category like 'Trip %'"),
                 QStringList("250"));
    }

    // A long category is stored whole and added once, however often it comes; the log quotes its start.
    void longCategoryIsAddedOnce()
    {
        const QString category = QString(300, QChar(0xE9)) + "'s";
        const QString line = lineOf({{tFltDate, "2009-03-01"}, {tFltCategory, category}});
        const ImportOutcome outcome =
            importFlightlog(t->db(), t->changes, settings(("Date\n" + line + "\n" + line + "\n").toUtf8()));
        QVERIFY(outcome.imported);
        QCOMPARE(outcome.rows, 2);
        QCOMPARE(logLines(), QStringList({"2  : Note: Category '" + QString(200, QChar(0xE9)) + QChar(0x2026)
                                              + "'. Added to categories table",
                                          closingLine()}));
        QCOMPARE(committedRows(t->databasePath(), "select count(*), length(category) from categories where category like '%''s'"),
                 QStringList("1|302"));
        QCOMPARE(committedRows(t->databasePath(), "select length(fltCategory) from flightlog"), QStringList({"302", "302"}));
    }

    // A departure city far longer than any look-up takes, in characters of two, three and four
    // bytes: not found, quoted by its first 200 characters, however it is read.
    void hugeCityIsNotFound()
    {
        const QString city = QString::fromUtf8("\xF0\x9F\x98\x80\xC3\xA9") + QString(120000, QChar(0x20AC));
        const QString line = lineOf({{tFltDate, "2009-03-01"}, {tFromCity, city}});
        const ImportOutcome outcome = importFlightlog(t->db(), t->changes, settings(("Date\n" + line + "\n").toUtf8()));
        QVERIFY(outcome.imported);
        QCOMPARE(logLines(), QStringList({"2  : fromCity airport code not found for '" + city.first(200) + QChar(0x2026)
                                              + "'. Assigned as '??\?'",
                                          closingLine()}));
        QCOMPARE(committedRows(t->databasePath(), "select fromCity from flightlog"), QStringList("??\?"));
    }

    // Nothing changes until the file is read and the log is open.
    // Given a yield, a run goes on a connection of its own: the caller's connection holds nothing
    // pending at any yield, and sees the run's outcome, all of it or none, once it has ended; the
    // notice follows a commit only, on the caller's thread.
    void runsApartWhileTheCallerYields_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("flights");
        QTest::addColumn<QString>("messageStart");
        QTest::addColumn<QString>("lastLogLine");
        // clang-format off
        QTest::newRow("imported") << QByteArray("Date\n2009-03-01\tBA\t1\n2009-03-02\tBA\t2\n") << QStringList({"1", "2"}) << "Flightlog imported" << closingLine();
        QTest::newRow("nothing imported") << QByteArray("Date\nbaddate\tBA\t1\n") << QStringList("old") << "No flight was imported" << closingLine();
        QTest::newRow("insert refused") << QByteArray("Date\n2009-03-01\tBA\t1\n2009-03-02\tBA\tBAD\n") << QStringList("old") << "Row 3 : refused" << "3  : Insert into database failed for query ";
        // clang-format on
    }
    void runsApartWhileTheCallerYields()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, flights);
        QFETCH(QString, messageStart);
        QFETCH(QString, lastLogLine);
        alter(
            t->databasePath(),
            {"insert into flightlog (fltNum) values ('old')",
             "create trigger refuse before insert on flightlog when new.fltNum = 'BAD' begin select raise(abort, 'refused'); end"});
        int yields = 0, pendingAtYield = 0, notices = 0;
        bool noticedHere = true;
        connect(&t->changes, &ChangeNotice::flightsReplaced, this, [&] {
            ++notices;
            noticedHere = noticedHere && QThread::currentThread() == thread();
        });
        ImportSettings s = settings(bytes);
        s.deleteCurContents = true;
        const ImportOutcome outcome = importFlightlog(t->db(), t->changes, s, [&] {
            ++yields;
            pendingAtYield += t->db().inTransaction();
        });
        disconnect(&t->changes, nullptr, this, nullptr);
        QVERIFY2(outcome.message.startsWith(messageStart), qPrintable(outcome.message));
        QVERIFY(yields >= 1);
        QCOMPARE(pendingAtYield, 0);
        QVERIFY(!t->db().inTransaction());
        QCOMPARE(notices, outcome.imported ? 1 : 0);
        QVERIFY(noticedHere);
        // The caller's own connection reads the outcome.
        const auto rows = t->db().select("select fltNum from flightlog order by rowid");
        QVERIFY(rows);
        QStringList stored;
        for (int r = 0; r < rows->recordCount(); ++r)
            stored << rows->value(r, 0).toString();
        QCOMPARE(stored, flights);
        QVERIFY2(logLines().last().startsWith(lastLogLine), qPrintable(logLines().last()));
    }

    // A run says that the categories changed only when it added one, on its own connection and
    // on the caller's alike.
    void categoryNoticeOnlyWhenOneWasAdded_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("apart");
        QTest::addColumn<int>("categoryNotices");
        for (const bool apart : {false, true}) {
            const char *where = apart ? ", apart" : ", here";
            QTest::newRow(qPrintable(QString("no category") + where)) << QByteArray("Date\n2009-03-01\tBA\t1\n") << apart << 0;
            QTest::newRow(qPrintable(QString("known category") + where))
                << lineOf({{tFltDate, "2009-03-01"}, {tFltCategory, "Business"}}).prepend("Date\n").toUtf8() << apart << 0;
            QTest::newRow(qPrintable(QString("new category") + where))
                << lineOf({{tFltDate, "2009-03-01"}, {tFltCategory, "Holiday"}}).prepend("Date\n").toUtf8() << apart << 1;
        }
    }
    void categoryNoticeOnlyWhenOneWasAdded()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, apart);
        QFETCH(int, categoryNotices);
        int flightNotices = 0, codeNotices = 0;
        connect(&t->changes, &ChangeNotice::flightsReplaced, this, [&] { ++flightNotices; });
        connect(&t->changes, &ChangeNotice::codesReplaced, this, [&](CodeTable table) {
            QCOMPARE(table, CodeTable::Categories);
            ++codeNotices;
        });
        const ImportOutcome outcome =
            importFlightlog(t->db(), t->changes, settings(bytes), apart ? std::function<void()>([] {}) : std::function<void()>());
        disconnect(&t->changes, nullptr, this, nullptr);
        QVERIFY(outcome.imported);
        QCOMPARE(flightNotices, 1);
        QCOMPARE(codeNotices, categoryNotices);
    }

    // Changes pending on the caller's connection would lock a connection of its own out: the run
    // joins them there instead, yielding after each stored line, and commits them with its flights.
    void pendingChangesKeepTheRunWithThem()
    {
        QVERIFY(t->db().execute("insert into flightlog (fltNum) values ('pending')"));
        int yields = 0;
        const ImportOutcome outcome =
            importFlightlog(t->db(), t->changes, settings("Date\n2009-03-01\tBA\t1\nbaddate\n2009-03-02\tBA\t2\n"),
                            [&] { yields += t->db().inTransaction(); });
        QVERIFY(outcome.imported);
        QCOMPARE(yields, 2);
        QCOMPARE(committedRows(t->databasePath(), "select fltNum from flightlog order by rowid"),
                 QStringList({"pending", "1", "2"}));
    }

    // The log's name is the program's own: a folder in its place is refused without asking the user
    // to choose another file.
    void unreadableFileOrLogLeavesTheFlightLog_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("log");
        QTest::addColumn<QString>("messageStart");
        QTest::addColumn<QString>("messageEnd");
        // clang-format off
        QTest::newRow("missing file") << "gone.txt" << "" << "File does not exist: " << "gone.txt";
        QTest::newRow("log folder missing") << "" << "no/such/folder/log.txt" << "The log file could not be written: "
                                            << kNothingImported;
        QTest::newRow("a folder named as the log") << "" << "log.txt" << "The log file could not be written: "
            << "log.txt is not a regular file and is never written over." + kNothingImported;
        // clang-format on
    }
    void unreadableFileOrLogLeavesTheFlightLog()
    {
        QFETCH(QString, file);
        QFETCH(QString, log);
        QFETCH(QString, messageStart);
        QFETCH(QString, messageEnd);
        alter(t->databasePath(), {"insert into flightlog (fltNum) values ('old')"});
        ImportSettings s = settings("2009-03-01\tBA\t1\n", false);
        s.deleteCurContents = true;
        if (!file.isEmpty())
            s.filePath = t->path(file);
        if (!log.isEmpty())
            s.logPath = t->path(log);
        if (log == QLatin1String("log.txt"))
            QVERIFY(QDir().mkpath(s.logPath));
        const ImportOutcome outcome = importFlightlog(t->db(), t->changes, s);
        QVERIFY(!outcome.imported);
        QVERIFY2(outcome.message.startsWith(messageStart), qPrintable(outcome.message));
        QVERIFY2(outcome.message.endsWith(messageEnd), qPrintable(outcome.message));
        QCOMPARE(committedRows(t->databasePath(), "select fltNum from flightlog"), QStringList("old"));
        QVERIFY(!t->db().inTransaction());
    }
};

QTEST_MAIN(TestFlightlogImport)
#include "tst_flightlogimport.moc"
