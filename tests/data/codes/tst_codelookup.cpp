// The code windows' look-up statement and its re-sort, without a window.

#include "data/codes/codelookup.h"

#include <QTest>

using namespace CodeLookup;

namespace {

// Builds the look-up texts every test row shares. Each lookup item pairs a caption with the column
// spelling that the statement uses verbatim ("AirportCode"), and each sort item does the same
// ("airportCode"). "Call Sign" appears twice among the sort items, so the "repeated caption" row
// shows which one wins.
Texts airportTexts()
{
    Texts t;
    t.selectPrefix = QStringLiteral("select airportCode from airports where ");
    t.lookupItems = {{"Airport Code", "AirportCode"}, {"City Name", "CityName"}};
    t.sortItems = {{"Airport Code", "airportCode"}, {"Call Sign", "callSign"}, {"Call Sign", "other"}};
    return t;
}

} // namespace

class TestCodeLookup : public QObject
{
    Q_OBJECT

private slots:
    // Each row gives the three popup captions and the typed value, then the whole expected
    // statement and the single value bound to its placeholder. Only "is" on Airport Code gains
    // "collate nocase"; "is" on City Name stays a plain "=".
    void statement_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("bound");
        const QString prefix = "select airportCode from airports where ";
        // clang-format off
        QTest::newRow("is") << "Airport Code" << "is" << "Airport Code" << "LHR"
                            << prefix + "AirportCode = ? collate nocase order by airportCode" << "LHR";
        // The pattern conditions wrap the value in the bound text rather than the SQL. For
        // example, "contains" with "lon" binds "%lon%", "begins with" binds "Lon%" and "ends with"
        // binds "%don".
        QTest::newRow("contains") << "City Name" << "contains" << "Airport Code" << "lon"
                                  << prefix + "CityName like ? order by airportCode" << "%lon%";
        QTest::newRow("begins with") << "City Name" << "begins with" << "Airport Code" << "Lon"
                                     << prefix + "CityName like ? order by airportCode" << "Lon%";
        QTest::newRow("ends with") << "City Name" << "ends with" << "Airport Code" << "don"
                                   << prefix + "CityName like ? order by airportCode" << "%don";
        // The value goes in bound and whole: apostrophes need no doubling, blanks stay, and "%"
        // and "_" keep their pattern meaning.
        QTest::newRow("apostrophe") << "City Name" << "is" << "Airport Code" << "O'Hare "
                                    << prefix + "CityName = ? order by airportCode" << "O'Hare ";
        // Nothing is escaped, so "1_0%" binds "%1_0%%" and its "_" still matches any one
        // character.
        QTest::newRow("wildcards") << "City Name" << "contains" << "Airport Code" << "1_0%"
                                   << prefix + "CityName like ? order by airportCode" << "%1_0%%";
        // An empty value under "contains" binds "%%", a pattern that any non-null CityName
        // matches.
        QTest::newRow("empty value") << "City Name" << "contains" << "Airport Code" << ""
                                     << prefix + "CityName like ? order by airportCode" << "%%";
        // Captions match whatever their case, yet the column and sort names come out in the
        // spelling from airportTexts.
        QTest::newRow("captions ignore case") << "city name" << "IS" << "AIRPORT CODE" << "x"
                                              << prefix + "CityName = ? order by airportCode" << "x";
        // Two rows with one caption: the first one's column.
        QTest::newRow("repeated caption") << "City Name" << "is" << "Call Sign" << "x"
                                          << prefix + "CityName = ? order by callSign" << "x";
        // clang-format on
    }

    void statement()
    {
        QFETCH(QString, item);
        QFETCH(QString, condition);
        QFETCH(QString, sort);
        QFETCH(QString, value);
        QFETCH(QString, sql);
        QFETCH(QString, bound);
        // The shared texts are used on every row. The checks show that sql() equals mainQuery
        // followed directly by orderClause, and that values holds exactly one entry.
        const Statement s = build(airportTexts(), item, condition, sort, value);
        QVERIFY2(s.error.isEmpty(), qPrintable(s.error));
        QCOMPARE(s.sql(), sql);
        QCOMPARE(s.values, QVariantList{bound});
        QCOMPARE(s.mainQuery + s.orderClause, sql);
    }

    // An unknown popup text stops the look-up with the first failing check's message.
    void programErrors_data()
    {
        // The "item" row has all three captions unknown but reports the item, and the "sort" row
        // has both sort and condition unknown but reports the sort. So the checks run item, then
        // sort, then condition.
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<QString>("sort");
        QTest::addColumn<QString>("error");
        // clang-format off
        QTest::newRow("item") << "Remarks" << "sounds like" << "Nothing"
                              << "Program Error\n\nLookup item popup undefined. Programming error value: Remarks";
        QTest::newRow("sort") << "City Name" << "sounds like" << "Nothing"
                              << "Program Error\n\nSortField item popup undefined. Programming error value: Nothing";
        QTest::newRow("condition") << "City Name" << "sounds like" << "Airport Code"
                                   << "Program Error\n\nLookup condition popup value unhandled. Programming error value: sounds like";
        // An empty condition is not taken as a default: it is unhandled like any other, and the
        // message ends right after the colon.
        QTest::newRow("empty condition row") << "City Name" << "" << "Airport Code"
                                             << "Program Error\n\nLookup condition popup value unhandled. Programming error value: ";
        // clang-format on
    }

    void programErrors()
    {
        QFETCH(QString, item);
        QFETCH(QString, condition);
        QFETCH(QString, sort);
        QFETCH(QString, error);
        // The value is fixed at "x" because every error here comes from a caption. An error also
        // leaves mainQuery empty, so nothing is left to run.
        const Statement s = build(airportTexts(), item, condition, sort, "x");
        QCOMPARE(s.error, error);
        QVERIFY(s.mainQuery.isEmpty());
    }

    void resort()
    {
        // The statement has no order clause of its own here. resortSql appends " order by" and the
        // column, plus " desc" when the flag is true.
        QCOMPARE(resortSql("select a from t where a = ?", "b", false), QString("select a from t where a = ? order by b"));
        QCOMPARE(resortSql("select a from t where a = ?", "b", true), QString("select a from t where a = ? order by b desc"));
    }
};

QTEST_APPLESS_MAIN(TestCodeLookup)
#include "tst_codelookup.moc"
