// The reports' statements without their window: View Report's rows and totals, a statistical
// report on a connection of its own, the query page's table and column names, and a free query run
// on the file of the application's connection.

#include "data/reports/reportrun.h"
#include "data/reports/schemanames.h"
#include "data/reports/statreports.h"
#include "data/reports/userquery.h"
#include "datatest.h"
#include "dbfixtures.h"

#include <QLocale>
#include <QTest>

namespace {

QStringList allRows(const ListRows &rows)
{
    QStringList out;
    for (qsizetype r = 0; r < rows.size(); ++r)
        out << rows.cells(r).join(u'|');
    return out;
}

ReportStatement airlineMilesReport()
{
    ReportPage p;
    p.headings = QStringList(8, QStringLiteral(" "));
    p.headings[0] = QStringLiteral("Airline");
    p.headings[1] = QStringLiteral("Flight Miles");
    p.dictionary = ReportCaptions::dictionary();
    p.countIt = true;
    p.sortBy1 = QStringLiteral("Flight Date");
    p.sortDir1 = p.sortDir2 = QStringLiteral("Ascending");
    p.sortBy2 = QStringLiteral("---------");
    return buildReportStatement(p);
}

} // namespace

class TestReportRun : public DataTest
{
    Q_OBJECT

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void init()
    {
        startWithDatabase();
        loadFixture(t->databasePath());
    }

    // The report's rows, then an empty row and the total of its miles.
    void reportRowsAndTotals()
    {
        const ReportStatement statement = airlineMilesReport();
        QCOMPARE(statement.outcome, ReportStatement::Ok);
        const std::optional<ReportRows> report = runReport(t->db(), statement);
        QVERIFY(report);
        QCOMPARE(report->recordRows, 4);
        QCOMPARE(allRows(report->rows).mid(0, 4), QStringList({"BA|1|1", "BA|407|1", "BA|3440|2", "LH|4336|2"}));
        QCOMPARE(report->totalLines.size(), 1);
        QVERIFY(report->rows.cells(report->totalLines.at(0).first).join(u'|').contains("15,960"));
    }

    void reportThatFails()
    {
        // The report reads the file on a connection of its own: it sees only what is committed.
        QVERIFY(t->db().execute("drop table flightlog") && t->db().commit());
        QVERIFY(!runReport(t->db(), airlineMilesReport()));
    }

    // Run on a connection of its own: it sees what is committed, and stops when asked to.
    void statReport()
    {
        const StatReport *byAirline = StatReports::find("Number of Flights by Airline");
        QVERIFY(byAirline);
        QVERIFY(t->db().execute("delete from flightlog where fltAirline = 'LH'"));
        QCOMPARE(allRows(runStatReport(t->db(), *byAirline)), QStringList({"British Airways|4", "Lufthansa|2"}));
        QVERIFY(t->db().rollback());
        alter(t->databasePath(), {"insert into flightlog (fltAirline) with recursive n(i) as (select 1 union all select i + 1 "
                                  "from n where i < 20000) select 'BA' from n"});
        int calls = 0;
        QVERIFY(runStatReport(t->db(), *byAirline, [&calls] { return ++calls < 1; }).isEmpty());
        QCOMPARE(calls, 1);
        alter(t->databasePath(), {"drop table airlines"});
        QVERIFY(runStatReport(t->db(), *byAirline).isEmpty());
    }

    void schemaNames()
    {
        alter(t->databasePath(), {"create table \"Odd 'name\" (\"a b\" text, n integer)"});
        QCOMPARE(SchemaNames::tableNames(t->db()), QStringList({"Odd 'name", "aircraft", "airlines", "airports", "categories",
                                                                "classes", "flightlog", "timePrefs"}));
        QCOMPARE(SchemaNames::tableColumns(t->db(), "Odd 'name"), (QVector<QStringList>{{"a b", "TEXT"}, {"n", "INTEGER"}}));
        QCOMPARE(SchemaNames::tableColumns(t->db(), "no such table"), QVector<QStringList>());
        Database closed;
        QVERIFY(!SchemaNames::tableNames(closed));
        QVERIFY(!SchemaNames::tableColumns(closed, "classes"));
    }

    void userQueryOnTheConnectionsFile()
    {
        const UserQueryResult result = UserQuery::run(t->db(), "select class from classes order by class");
        QCOMPARE(result.outcome, UserQueryResult::Ran);
        QCOMPARE(allRows(result.rows), QStringList({"J", "Y"}));
        QCOMPARE(UserQuery::run(t->db(), "select * from missing").message, QString("no such table: missing"));
    }
};

QTEST_MAIN(TestReportRun)
#include "tst_reportrun.moc"
