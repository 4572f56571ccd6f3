#include "data/import/importconversion.h"

#include "base/database.h"
#include "base/valstr.h"
#include "data/common/coderule.h"
#include "data/common/flightfcns.h"
#include "data/common/messagequote.h"
#include "data/common/sqldatefunctions.h"
#include "data/flights/milescount.h"

#include <QVarLengthArray>

#include <sqlite3.h>

// The flight log's columns (data/flights/flightcolumns.h) in the order of the column map's rows, spelled
// as the import's error log has always shown the statement.
const QString kImportInsert = QStringLiteral(
    "Insert into flightLog (fltDate,fltAirline,fltNum,fromCity,fromScheduled,fromActual,toCity,toScheduled,toActual,"
    "fltClass,fltSeat,aircraftCode,aircraftRegNum,fltCategory,remarks,ffmiles,fltMiles,toDate) "
    "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");

namespace {

// Texts longer than this are converted each time they come instead of being kept: codes, times
// and numbers are short, and a huge field must not be held twice.
constexpr qsizetype kLongestTextKept = 256;

// A line with nothing but tabs and blanks holds no flight.
bool blankLine(QByteArrayView line)
{
    for (char c : line)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

// A stored coordinate as a number; one stored as text reads like Val.
double coordinate(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? Val(value.toString()) : value.toDouble();
}

// A text of the file as a log line quotes it: between apostrophes, a long one shortened.
QString quoted(const QString &s)
{
    return QLatin1Char('\'') + MessageQuote::quoted(s) + QLatin1Char('\'');
}

// The note for a text read as a code found by a name: what the text was read as, so that the
// user can check the guess.
QString foundByName(const QString &field, const QString &s, const QString &code, const QString &name, const char *how)
{
    return QStringLiteral("  : ") + field + QLatin1Char(' ') + quoted(s) + QStringLiteral(" read as ")
           + MessageQuote::quoted(code) + QStringLiteral(", ") + MessageQuote::quoted(name) + QStringLiteral(" (found by ")
           + QLatin1String(how) + QLatin1Char(')');
}

ImportValue text(QByteArrayView utf8)
{
    return ImportValue{ImportValue::Kind::Text, utf8, 0};
}

ImportValue real(double v)
{
    return ImportValue{ImportValue::Kind::Real, {}, v};
}

} // namespace

ImportLineConverter::ImportLineConverter(Database &db, const ImportColumnMap &map, int currentYear)
    : m_db(db), m_map(map), m_dates(currentYear), m_categories(db.handle())
{
}

template <class Convert>
const ImportLineConverter::Converted &ImportLineConverter::once(Cache &cache, QByteArrayView text, Convert &&convert)
{
    if (cache.last && text == *cache.lastKey)
        return *cache.last;
    auto known = cache.known.constFind(QByteArray::fromRawData(text.data(), text.size()));
    if (known == cache.known.constEnd()) {
        Converted converted = convert(text);
        if (text.size() > kLongestTextKept) {
            cache.scratch = std::move(converted);
            return cache.scratch;
        }
        known = cache.known.insert(QByteArray(text.data(), text.size()), std::move(converted));
    }
    cache.lastKey = &known.key();
    cache.last = &known.value();
    return *known;
}

ImportLineConverter::Result ImportLineConverter::convert(QByteArrayView line, ImportRow &row, QStringList &log)
{
    if (blankLine(line)) {
        log << QStringLiteral("  : Suspected non-flightlog record will not be imported ");
        return Result::Skipped;
    }
    QVarLengthArray<QByteArrayView, 32> fields;
    for (qsizetype start = 0;;) {
        const qsizetype tab = line.indexOf('\t', start);
        fields.append(line.sliced(start, (tab < 0 ? line.size() : tab) - start));
        if (tab < 0)
            break;
        start = tab + 1;
    }
    // A field past the end of the line reads as empty, and so does a target not imported.
    auto field = [&](int target) {
        const int at = m_map.targets[target].field;
        return at >= 0 && at < fields.size() ? fields[at] : QByteArrayView();
    };
    auto checked = [&](int target) { return m_map.targets[target].checked; };
    auto textOf = [&](int target) { return checked(target) ? field(target) : QByteArrayView(); };

    const std::optional<QByteArray> departure = ImportDates::departureDate(m_dates, field(tFltDate), log);
    if (!departure)
        return Result::Skipped;
    m_departure = *departure;

    // Each converted value, its problem logged; targets in their order, so that the log lists a
    // line's problems in that order.
    auto store = [&](int place, const Converted &c) {
        if (!c.problem.isEmpty())
            log << c.problem;
        row[place] = text(c.value);
        return c.position;
    };
    auto storeTime = [&](int target) {
        const QByteArrayView s = textOf(target);
        row[target] = ImportValue();
        if (s.isEmpty())
            return;
        const Converted &c = once(m_times, s, [this](QByteArrayView t) { return time(t); });
        if (!c.problem.isEmpty())
            log << c.problem;
        if (!c.value.isEmpty())
            row[target] = text(c.value);
    };

    row[tFltDate] = text(m_departure);
    store(tFltAirline, once(m_airlines, textOf(tFltAirline), [this](QByteArrayView s) { return airline(lookupText(s)); }));
    row[tFltNum] = text(textOf(tFltNum));
    const int from =
        store(tFromCity, once(m_from, textOf(tFromCity), [this](QByteArrayView s) { return airport(lookupText(s), tFromCity); }));
    storeTime(tFromScheduled);
    storeTime(tFromActual);
    const int to =
        store(tToCity, once(m_to, textOf(tToCity), [this](QByteArrayView s) { return airport(lookupText(s), tToCity); }));
    storeTime(tToScheduled);
    storeTime(tToActual);
    store(tFltClass, once(m_classes, textOf(tFltClass), [this](QByteArrayView s) { return seatClass(lookupText(s)); }));
    row[tFltSeat] = text(textOf(tFltSeat));
    store(tAircraftCode, once(m_aircraft, textOf(tAircraftCode), [this](QByteArrayView s) { return aircraft(lookupText(s)); }));
    row[tAircraftRegNum] = text(textOf(tAircraftRegNum));

    // A category is stored as the file gives it, and added to the categories table when missing.
    const QByteArrayView category = textOf(tFltCategory);
    switch (m_categories.settle(category)) {
    case ImportCategories::Outcome::Failed:
        return Result::DatabaseFailed;
    case ImportCategories::Outcome::Added:
        log << QStringLiteral("  : Note: Category '") + MessageQuote::quoted(category)
                   + QStringLiteral("'. Added to categories table");
        break;
    case ImportCategories::Outcome::Known:
        break;
    }
    row[tFltCategory] = text(category);

    row[tRemarks] = text(textOf(tRemarks));
    const QByteArrayView ff = textOf(tFfMiles);
    row[tFfMiles] = real(MilesCount::read(ff));
    row[tFfMiles + 1] = real(milesBetween(from, to));
    m_arrival = ImportDates::arrivalDate(m_dates, checked(tToDate), field(tToDate), m_departure, log);
    row[tToDate + 1] = text(m_arrival);
    return Result::Row;
}

QString ImportLineConverter::lookupText(QByteArrayView utf8) const
{
    // A text of at least the like-pattern limit in UTF-16 units is looked up nowhere, and its
    // messages quote only its first characters: every rule gives it "not found" by its length
    // alone. So does a prefix of it that is still that long, cut at a character: UTF-8, with
    // a replacement for each bad sequence, never takes more than four bytes per unit.
    const qsizetype units =
        qMax<qsizetype>(sqlite3_limit(m_db.handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1), MessageQuote::kQuotedLength + 1);
    qsizetype cut = 4 * units + 3;
    if (utf8.size() <= cut)
        return QString::fromUtf8(utf8);
    for (int back = 0; back < 3 && (uchar(utf8[cut]) & 0xC0) == 0x80; ++back)
        --cut;
    return QString::fromUtf8(utf8.first(cut));
}

ImportLineConverter::Converted ImportLineConverter::airline(const QString &s) const
{
    if (s.isEmpty() || s.size() == 2 || s.size() == 3)
        return {s.toUtf8(), {}, -1};
    const QString code = QStringLiteral("??");
    return {code.toUtf8(),
            QStringLiteral("  :Neither probable IATA nor ICAO airline code not found for ") + quoted(s)
                + QStringLiteral(". Assigned as ") + quoted(code),
            -1};
}

ImportLineConverter::Converted ImportLineConverter::airport(const QString &s, int target)
{
    if (s.isEmpty() || s.size() == 3)
        return {s.toUtf8(), {}, positionOf(s)};
    const QString code =
        lookupOnce(m_byCity, QStringLiteral("select airportCode from airports where cityName like ? limit 2"), s, true).code;
    if (!code.isEmpty())
        return {code.toUtf8(), {}, positionOf(code)};
    const QString field = target == tFromCity ? QStringLiteral("fromCity") : QStringLiteral("ToCity");
    // A text that names no single city but begins one airport's name is read as that airport: a
    // guess, which the log names so that the user can check it.
    const Found byName =
        lookupOnce(m_byAirportName,
                   QStringLiteral("select airportCode, airportName from airports where airportName like ? limit 2"), s, true);
    if (!byName.code.isEmpty())
        return {byName.code.toUtf8(), foundByName(field, s, byName.code, byName.name, "airport name"), positionOf(byName.code)};
    const QString unknown = QStringLiteral("???");
    const QString what = target == tFromCity ? QStringLiteral("  : fromCity airport code not found for ")
                                             : QStringLiteral("  : ToCity field IATA airport code not found for ");
    return {unknown.toUtf8(), what + quoted(s) + QStringLiteral(". Assigned as ") + quoted(unknown), positionOf(unknown)};
}

ImportLineConverter::Converted ImportLineConverter::time(QByteArrayView s) const
{
    // Read in place: a long text is no time, and only the part that its message quotes is decoded.
    const SQLDateFunctions::TimeReading reading = SQLDateFunctions::readTime(s);
    switch (reading.kind) {
    case SQLDateFunctions::TimeReading::Kind::Unreadable:
        return {{},
                QStringLiteral("  : Invalid time format. Could not convert '") + MessageQuote::quoted(s)
                    + QStringLiteral("'. Time assigned as NULL"),
                -1};
    case SQLDateFunctions::TimeReading::Kind::NoTime:
        // No time stores NULL.
        return {};
    case SQLDateFunctions::TimeReading::Kind::Time:
        break;
    }
    return {reading.sqlTime(false).toUtf8(), {}, -1};
}

ImportLineConverter::Converted ImportLineConverter::seatClass(const QString &s)
{
    if (s.isEmpty() || s.size() == 1)
        return {s.toUtf8(), {}, -1};
    // A longer text is a class's name, read as that class's code: the log names the class found.
    const Found byName =
        lookupOnce(m_byClassName, QStringLiteral("select class, className from classes where className like ? limit 2"), s, true);
    if (!byName.code.isEmpty())
        return {byName.code.toUtf8(), foundByName(QStringLiteral("Class"), s, byName.code, byName.name, "class name"), -1};
    const QString code = QStringLiteral("?");
    return {code.toUtf8(),
            QStringLiteral("  : Class code not found for ") + quoted(s) + QStringLiteral(". Assigned as ") + quoted(code), -1};
}

ImportLineConverter::Converted ImportLineConverter::aircraft(const QString &s)
{
    if (s.isEmpty() || s.size() == 3)
        return {s.toUtf8(), {}, -1};
    const bool icao = s.size() == 4;
    // A text of another length is an aircraft type, read as that aircraft's code: the log names
    // the aircraft found. An ICAO code is a code, found as it is.
    const Found found =
        icao ? lookupOnce(m_byIcao,
                          QStringLiteral("select iataAircraftCode from aircraft where ")
                              + CodeRule::equal(QStringLiteral("icaoAircraftCode")) + QStringLiteral(" limit 2"),
                          s, false)
             : lookupOnce(m_byType,
                          QStringLiteral("select iataAircraftCode, aircraftType from aircraft where aircraftType like ? limit 2"),
                          s, true);
    if (!found.code.isEmpty())
        return {found.code.toUtf8(),
                icao ? QString() : foundByName(QStringLiteral("Aircraft"), s, found.code, found.name, "aircraft type"), -1};
    const QString code = s.left(1) + QStringLiteral("??");
    return {code.toUtf8(),
            QStringLiteral("  : IATA airline code not found for ") + quoted(s)
                + (icao ? QStringLiteral(" from ICAO code. Assigned as ") : QStringLiteral(" from aircraft type. Assigned as "))
                + quoted(code),
            -1};
}

ImportLineConverter::Found ImportLineConverter::lookupOnce(QHash<QString, Found> &cache, const QString &sql, const QString &text,
                                                           bool prefix)
{
    // A look-up that cannot run finds nothing. A prefix longer than SQLite takes in a like
    // pattern cannot run: it is not sent (nor kept), which spares copies of a huge field.
    if (prefix && text.size() >= sqlite3_limit(m_db.handle(), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1))
        return {};
    const auto known = cache.constFind(text);
    if (known != cache.constEnd())
        return *known;
    Found found;
    if (const auto rs = m_db.select(sql, {prefix ? text + QLatin1Char('%') : text}); rs && rs->recordCount() == 1) {
        found.code = rs->value(0, 0).toString();
        if (rs->fieldCount() > 1)
            found.name = rs->value(0, 1).toString();
    }
    cache.insert(text, found);
    return found;
}

void ImportLineConverter::loadPositions()
{
    m_positionsLoaded = true;
    Query rows = m_db.query(QStringLiteral("select airportCode, latitude, longitude from airports"));
    while (rows.next()) {
        // The first row of a code is the one a look-up by that code finds; codes match by the code rule.
        const QString code = CodeRule::key(QString::fromUtf8(rows.utf8(0)));
        if (m_positionIndex.contains(code))
            continue;
        const Position p{coordinate(rows.value(1)), coordinate(rows.value(2))};
        // An airport at 0/0 has no known position.
        if (p.lat == 0 && p.lon == 0) {
            m_positionIndex.insert(code, -1);
            continue;
        }
        m_positionIndex.insert(code, int(m_positions.size()));
        m_positions.push_back(p);
    }
}

int ImportLineConverter::positionOf(const QString &code)
{
    if (code.size() != 3)
        return -1;
    if (!m_positionsLoaded)
        loadPositions();
    return m_positionIndex.value(CodeRule::key(code), -1);
}

double ImportLineConverter::milesBetween(int from, int to)
{
    if (from < 0 || to < 0)
        return 0;
    const quint64 leg = quint64(quint32(from)) << 32 | quint32(to);
    const auto known = m_legMiles.constFind(leg);
    if (known != m_legMiles.constEnd())
        return *known;
    const Position &a = m_positions[size_t(from)];
    const Position &b = m_positions[size_t(to)];
    return *m_legMiles.insert(leg,
                              double(MilesCount::flown(FlightFcns::distance(QStringLiteral("mi"), a.lat, a.lon, b.lat, b.lon))));
}

double ImportLineConverter::miles(const QString &from, const QString &to)
{
    return milesBetween(positionOf(from), positionOf(to));
}
