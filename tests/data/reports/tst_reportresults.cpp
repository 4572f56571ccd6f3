// The report over a log run on its own connection: the same rows in the same order as the
// application's connection gives them, also when the sort moves runs to temporary files, its totals,
// a connection that cannot write, and the memory a large report takes.

#include "data/common/readconnection.h"
#include "data/reports/reportresults.h"
#include "datatest.h"
#include "dbfixtures.h"
#include "peakmemory.h"

#include <QTest>

#include <malloc.h>

namespace {

// Flight Date, Airline Name, Departure City Name and Flight Miles over every flight, by date.
ReportStatement reportByDate()
{
    ReportPage p;
    p.headings = QStringList{"Flight Date", "Airline Name", "Departure City Name", "Flight Miles"};
    p.dictionary = ReportCaptions::dictionary();
    p.sortBy1 = QStringLiteral("Flight Date");
    p.sortDir1 = p.sortDir2 = QStringLiteral("Ascending");
    p.sortBy2 = QStringLiteral("---------");
    return buildReportStatement(p);
}

QStringList listed(const ReportRows &report)
{
    QStringList out;
    for (qsizetype r = 0; r < report.rows.size(); ++r)
        out << report.cells(r).join(QLatin1Char('|'));
    return out;
}

} // namespace

class TestReportResults : public DataTest
{
    Q_OBJECT

    // A log of `flights` flights, each on a day and time of its own, inserted out of date order.
    void makeLog(int flights)
    {
        startWithDatabase();
        Database &db = t->db();
        for (const char *statement : {"insert into airlines (airlineName, iataCode) values ('British Airways','BA')",
                                      "insert into airlines (airlineName, iataCode) values ('Lufthansa','LH')",
                                      "insert into airports (airportCode, cityName) values ('LHR','London')",
                                      "insert into airports (airportCode, cityName) values ('FRA','Frankfurt')"})
            QVERIFY(db.execute(QString::fromLatin1(statement)));
        PreparedStatement insert =
            db.prepare("insert into flightlog (fltDate, fromScheduled, fltAirline, fromCity, fltMiles) values (?, ?, ?, ?, ?)");
        const QDate first(1970, 1, 1);
        for (int i = 0; i < flights; ++i) {
            const int n = int((qint64(i) * 7919) % flights); // every number once, out of order
            QVERIFY(insert.execute({first.addDays(n / 4).toString(Qt::ISODate), QTime(6 * (n % 4), 0).toString("HH:mm:ss"),
                                    n % 3 ? "BA" : "LH", n % 2 ? "LHR" : "FRA", 100 + n % 5000}));
        }
        QVERIFY(db.commit());
    }

private slots:
    // The report runs with its date order sorted rather than taken from the log's index
    // (runStatement): the same rows in the same order either way.
    void sameRowsAsTheApplicationsConnection_data()
    {
        QTest::addColumn<int>("flights");
        QTest::addColumn<QString>("orderBy");
        QTest::newRow("a few flights") << 7 << " order by fltDate asc, fromScheduled asc";
        QTest::newRow("more than the sorter holds in memory") << 30000 << " order by fltDate asc, fromScheduled asc";
        QTest::newRow("newest first") << 7 << " order by fltDate  desc , fromScheduled  desc ";
        QTest::newRow("by miles, then date") << 7 << " order by fltMiles asc, fltDate asc, fromScheduled asc";
    }

    void sameRowsAsTheApplicationsConnection()
    {
        QFETCH(int, flights);
        QFETCH(QString, orderBy);
        makeLog(flights);
        ReportStatement statement = reportByDate();
        statement.orderBy = orderBy;
        const std::optional<ReportRows> report = ReportResults::run(statement, t->databasePath());
        QVERIFY(report);
        QCOMPARE(report->recordRows, flights);
        QStringList expected = rows(t->db(), statement.statement());
        for (QString &row : expected)
            row.replace(QStringLiteral("<NULL>"), QString());
        QCOMPARE(listed(*report).mid(0, flights), expected);
        // The total follows the rows, after an empty row.
        const QString total = rows(t->db(), QStringLiteral("select sum(fltMiles) from flightlog")).constFirst();
        QCOMPARE(listed(*report).mid(flights),
                 QStringList({QString(), "Total Flight Miles:|||" + ReportResults::milesText(total)}));
    }

    // Nothing run on the report's connection reaches the file: it is attached read-only.
    void connectionCannotWrite()
    {
        makeLog(3);
        Database db;
        QVERIFY(ReadConnection::open(db, t->databasePath(), ReadConnection::Use::Report));
        QVERIFY(!db.execute(QStringLiteral("delete from flightlog")));
        QVERIFY(!db.execute(QStringLiteral("create table log.extra (a)")));
        QCOMPARE(committedRows(t->databasePath(), QStringLiteral("select count(*) from flightlog")), QStringList{"3"});
    }

    void missingLogIsNoReport()
    {
        startWithDatabase();
        Database db;
        QVERIFY(!ReadConnection::open(db, t->databasePath() + QStringLiteral(".missing"), ReadConnection::Use::Report));
        QVERIFY(!ReportResults::run(reportByDate(), t->databasePath() + QStringLiteral(".missing")));
    }

    // The report gives back the pages it read before its rows are listed, and sorts in little
    // memory: its peak stays well within the size of its rows' text.
    void largeReportTakesLittleMoreThanItsRows()
    {
        makeLog(40000);
        const ReportStatement statement = reportByDate();
        qint64 text = 0;
        {
            Query q = t->db().query(statement.statement());
            while (q.next())
                for (int c = 0; c < q.columnCount(); ++c)
                    text += q.utf8(c).size();
        }
        (void)ReportResults::run(statement, t->databasePath()); // the code it runs is loaded once
        malloc_trim(0);
        if (!PeakMemory::reset())
            QSKIP("the peak memory cannot be reset here");
        const qint64 before = PeakMemory::bytes();
        const std::optional<ReportRows> report = ReportResults::run(statement, t->databasePath());
        const qint64 growth = PeakMemory::bytes() - before;
        QVERIFY(report);
        VEXA_VERIFY_PEAK_GROWTH(growth, text, "report's text");
    }
};

QTEST_MAIN(TestReportResults)
#include "tst_reportresults.moc"
