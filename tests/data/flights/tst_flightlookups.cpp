// The names the flight form shows beside its codes, and its lists of categories and classes,
// read from a real flight log without a window.

#include "data/flights/flightlookups.h"
#include "flightlogdb.h"

#include <QTest>

using namespace FlightLookups;

class TestFlightLookups : public QObject
{
    Q_OBJECT

private slots:
    // Codes are found in any letter case; a code of another kind or length finds nothing.
    void names_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("name"); // "<none>": no name at all
        // clang-format off
        QTest::newRow("airline IATA") << "airline" << "BA" << "British Airways";
        QTest::newRow("airline IATA lower case") << "airline" << "lh" << "Lufthansa";
        QTest::newRow("airline ICAO") << "airline" << "dlh" << "Lufthansa";
        QTest::newRow("airline apostrophe") << "airline" << "Q'" << "Apostrophe Air";
        QTest::newRow("airline ICAO apostrophe") << "airline" << "QQ'" << "Apostrophe Air";
        QTest::newRow("airline exclusion") << "airline" << "<>" << "";
        QTest::newRow("airline one character") << "airline" << "B" << "";
        QTest::newRow("airline four characters") << "airline" << "BAWX" << "";
        QTest::newRow("airline unknown") << "airline" << "ZZ" << "";
        QTest::newRow("airport") << "airport" << "lhr" << "London|London Heathrow Airport";
        QTest::newRow("airport apostrophe") << "airport" << "ORD" << "Chicago|O'Hare International Airport";
        QTest::newRow("airport unknown") << "airport" << "XXX" << "|";
        QTest::newRow("aircraft") << "aircraft" << "77w" << "Boeing 777-300ER";
        QTest::newRow("aircraft unknown") << "aircraft" << "999" << "";
        QTest::newRow("class") << "class" << "j" << "Business";
        QTest::newRow("class unknown") << "class" << "Z" << "<none>";
        // clang-format on
    }
    void names()
    {
        QFETCH(QString, kind);
        QFETCH(QString, code);
        FlightLogDb log;
        QString name;
        if (kind == "airline") {
            name = airlineName(log.db, code);
        } else if (kind == "airport") {
            const AirportNames names = airportNames(log.db, code);
            name = names.city + "|" + names.airport;
        } else {
            name = (kind == "aircraft" ? aircraftType(log.db, code) : className(log.db, code)).value_or("<none>");
        }
        QTEST(name, "name");
    }

    // The categories each once in the table's order; the class codes in order.
    void lists()
    {
        FlightLogDb log;
        log.elsewhere({"insert into categories values ('Border', 'again')"});
        QCOMPARE(categoryNames(log.db), QStringList({"Business", "Personal", "O'Hare Trips", "Border"}));
        QCOMPARE(classCodes(log.db), QStringList({"J", "Y"}));
    }

    // A refused read finds nothing: no names, empty lists, and no aircraft or class answer at all.
    void refusedReads()
    {
        FlightLogDb log;
        log.elsewhere(
            {"drop table airlines", "drop table airports", "drop table aircraft", "drop table classes", "drop table categories"});
        QCOMPARE(airlineName(log.db, "BA"), QString());
        QCOMPARE(airportNames(log.db, "LHR").city, QString());
        QCOMPARE(airportNames(log.db, "LHR").airport, QString());
        QVERIFY(!aircraftType(log.db, "77W"));
        QVERIFY(!className(log.db, "J"));
        QCOMPARE(categoryNames(log.db), QStringList());
        QCOMPARE(classCodes(log.db), QStringList());
    }
};

QTEST_GUILESS_MAIN(TestFlightLookups)
#include "tst_flightlookups.moc"
