// One rule for codes: a log whose codes are stored in capitals, in small letters or mixed (in the
// flights, in the code tables, or both) gives the same report rows and totals, the same statistical
// reports, the same distances, the same look-ups, the same map and the same Find results.

#include "base/database.h"
#include "data/common/coderule.h"
#include "data/common/flightfcns.h"
#include "data/common/schema.h"
#include "data/flights/flightlisting.h"
#include "data/flights/flightlookups.h"
#include "data/flights/flightstatements.h"
#include "data/import/importconversion.h"
#include "data/map/mapscene.h"
#include "data/reports/reportrun.h"
#include "data/reports/statreports.h"
#include "data/setup/logschema.h"

#include <QLocale>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// One airports row to insert: the code, the city it names, and the latitude and longitude in
// degrees that the distances are measured from.
struct Airport
{
    const char *code, *city;
    double lat, lon;
};

// "OR1" holds a digit, so no case change alters that character. The LHR and JFK positions are
// checked again against a computed distance in sameResultsInEveryCase.
const Airport kAirports[] = {{"LHR", "London", 51.4775, -0.461389},
                             {"JFK", "New York", 40.639751, -73.778925},
                             {"MAD", "Madrid", 40.4722, -3.5608},
                             {"FRA", "Frankfurt", 50.033333, 8.570556},
                             {"OR1", "Digit City", 41.978611, -87.904722}};

// Codes the flights use: every one in the tables, and some that match nothing.
const QStringList kAirlineCodes = {"BA", "IB", "LH", "BAW", "IBE", "DLH", "Q9", "ZZ"};
// "XYZ" has no airports row, so its look-ups and distances must come out missing alike in every
// case.
const QStringList kAirportCodes = {"LHR", "JFK", "MAD", "FRA", "OR1", "XYZ"};
// "P" has no classes row.
const QStringList kClassCodes = {"Y", "J", "F", "P"};
// "XXX" has no aircraft row.
const QStringList kAircraftCodes = {"320", "77W", "74F", "XXX"};
// "Gone" is never inserted into categories.
const QStringList kCategories = {"Business", "Personal", "Gone"};

enum class Case { Capitals, Small, Mixed };

// A code in the case asked; mixed flips each letter at random.
QString inCase(const QString &code, Case c, QRandomGenerator &random)
{
    // Capitals and Small map the whole code at once. Mixed falls through to the loop below.
    switch (c) {
    case Case::Capitals:
        return code.toUpper();
    case Case::Small:
        return code.toLower();
    case Case::Mixed:
        break;
    }
    // Each character draws its own coin from the caller's generator, so a given seed always gives
    // the same mixture. Digits are unchanged either way.
    QString out = code;
    for (QChar &ch : out)
        ch = random.bounded(2) ? ch.toLower() : ch.toUpper();
    return out;
}

struct Flight
{
    QString date, airline, num, from, to, cls, aircraft, category;
    double miles, ffMiles;
};

// The flights of one seed, codes in capitals. Categories are names, not codes: every log holds
// them as named.
QList<Flight> generatedFlights(quint32 seed)
{
    // Seeded so that both logs of one test row hold the very same flights.
    QRandomGenerator random(seed);
    auto pick = [&](const QStringList &list) { return list.at(random.bounded(int(list.size()))); };
    QList<Flight> flights;
    for (int i = 0; i < 80; ++i) {
        Flight f;
        // Dates fall in the 600 days starting on the first of January 2023.
        f.date = QDate(2023, 1, 1).addDays(random.bounded(600)).toString(Qt::ISODate);
        f.airline = pick(kAirlineCodes);
        f.num = pick({"1", "117", "6", ""});
        f.from = pick(kAirportCodes);
        // Draws again until the destination differs from the origin, so no flight goes from an
        // airport to itself.
        do
            f.to = pick(kAirportCodes);
        while (f.to == f.from);
        f.cls = pick(kClassCodes);
        f.aircraft = pick(kAircraftCodes);
        f.category = pick(kCategories);
        // The miles come from the list positions of the two codes, so each ordered pair gets its
        // own number. For example, MAD (index 2) to JFK (index 1) gives 100*2+1+1 = 202.
        f.miles = 100 * kAirportCodes.indexOf(f.from) + kAirportCodes.indexOf(f.to) + 1;
        f.ffMiles = random.bounded(5000);
        flights << f;
    }
    return flights;
}

// A log of the flights with their codes in flightCase and the code tables' codes in tableCase.
bool writeLog(const QString &path, const QList<Flight> &flights, Case flightCase, Case tableCase, quint32 seed)
{
    // A generator separate from the flights' one, still derived from the seed, so the mixed case
    // of each written code repeats for that seed.
    QRandomGenerator random(seed ^ 0x5eed);
    Database db;
    db.setDatabaseFile(path);
    // Each later step runs only while every step before it succeeded, so the message printed on
    // failure belongs to the first step that failed.
    bool ok = db.createDatabaseFile();
    for (const QString &sql :
         {Schema::flightlog, Schema::classes, Schema::categories, Schema::airports, Schema::airlines, Schema::aircraft})
        ok = ok && db.execute(sql);
    // joinsUseTheCodeIndexes depends on these indexes being in place.
    ok = ok && createLookupIndexes(db);
    // Only the codes take tableCase; names, cities and positions are written as given.
    auto t = [&](const QString &code) { return inCase(code, tableCase, random); };
    for (const Airport &a : kAirports)
        ok = ok
             && db.execute("insert into airports values (?,?,?,?,?,0)",
                           {t(a.code), QString(a.city) + " Airport", QString(a.city), a.lat, a.lon});
    const QList<QStringList> airlines = {
        {"British Airways", "BA", "BAW"}, {"Iberia", "IB", "IBE"}, {"Lufthansa", "LH", "DLH"}, {"Nine Air", "Q9", "QQ9"}};
    for (const QStringList &a : airlines)
        ok = ok && db.execute("insert into airlines (airlineName, iataCode, icaoCode) values (?,?,?)", {a[0], t(a[1]), t(a[2])});
    const QList<QStringList> aircraft = {
        {"320", "A320", "Airbus A320"}, {"77W", "B77W", "Boeing 777-300ER"}, {"74F", "B74F", "Boeing 747 Freighter"}};
    for (const QStringList &a : aircraft)
        ok = ok && db.execute("insert into aircraft values (?,?,?,'')", {t(a[0]), t(a[1]), a[2]});
    const QList<QStringList> classes = {{"Y", "Economy"}, {"J", "Business"}, {"F", "First"}};
    for (const QStringList &c : classes)
        ok = ok && db.execute("insert into classes values (?,?,'')", {t(c[0]), c[1]});
    // Categories are stored by name and never change case.
    for (const char *category : {"Business", "Personal"})
        ok = ok && db.execute("insert into categories (category) values (?)", {QString::fromLatin1(category)});
    // The flights' codes take flightCase, while the flight number, category and miles keep their
    // text.
    auto c = [&](const QString &code) { return inCase(code, flightCase, random); };
    for (const Flight &f : flights)
        ok = ok
             && db.execute(
                 "insert into flightlog (fltDate, fltAirline, fltNum, fromCity, toCity, fltClass, aircraftCode, "
                 "fltCategory, fltMiles, ffMiles) values (?,?,?,?,?,?,?,?,?,?)",
                 {f.date, c(f.airline), f.num, c(f.from), c(f.to), c(f.cls), c(f.aircraft), f.category, f.miles, f.ffMiles});
    if (!ok)
        qWarning("%s", qPrintable(db.errorMessage()));
    // Commits only when every statement succeeded.
    return ok && db.commit();
}

// Rows as text, every cell by its key under the code rule (names and numbers stay as they are);
// rows are a ListRows, or a report's rows with their names in full.
template <class Rows>
QStringList folded(const Rows &rows, qsizetype count)
{
    // The row count is passed in because ListRows and ReportRows give their sizes differently
    // (statRows.size() against rows->rows.size()).
    QStringList out;
    for (qsizetype r = 0; r < count; ++r)
        out << CodeRule::key(rows.cells(r).join(u'|'));
    return out;
}

ReportPage page(const QStringList &headings, bool countIt, const QString &sortBy1, const QString &sortBy2)
{
    ReportPage p;
    p.headings = headings;
    p.dictionary = ReportCaptions::dictionary();
    p.countIt = countIt;
    p.sortBy1 = sortBy1;
    p.sortBy2 = sortBy2;
    p.sortDir1 = QStringLiteral("Ascending");
    p.sortDir2 = QStringLiteral("Descending");
    return p;
}

// The user-selectable reports compared: every name column, a count grouped by codes, and the
// sorts by codes; the code filters typed in the case given.
QList<ReportPage> reportPages(Case typed, QRandomGenerator &random)
{
    // The filters mimic typing, with and without a blank after each comma, in the case under test.
    auto filter = [&](const QString &codes) { return inCase(codes, typed, random); };
    const QStringList names = {"Flight Date",         "Airline",
                               "Flight Number",       "Airline Name",
                               "Departure City Name", "Arrival City Name",
                               "Aircraft Type Name",  "Class Name (Fare Basis)",
                               "Flight Miles",        "Frequent Flyer Miles"};
    QList<ReportPage> pages;
    // The first three pages list every name column, so any join that misses a code shows up as a
    // blank name. The second page filters by airline and class, the third by cities and aircraft.
    pages << page(names, false, "Flight Date", "---------");
    ReportPage filtered = page(names, false, "Flight Date", "---------");
    filtered.airlines = filter("ba, ib");
    filtered.classes = filter("j,y");
    pages << filtered;
    ReportPage cities = page(names, false, "Flight Date", "---------");
    cities.fromCities = filter("lhr,mad");
    cities.toCities = filter("jfk, or1, fra");
    cities.aircraft = filter("77w,320");
    pages << cities;
    // These two pages count rows grouped by code columns; a " " heading fills each column left
    // unused.
    pages << page({"Airline", "Class", "Category", " ", " "}, true, "Flight Date", "---------");
    pages << page({"Departure City", "Destination City", "Aircraft Type", "Airline Name", " "}, true, "Flight Date", "---------");
    // The last three pages sort on code columns.
    pages << page({"Airline", "Class", "Flight Date", "Flight Number", "Flight Miles"}, false, "Airline", "Class");
    pages << page({"Departure City", "Destination City", "Aircraft Type", "Flight Date", "Flight Number"}, false, "Aircraft Type",
                  "From City");
    pages << page({"Destination City", "Flight Date", "Flight Number", "Flight Miles"}, false, "To City", "Flight Date");
    return pages;
}

// A scene as text: each mark and route with its points, then the distances.
QString sceneText(const MapScene::Scene &scene)
{
    QStringList out;
    for (const MapScene::Item &item : scene.items) {
        if (const auto *mark = std::get_if<MapScene::Mark>(&item)) {
            out << QStringLiteral("mark %1 %2,%3 %4")
                       .arg(mark->color.name())
                       .arg(mark->at.x())
                       .arg(mark->at.y())
                       .arg(mark->label);
        } else {
            // Any item that is not a Mark is taken to be a Route.
            const auto &route = std::get<MapScene::Route>(item);
            QStringList points;
            for (const MapScene::Run &run : route.runs)
                for (const QPoint &p : run.line)
                    points << QStringLiteral("%1,%2").arg(p.x()).arg(p.y());
            out << QStringLiteral("route %1 %2").arg(route.color.name(), points.join(u' '));
        }
    }
    // "-" stands for a distance the scene does not have.
    out << scene.distMiS << scene.distkmS << scene.distMi.value_or("-") << scene.distkm.value_or("-");
    return out.join(u'\n');
}

// Everything compared for one log, its typed codes (filters, finds, look-ups) in the case given.
struct Outcome
{
    QList<QStringList> statReports;
    QList<QStringList> reports;
    QStringList distances;
    QStringList lookups;
    QStringList scenes;
    QStringList finds;
};

QStringList foundRowids(Database &db, const FlightStatements::FlightForm &form, const QString &category)
{
    // The flights are found newest first with a null date, then sorted by rowid so that ties in
    // date cannot reorder the comparison.
    const FlightStatements::Statement find =
        FlightListing::statement(FlightListing::foundFlights(form, category, FlightListing::newestFirst(), QDate()));
    QList<qint64> found;
    Query q = db.query(find.sql, find.values);
    while (q.next())
        found << q.integer(q.columnIndex("rowid"));
    std::sort(found.begin(), found.end());
    QStringList rowids;
    for (const qint64 rowid : found)
        rowids << QString::number(rowid);
    return rowids;
}

Outcome outcomeOf(const QString &path, const QList<Flight> &flights, Case typed, quint32 seed)
{
    // Derived from the seed differently from writeLog's generator, so the typed case is drawn
    // apart from the stored case.
    QRandomGenerator random(seed ^ 0x7e57);
    auto c = [&](const QString &code) { return inCase(code, typed, random); };
    Outcome o;
    Database db;
    db.setDatabaseFile(path);
    // A failed connection leaves the outcome empty; the checks on the reference log then fail.
    if (!db.connect())
        return o;
    for (const StatReport &report : StatReports::all()) {
        const ListRows statRows = runStatReport(db, report);
        o.statReports << folded(statRows, statRows.size());
    }
    for (const ReportPage &p : reportPages(typed, random)) {
        const std::optional<ReportRows> rows = runReport(db, buildReportStatement(p));
        // A report that fails to run is recorded as "failed", so the reports still line up by
        // index.
        o.reports << (rows ? folded(*rows, rows->rows.size()) : QStringList("failed"));
    }
    // The flight window's distances and the import's.
    FlightFcns::AirportPositions positions(db);
    ImportLineConverter import(db, ImportColumnMap{}, 2024);
    for (const Flight &f : flights) {
        // Each flight is measured three ways: from the database, from the positions read once, and
        // by the import converter. Seventeen significant digits keep every bit of each double in
        // the comparison.
        o.distances << QString::number(FlightFcns::CalcAirMiles(db, c(f.from), c(f.to)), 'g', 17)
                    << QString::number(FlightFcns::CalcAirMiles(positions, c(f.from), c(f.to)), 'g', 17)
                    << QString::number(import.miles(c(f.from), c(f.to)), 'g', 17);
    }
    for (const QString &code : kAirlineCodes)
        o.lookups << FlightLookups::airlineName(db, c(code));
    for (const QString &code : kAirportCodes) {
        const FlightLookups::AirportNames names = FlightLookups::airportNames(db, c(code));
        // The airport look-up gives "city/airport", and the map's city name gives "none" when
        // nothing matches.
        o.lookups << names.city + "/" + names.airport << MapScene::cityName(db, c(code)).value_or("none");
    }
    for (const QString &code : kAircraftCodes)
        o.lookups << FlightLookups::aircraftType(db, c(code)).value_or("none");
    for (const QString &code : kClassCodes)
        o.lookups << FlightLookups::className(db, c(code)).value_or("none");
    o.lookups << FlightLookups::categoryNames(db).join(u',');
    // The multi-route uses the flights at i+1 and i+2, so the 80 generated flights leave room for
    // all six scenes.
    for (int i = 0; i < 6; ++i) {
        const Flight &f = flights.at(i);
        MapScene::State state;
        state.fromCity = c(f.from);
        state.toCity = c(f.to);
        state.fromCityExists = state.toCityExists = true;
        state.plotTheRoute = true;
        // The route list mixes separators with and without blanks, and it passes through the typed
        // case as a whole.
        state.multiRoute = c(flights.at(i + 1).from + "," + f.from + ", " + f.to + "," + flights.at(i + 2).to);
        o.scenes << sceneText(MapScene::build(state, db, QSize(800, 400)));
    }
    // Three finds for each of the first ten flights: by origin, by airline list and destination,
    // and by class and aircraft within the flight's category.
    for (const Flight &f : flights.mid(0, 10)) {
        FlightStatements::FlightForm form;
        form.fromCity = c(f.from);
        o.finds << foundRowids(db, form, "All").join(u',');
        form.fromCity.clear();
        form.fltAirline = c(f.airline + ", ib");
        form.toCity = c(f.to);
        o.finds << foundRowids(db, form, "All").join(u',');
        form = {};
        form.fltAirline = c("<>" + f.airline);
        form.fltClass = c(f.cls);
        form.aircraftCode = c(f.aircraft);
        // The category "Gone" has no categories row, so this find is also filtered on a missing
        // name.
        o.finds << foundRowids(db, form, f.category).join(u',');
    }
    return o;
}

} // namespace

class TestCodeCaseProperty : public QObject
{
    Q_OBJECT

private slots:
    // A fixed locale keeps numbers and dates formatted the same way for both logs.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void sameResultsInEveryCase_data()
    {
        QTest::addColumn<quint32>("seed");
        QTest::addColumn<int>("flightCase");
        QTest::addColumn<int>("tableCase");
        QTest::addColumn<int>("typedCase");
        // Three seeds times four case mixes give twelve rows. The reference log always has
        // capitals in the flights, the tables and the typed codes.
        for (const quint32 seed : {1u, 2u, 3u}) {
            const QByteArray s = QByteArray::number(seed);
            // clang-format off
            QTest::newRow("flights small, seed " + s) << seed << int(Case::Small) << int(Case::Capitals) << int(Case::Capitals);
            QTest::newRow("flights mixed, typed small, seed " + s) << seed << int(Case::Mixed) << int(Case::Capitals) << int(Case::Small);
            QTest::newRow("tables small, typed mixed, seed " + s) << seed << int(Case::Capitals) << int(Case::Small) << int(Case::Mixed);
            QTest::newRow("all mixed, seed " + s) << seed << int(Case::Mixed) << int(Case::Mixed) << int(Case::Mixed);
            // clang-format on
        }
    }

    void sameResultsInEveryCase()
    {
        QFETCH(quint32, seed);
        QFETCH(int, flightCase);
        QFETCH(int, tableCase);
        QFETCH(int, typedCase);
        QTemporaryDir dir;
        const QList<Flight> flights = generatedFlights(seed);
        const QString capitals = dir.filePath("capitals.rbd");
        const QString variant = dir.filePath("variant.rbd");
        // Both logs come from the same flights and seed, so they differ only in case.
        QVERIFY(writeLog(capitals, flights, Case::Capitals, Case::Capitals, seed));
        QVERIFY(writeLog(variant, flights, Case(flightCase), Case(tableCase), seed));
        const Outcome expected = outcomeOf(capitals, flights, Case::Capitals, seed);
        const Outcome got = outcomeOf(variant, flights, Case(typedCase), seed);

        // The reference log finds what the cases are about: names joined, distances measured.
        QVERIFY(!expected.statReports.value(5).isEmpty());
        QVERIFY(!expected.reports.contains(QStringList("failed")));
        QVERIFY(expected.reports.value(1).join(' ').contains("BRITISH AIRWAYS"));
        QVERIFY(expected.distances.contains(
            QString::number(FlightFcns::airMiles(51.4775, -0.461389, 40.639751, -73.778925), 'g', 17)));
        // value(i) yields an empty list when the variant has fewer results, so a short list fails
        // the comparison rather than reading past its end.
        for (qsizetype i = 0; i < expected.statReports.size(); ++i)
            QCOMPARE(got.statReports.value(i), expected.statReports[i]);
        for (qsizetype i = 0; i < expected.reports.size(); ++i)
            QCOMPARE(got.reports.value(i), expected.reports[i]);
        QCOMPARE(got.distances, expected.distances);
        QCOMPARE(got.lookups, expected.lookups);
        QCOMPARE(got.scenes, expected.scenes);
        QCOMPARE(got.finds, expected.finds);
    }

    // Every join of a code table finds its rows through a code index, in the rule's collation: no
    // statement scans a code table once per flight.
    void joinsUseTheCodeIndexes()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("log.rbd");
        QVERIFY(writeLog(path, generatedFlights(1), Case::Capitals, Case::Capitals, 1));
        Database db;
        db.setDatabaseFile(path);
        QVERIFY(db.connect());
        QStringList statements;
        for (const StatReport &report : StatReports::all())
            statements << report.statement;
        QRandomGenerator random(1);
        for (const ReportPage &p : reportPages(Case::Capitals, random))
            statements << buildReportStatement(p).statement();
        for (const QString &sql : statements) {
            QStringList plan;
            // The fourth column of SQLite's query plan is the text of each step.
            Query q = db.query("explain query plan " + sql);
            while (q.next())
                plan << q.value(3).toString();
            QVERIFY2(!plan.isEmpty(), qPrintable(sql));
            for (const QString &step : plan)
                QVERIFY2(step.startsWith("SCAN flightLog", Qt::CaseInsensitive) || !step.startsWith("SCAN ")
                             || step.contains("COVERING INDEX"),
                         qPrintable(sql + "\n" + plan.join('\n')));
            // A statement naming airlines must reach it through an index whose name contains
            // "_nocase".
            if (sql.contains(" airlines"))
                QVERIFY2(plan.join(' ').contains("_nocase"), qPrintable(sql + "\n" + plan.join('\n')));
        }
    }
};

QTEST_MAIN(TestCodeCaseProperty)
#include "tst_codecaseproperty.moc"
