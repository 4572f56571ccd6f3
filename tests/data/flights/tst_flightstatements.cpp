// The statements of Save, Delete and Do Find, built from the form's texts without the window.

#include "data/common/schema.h"
#include "data/flights/flightlisting.h"
#include "data/flights/flightstatements.h"
#include "flightforms.h"

#include <QLocale>
#include <QTest>

#include <sqlite3.h>

using namespace FlightStatements;

namespace {

// The fixed day passed as today to every check and statement below, so that date texts resolve the
// same on any run; with it, the two-digit year in "1/2/50" reads as 1950-01-02 rather than a year
// ahead.
const QDate kToday(2026, 12, 14);

// The statement as the database would show it, its values written in as literals.
QString expanded(const Statement &statement)
{
    // A fresh in-memory database is opened for each call, so statements are compiled without
    // touching any flight log.
    sqlite3 *db = nullptr;
    sqlite3_open(":memory:", &db);
    // The flightlog table must exist for prepare to succeed, because SQLite resolves every column
    // a statement names when it compiles it.
    sqlite3_exec(db, Schema::flightlog.toUtf8().constData(), nullptr, nullptr, nullptr);
    sqlite3_stmt *stmt = nullptr;
    QString text = QStringLiteral("does not compile");
    // If the text does not compile, the function returns "does not compile" in place of SQL, which
    // makes a test's comparison fail visibly.
    if (sqlite3_prepare_v2(db, statement.sql.toUtf8().constData(), -1, &stmt, nullptr) == SQLITE_OK) {
        // Parameters are bound by each QVariant's type: null as NULL, Double as real, Int or
        // LongLong as integer, and anything else as text. SQLite numbers parameters from 1, hence
        // i + 1.
        for (int i = 0; i < statement.values.size(); ++i) {
            const QVariant &value = statement.values[i];
            if (value.isNull())
                sqlite3_bind_null(stmt, i + 1);
            else if (value.typeId() == QMetaType::Double)
                sqlite3_bind_double(stmt, i + 1, value.toDouble());
            else if (value.typeId() == QMetaType::LongLong || value.typeId() == QMetaType::Int)
                sqlite3_bind_int64(stmt, i + 1, value.toLongLong());
            else
                sqlite3_bind_text(stmt, i + 1, value.toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
        // sqlite3_expanded_sql writes each bound value into the SQL as a literal, for example text
        // as 'BA' and null as NULL. Its buffer belongs to the caller and is released with
        // sqlite3_free.
        char *sql = sqlite3_expanded_sql(stmt);
        text = QString::fromUtf8(sql);
        sqlite3_free(sql);
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    return text;
}

} // namespace

class TestFlightStatements : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the default locale for every test slot, so texts such as "12,345", "Dec 13, 2025" and
    // "12/14/25" read the same whatever the machine's locale is.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // The checks in their order, with their texts and the field that gets the focus.
    void checks_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        // One message covers all three missing fields, so each of those rows expects the same
        // text.
        const QString cities = "Error\n\nYou must have at a flight date, departure and arrival cities entered to save a record.";
        const QString airline = "Error\n\nYou must use a valid two character IATA or ICAO Airline code to save a record.";
        // clang-format off
        QTest::newRow("no date") << "fltDate" << "" << cities << "fltDate";
        // A missing departure or arrival airport still puts the focus on fltDate, the first field
        // of that shared check.
        QTest::newRow("no departure airport") << "fromCity" << "" << cities << "fltDate";
        QTest::newRow("no arrival airport") << "toCity" << "" << cities << "fltDate";
        // A single blank counts as filled, so the check passes and neither a message nor a focus
        // is expected.
        QTest::newRow("blank airport passes") << "toCity" << " " << "" << "";
        QTest::newRow("airline of one") << "fltAirline" << "B" << airline << "fltAirline";
        QTest::newRow("airline of four") << "fltAirline" << "BAWX" << airline << "fltAirline";
        QTest::newRow("no airline") << "fltAirline" << "" << airline << "fltAirline";
        // Two blanks are two characters, so they pass the airline length check. "B" (one
        // character) and "BAWX" (four) fail it.
        QTest::newRow("two blanks pass") << "fltAirline" << "  " << "" << "";
        QTest::newRow("three characters pass") << "fltAirline" << "BAW" << "" << "";
        QTest::newRow("date is no date") << "fltDate" << "soon" << "Error\n\nDate is not a valid date." << "fltDate";
        // An unreadable arrival date gets its own message, and the focus goes to toDate rather
        // than fltDate.
        QTest::newRow("arrival is no date") << "toDate" << "13/45/2025" << "Error\n\nArrival Date is not a valid date."
                                            << "toDate";
        // An empty arrival date passes; valueForms shows that it then takes the departure date.
        QTest::newRow("no arrival passes") << "toDate" << "" << "" << "";
        // clang-format on
    }

    void checks()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        FlightForm form = ordinaryFlight();
        // Chooses the form member that the row overwrites. Any other field name falls through to
        // fltAirline.
        QString *target = field == "fltDate"    ? &form.fltDate
                          : field == "fromCity" ? &form.fromCity
                          : field == "toCity"   ? &form.toCity
                          : field == "toDate"   ? &form.toDate
                                                : &form.fltAirline;
        *target = value;
        // No refusal means the form passes; message and focus are then compared as empty strings.
        const std::optional<Refusal> refusal = checkSave(form, kToday);
        QCOMPARE(refusal ? refusal->message : QString(), message);
        QCOMPARE(refusal ? FlightColumns::name(refusal->field) : QString(), focus);
    }

    void insertBindsEveryValue()
    {
        const Statement insert = insertStatement(ordinaryFlight(), kToday);
        // The expanded insert shows each conversion: "Dec 13, 2025" becomes '2025-12-13', "NULL"
        // and "null" become NULL, 3440.5 becomes 3441, "12,345" becomes 12345, and "12/14/25"
        // becomes '2025-12-14'.
        QCOMPARE(expanded(insert),
                 QString("insert into flightlog (fltDate,fltAirline,fltNum,fromCity,fromScheduled,fromActual,toCity,"
                         "toScheduled,toActual,remarks,fltMiles,fltClass,fltSeat,aircraftCode,aircraftRegNum,fltCategory,"
                         "ffMiles,toDate) values('2025-12-13','BA','117','LHR','08:25:00',NULL,'JFK',NULL,'11:05:00',"
                         "'Window seat',3441,'J','11A','77W','G-STBA','Business',12345,'2025-12-14')"));
    }

    // The miles and dates that the form's texts give.
    void valueForms_data()
    {
        QTest::addColumn<QString>("fltMiles");
        QTest::addColumn<QString>("toDate");
        QTest::addColumn<QVariant>("miles");
        QTest::addColumn<QString>("arrival");
        // clang-format off
        QTest::newRow("empty miles store 0") << "" << "12/14/25" << QVariant(0) << "2025-12-14";
        QTest::newRow("miles with commas") << "1,234" << "12/14/25" << QVariant(1234.0) << "2025-12-14";
        // Miles are stored whole, so 3578.04017033747 becomes 3578.
        QTest::newRow("miles stored whole, as shown") << "3578.04017033747" << "12/14/25" << QVariant(3578.0) << "2025-12-14";
        QTest::newRow("empty arrival takes the departure") << "10" << "" << QVariant(10.0) << "2025-12-13";
        QTest::newRow("SQL arrival date") << "10" << "2025-12-15" << QVariant(10.0) << "2025-12-15";
        QTest::newRow("two-digit year far ahead goes back a century") << "10" << "1/2/50" << QVariant(10.0) << "1950-01-02";
        // clang-format on
    }

    void valueForms()
    {
        QFETCH(QString, fltMiles);
        QFETCH(QString, toDate);
        QFETCH(QVariant, miles);
        QFETCH(QString, arrival);
        FlightForm form = ordinaryFlight();
        form.fltMiles = fltMiles;
        form.toDate = toDate;
        const QVariantList values = insertStatement(form, kToday).values;
        // There is one value per column in the insert's order: index 10 is fltMiles and index 17
        // is toDate.
        QCOMPARE(values.size(), 18);
        // Compared as doubles, so the int 0 and a double such as 1234.0 are checked alike.
        QCOMPARE(values[10].toDouble(), miles.toDouble());
        QCOMPARE(values[17].toString(), arrival);
    }

    // A changed flight: one UPDATE per column in order (the loaded record adds the row's
    // condition), with the computed miles; ffMiles as the insert writes it (an empty field is 0).
    void updatesRewriteEveryColumn()
    {
        FlightForm form = ordinaryFlight();
        form.ffMiles = "";
        // The computed miles 3451.25 are passed in and written whole as 3451, not read from the
        // form's "3440.5".
        const QList<Statement> updates = updateStatements(form, 3451.25, kToday);
        QCOMPARE(updates.size(), 18);
        // Each update is bare, with no where clause. Index 5 shows the form's "NULL" time written
        // as NULL.
        QCOMPARE(expanded(updates[0]), QString("update flightlog set fltDate = '2025-12-13'"));
        QCOMPARE(expanded(updates[5]), QString("update flightlog set fromActual = NULL"));
        QCOMPARE(expanded(updates[10]), QString("update flightlog set fltMiles = 3451"));
        QCOMPARE(expanded(updates[16]), QString("update flightlog set ffMiles = 0"));
        QCOMPARE(expanded(updates[17]), QString("update flightlog set toDate = '2025-12-14'"));
    }

    // Do Find: the criteria of the filled fields, in the table's order, joined by " and ".
    void find_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("where");
        // clang-format off
        QTest::newRow("no criterion") << "" << "" << "All" << "";
        QTest::newRow("no category row") << "" << "" << "" << "";
        // The category's apostrophe is doubled inside the literal, 'O''Hare Trips', so the name
        // stays one SQL string.
        QTest::newRow("category") << "" << "" << "O'Hare Trips" << " where fltCategory = 'O''Hare Trips'";
        QTest::newRow("airline list") << "fltAirline" << "UA,LH" << "All" << " where fltAirline collate nocase in ('UA','LH')";
        QTest::newRow("airline list with blanks") << "fltAirline" << "UA, LH" << "All" << " where fltAirline collate nocase in ('UA','LH')";
        // A "<>" on any item, first or inside the list, turns the whole list into not in. Blanks
        // after commas are dropped.
        QTest::newRow("exclusion first") << "fltAirline" << "<>UA,LH" << "All" << " where fltAirline collate nocase not in ('UA','LH')";
        QTest::newRow("exclusion inside") << "fltAirline" << "UA,<>LH" << "All" << " where fltAirline collate nocase not in ('UA','LH')";
        // "<>" alone leaves one empty item, which gives not in ('').
        QTest::newRow("exclusion alone") << "fltAirline" << "<>" << "All" << " where fltAirline collate nocase not in ('')";
        // The apostrophe is doubled, so the whole input stays a single literal compared against
        // fltNum.
        QTest::newRow("apostrophe") << "fltNum" << "x' or 1=1 --" << "All" << " where fltNum = 'x'' or 1=1 --'";
        QTest::newRow("departure date") << "fltDate" << "1/5/09" << "All" << " where fltDate = '2009-01-05'";
        // An arrival date also matches flights whose toDate is null or empty when their departure
        // date equals it.
        QTest::newRow("arrival date") << "toDate" << "2009-01-06" << "All" << " where (toDate = '2009-01-06' or (ifnull(toDate, '') = '' and fltDate = '2009-01-06'))";
        QTest::newRow("time") << "toActual" << "11:05:00" << "All" << " where toActual = '11:05:00'";
        // "NULL" in a time field adds no criterion, and neither do remarks or ffMiles.
        QTest::newRow("no time") << "fromScheduled" << "NULL" << "All" << "";
        QTest::newRow("remarks ignored") << "remarks" << "note" << "All" << "";
        QTest::newRow("miles ignored") << "ffMiles" << "500" << "All" << "";
        // clang-format on
    }

    void find()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, category);
        QFETCH(QString, where);
        FlightForm form;
        // The times start as "NULL" so that an untouched form adds no time criterion and only the
        // row's field filters.
        form.fromScheduled = form.fromActual = form.toScheduled = form.toActual = "NULL";
        QHash<QString, QString *> fields = {{"fltAirline", &form.fltAirline}, {"fltNum", &form.fltNum},
                                            {"fltDate", &form.fltDate},       {"toDate", &form.toDate},
                                            {"toActual", &form.toActual},     {"fromScheduled", &form.fromScheduled},
                                            {"remarks", &form.remarks},       {"ffMiles", &form.ffMiles}};
        // With no field named, the form stays blank. Otherwise the hash gives the member the row's
        // value goes into.
        if (!field.isEmpty())
            *fields.value(field) = value;
        // The dates must pass checkDates before the find is built, as they would before a search.
        QVERIFY(!checkDates(form, kToday));
        // The select always lists the shown columns, then rowID, fltCategory and toDate, and
        // newestFirst orders it by fltDate descending.
        QCOMPARE(
            expanded(FlightListing::statement(FlightListing::foundFlights(form, category, FlightListing::newestFirst(), kToday))),
            "select fltDate,fltAirline,fltNum,fromCity,toCity,fromActual,toActual,aircraftCode,aircraftRegNum,"
            "rowID,fltCategory,toDate from flightlog"
                + where + " order by fltDate desc");
    }

    void findWorkedExample()
    {
        FlightForm form;
        form.fromScheduled = form.fromActual = form.toScheduled = form.toActual = "NULL";
        // Worked example: "<>UA, LH" gives not in ('UA','LH'). Criteria follow the table's column
        // order (fltDate, fltAirline, toDate), and the category comes last.
        form.fltAirline = "<>UA, LH";
        form.fltDate = "Jan 5, 2009";
        form.toDate = "Jan 5, 2009";
        QCOMPARE(
            expanded(
                FlightListing::statement(FlightListing::foundFlights(form, "Business", FlightListing::newestFirst(), kToday))),
            QString("select fltDate,fltAirline,fltNum,fromCity,toCity,fromActual,toActual,aircraftCode,"
                    "aircraftRegNum,rowID,fltCategory,toDate from flightlog where fltDate = '2009-01-05' and "
                    "fltAirline collate nocase not in ('UA','LH') and (toDate = '2009-01-05' or (ifnull(toDate, '') = '' and "
                    "fltDate = '2009-01-05')) and fltCategory = 'Business' "
                    "order by fltDate desc"));
    }

    void findRefusesAnUnreadableDate()
    {
        FlightForm form;
        form.toDate = "later";
        // Even on an otherwise empty form, an unreadable arrival date is refused, with the arrival
        // message and the focus on toDate.
        const std::optional<Refusal> refusal = checkDates(form, kToday);
        QVERIFY(refusal);
        QCOMPARE(refusal->message, QString("Error\n\nArrival Date is not a valid date."));
        QCOMPARE(FlightColumns::name(refusal->field), QString("toDate"));
    }
};

QTEST_MAIN(TestFlightStatements)
#include "tst_flightstatements.moc"
