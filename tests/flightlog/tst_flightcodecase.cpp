// Codes stored in small letters (a reload or the import keeps the case of the file) while the
// flight form puts typed codes in capitals: the form's look-ups and Do Find still find them.

#include "apptest.h"
#include "controls.h"
#include "controls/listbox.h"
#include "dbfixtures.h"
#include "windows/flights/vexawindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestFlightCodeCase : public FlightWindowTest
{
    Q_OBJECT

    QLineEdit *edit(const char *name) const { return control<QLineEdit>(name); }

    // Lufthansa, Chicago O'Hare, the 777-300ER and Economy stored in small letters, and LH 431 with
    // those codes.
    void openWithSmallCodes()
    {
        openWindow();
        alter(t->databasePath(),
              {"update airlines set iataCode = 'lh', icaoCode = 'dlh' where iataCode = 'LH'",
               "update airports set airportCode = 'ord' where airportCode = 'ORD'",
               "update aircraft set iataAircraftCode = '77w' where iataAircraftCode = '77W'",
               "update classes set class = 'y' where class = 'Y'",
               "update flightlog set fltAirline = 'lh', fromCity = 'ord', aircraftCode = '77w', fltClass = 'y' "
               "where fltNum = '431'"});
        w->FindAll_Action();
    }

private slots:
    void lookupsFindSmallCodes()
    {
        openWithSmallCodes();
        list->setListIndex(listColumn(list, 2).indexOf("431"));
        QCOMPARE(edit("fltAirline")->text(), QString("LH"));
        QCOMPARE(control<QLabel>("fltairlineLong")->text(), QString("Lufthansa"));
        QCOMPARE(control<QLabel>("fromCityLong")->text(), QString("Chicago"));
        QCOMPARE(control<QLabel>("aircraftTypeDescrip")->text(), QString("Boeing 777-300ER"));
        w->fltClass_MouseEnter();
        QVERIFY(control<QComboBox>("fltClass")->toolTip().endsWith(" - Economy"));
        // Typed in capitals, a new flight's codes find them too.
        control<QPushButton>("AddRec")->click();
        edit("fltAirline")->setText("DLH");
        edit("FromCity")->setText("ORD");
        QCOMPARE(control<QLabel>("fltairlineLong")->text(), QString("Lufthansa"));
        QCOMPARE(control<QLabel>("fromCityLong")->text(), QString("Chicago"));
    }

    // Do Find matches a code field in any letter case, typed or stored.
    void findMatchesCodesInAnyCase_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("found");
        // clang-format off
        QTest::newRow("airline") << "fltAirline" << "lh" << QStringList{"430", "431"};
        QTest::newRow("airline excluded") << "fltAirline" << "<>lh" << QStringList{"117", "7", "902", "903"};
        QTest::newRow("departure") << "FromCity" << "ORD" << QStringList{"431"};
        QTest::newRow("aircraft") << "AircraftType" << "77W" << QStringList{"117", "430", "431"};
        QTest::newRow("class") << "fltClass" << "Y" << QStringList{"430", "431", "7", "902", "903"};
        // clang-format on
    }

    void findMatchesCodesInAnyCase()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QStringList, found);
        openWithSmallCodes();
        control<QPushButton>("findRecs")->click();
        if (field == "fltClass")
            control<QComboBox>("fltClass")->setEditText(typed);
        else
            edit(field.toLatin1().constData())->setText(typed);
        control<QPushButton>("doFind")->click();
        QStringList numbers = listColumn(list, 2);
        numbers.sort();
        QCOMPARE(numbers, found);
    }
};

QTEST_MAIN(TestFlightCodeCase)
#include "tst_flightcodecase.moc"
