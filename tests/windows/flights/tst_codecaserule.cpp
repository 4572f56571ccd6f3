// Airports and flights whose codes are stored in small or mixed letters (a reload or the import
// keeps the case of the file): the flight window measures their distance as for capitals, and a
// Save of another field, or a new flight, stores those miles, never 0.

#include "apptest.h"
#include "controls.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "data/common/flightfcns.h"
#include "dbfixtures.h"
#include "fakeprompts.h"
#include "windows/flights/vexawindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// London Heathrow to New York Kennedy as the fixture stores their positions.
double heathrowKennedy()
{
    return FlightFcns::airMiles(51.4775, -0.461389, 40.639751, -73.778925);
}

} // namespace

class TestCodeCaseRule : public FlightWindowTest
{
    Q_OBJECT

    QLineEdit *edit(const char *name) const { return control<QLineEdit>(name); }

    double storedMiles(const QString &fltNum)
    {
        return committedRows(t->databasePath(), "select fltMiles from flightlog where fltNum = '" + fltNum + "'")
            .value(0)
            .toDouble();
    }

    // Heathrow and Kennedy stored with these codes in the airports table, BA 117 and BA 7 with
    // these in the flight log, before the application starts.
    void openWithCodes(const QString &airports, const QString &flights, const QStringList &more = {})
    {
        t = std::make_unique<TestApp>();
        t->createCurrentDatabase();
        loadFixture(t->databasePath());
        const QStringList a = airports.split(',');
        const QStringList f = flights.split(',');
        alter(t->databasePath(),
              QStringList{"update airports set airportCode = '" + a[0] + "' where airportCode = 'LHR'",
                          "update airports set airportCode = '" + a[1] + "' where airportCode = 'JFK'",
                          "update flightlog set fromCity = '" + f[0] + "', toCity = '" + f[1] + "' where fltNum = '117'",
                          "update flightlog set fromCity = '" + f[1] + "', toCity = '" + f[0] + "' where fltNum = '7'"}
                  + more);
        QVERIFY(t->open());
        w = WindowRegistry::existing<VexaWindow>();
        QVERIFY(w);
        list = w->findChild<ListBox *>(QStringLiteral("queryListing"));
        QVERIFY(list);
    }

private slots:
    // Every spelling of the two codes in either table, typed or stored.
    void codesInAnyCase_data()
    {
        QTest::addColumn<QString>("airports");
        QTest::addColumn<QString>("flights");
        const QStringList spellings = {"LHR,JFK", "lhr,jfk", "Lhr,jFk", "lHR,JFk"};
        for (const QString &airports : spellings)
            for (const QString &flights : spellings)
                QTest::newRow(qPrintable("airports " + airports + ", flights " + flights)) << airports << flights;
    }

    void saveKeepsTheMiles_data() { codesInAnyCase_data(); }

    // The form shows the distance, and a Save of the seat stores it, not 0.
    void saveKeepsTheMiles()
    {
        QFETCH(QString, airports);
        QFETCH(QString, flights);
        openWithCodes(airports, flights);
        list->setListIndex(listColumn(list, 2).indexOf("117"));
        QCOMPARE(edit("fltNum")->text(), QString("117"));
        QCOMPARE(edit("fltMiles")->text().remove(',').toDouble(), heathrowKennedy());
        edit("fltSeat")->setText("2A");
        control<QPushButton>("SaveRec")->click();
        QCOMPARE(t->prompts->shown, QStringList());
        QCOMPARE(storedMiles("117"), double(qRound64(heathrowKennedy())));
    }

    void newFlightStoresTheMiles_data() { codesInAnyCase_data(); }

    // A new flight typed in capitals measures its distance, and stores it also for the flights of
    // its date, airline and airports stored in another case.
    void newFlightStoresTheMiles()
    {
        QFETCH(QString, airports);
        QFETCH(QString, flights);
        openWithCodes(airports, flights, {"update flightlog set fltAirline = 'ba', fltMiles = 0 where fltNum = '7'"});
        control<QPushButton>("AddRec")->click();
        edit("fltDate")->setText("12/24/22");
        edit("fltAirline")->setText("BA");
        edit("fltNum")->setText("8");
        edit("FromCity")->setText(flights.section(',', 1, 1));
        edit("ToCity")->setText(flights.section(',', 0, 0));
        QCOMPARE(edit("fltMiles")->text().remove(',').toDouble(), heathrowKennedy());
        control<QPushButton>("SaveRec")->click();
        QCOMPARE(t->prompts->shown, QStringList());
        QCOMPARE(storedMiles("8"), double(qRound64(heathrowKennedy())));
        QCOMPARE(storedMiles("7"), double(qRound64(heathrowKennedy())));
    }
};

QTEST_MAIN(TestCodeCaseRule)
#include "tst_codecaserule.moc"
