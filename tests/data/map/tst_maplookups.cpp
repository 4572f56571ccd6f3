// The route map's look-up of an airport's city name, without its window.

#include "data/map/mapscene.h"
#include "datatest.h"
#include "dbfixtures.h"

#include <QTest>

// Checks MapScene::cityName against an airports table that init reseeds before each test with
// codes in mixed case, a NULL city and a code holding a quote. The data-driven test covers hits
// and misses; the last test drops the table, expects no result instead of a failure, then rolls
// back.
class TestMapLookups : public DataTest
{
    Q_OBJECT

private slots:
    void init()
    {
        startWithDatabase();
        // 'Lhr' is inserted before 'LHR', so a look-up of LHR that returns Wrong case shows that
        // table order wins over an exact-case match.
        alter(t->databasePath(), {"insert into airports (airportCode, cityName) values ('Lhr', 'Wrong case'), ('LHR', 'London'), "
                                  "('jfk', 'New York'), ('NUL', NULL), ('O''H', 'Chicago')"});
    }

    // The first row whose code matches in any case; NULL reads as "".
    void cityName_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("city");
        // clang-format off
        QTest::newRow("first in the table, whatever its case") << "LHR" << true << "Wrong case";
        QTest::newRow("other case") << "JFK" << true << "New York";
        QTest::newRow("no name") << "NUL" << true << "";
        QTest::newRow("quote in the code") << "O'H" << true << "Chicago";
        QTest::newRow("not stored") << "XXX" << false << "";
        // clang-format on
    }
    void cityName()
    {
        QFETCH(QString, code);
        QFETCH(bool, found);
        QFETCH(QString, city);
        const std::optional<QString> name = MapScene::cityName(t->db(), code);
        // NUL has a value, the empty string, while XXX has none: a NULL city still counts as a
        // found row.
        QCOMPARE(name.has_value(), found);
        if (found)
            QCOMPARE(*name, city);
    }

    void cityNameWithoutTheTable()
    {
        QVERIFY(t->db().execute("drop table airports"));
        QVERIFY(!MapScene::cityName(t->db(), "LHR"));
        QVERIFY(t->db().rollback());
    }
};

QTEST_MAIN(TestMapLookups)
#include "tst_maplookups.moc"
