#include "data/flights/flightcolumns.h"
#include "data/import/importconversion.h"

#include <QRegularExpression>
#include <QTest>

class TestFlightColumns : public QObject
{
    Q_OBJECT

private slots:
    // The create statement is the text every log file holds in its schema since the first version.
    void createStatementIsTheStoredText()
    {
        QCOMPARE(FlightColumns::createStatement(),
                 QString("create table flightlog (fltDate date, fltAirline VarChar, fltNum VarChar, fromCity VarChar, "
                         "fromScheduled time, fromActual time, toCity VarChar, toScheduled time, toActual time, toDate date, "
                         "remarks VarChar, fltMiles integer, ffMiles integer, fltClass VarChar, fltSeat VarChar, "
                         "aircraftCode VarChar, aircraftRegNum VarChar, fltCategory VarChar)"));
    }

    // The import's insert keeps the spelling its error log shows; it still names each column once.
    void importInsertNamesEveryColumnOnce()
    {
        const QRegularExpressionMatch match = QRegularExpression(R"(\(([^)]*)\) values)").match(kImportInsert);
        QVERIFY(match.hasMatch());
        QStringList named = match.captured(1).toLower().split(',');
        named.sort();
        QStringList columns = FlightColumns::names(FlightColumns::kRecordOrder).join(',').toLower().split(',');
        columns.sort();
        QCOMPARE(named, columns);
    }
};

QTEST_GUILESS_MAIN(TestFlightColumns)
#include "tst_flightcolumns.moc"
