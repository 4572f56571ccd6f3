/*
 * Converts one tab-separated import line at a time into the 18 values of kImportInsert. convert
 * reads each mapped field and turns names into codes through look-ups in the airports, classes and
 * aircraft tables. It puts times and dates into SQL form and computes miles from the airports'
 * positions, and each substitution adds a log message. One converter serves a whole run: look-up
 * results, converted times, categories and positions are cached on it, so each distinct text is
 * looked up at most once.
 */
#include "utilities/importconversion.h"

#include "helpers/flightfcns.h"
#include "helpers/sqldatefunctions.h"
#include "platform/database.h"
#include "platform/valstr.h"
#include "utilities/importdates.h"

// The placeholder order must match the order in which convert appends its values.
const QString kImportInsert = QStringLiteral(
    "Insert into flightLog (fltDate,fltAirline,fltNum,fromCity,fromScheduled,fromActual,toCity,toScheduled,toActual,"
    "fltClass,fltSeat,aircraftCode,aircraftRegNum,fltCategory,remarks,ffmiles,fltMiles,toDate) "
    "values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");

namespace {

// A line with nothing but tabs and blanks holds no flight.
bool blankLine(const QString &line)
{
    for (QChar c : line)
        if (c != u' ' && c != u'\t')
            return false;
    return true;
}

// A stored coordinate as a number; one stored as text reads like Val.
double coordinate(const QVariant &value)
{
    return value.typeId() == QMetaType::QString ? Val(value.toString()) : value.toDouble();
}

QString quoted(const QString &s)
{
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

} // namespace

ImportLineConverter::ImportLineConverter(Database &db, const ImportColumnMap &map, int currentYear)
    : m_db(db), m_map(map), m_currentYear(currentYear)
{
}

ImportLineConverter::Result ImportLineConverter::convert(const QString &line, QVariantList &values, QStringList &log)
{
    // A line of only blanks and tabs, an empty one included, is skipped before it is split.
    if (blankLine(line)) {
        log << QStringLiteral("  : Suspected non-flightlog record will not be imported ");
        return Result::Skipped;
    }
    const QStringList fields = line.split(u'\t');
    // A field past the end of the line reads as empty.
    auto field = [&](int target) { return fields.value(m_map.targets[target].field); };
    auto checked = [&](int target) { return m_map.targets[target].checked; };
    // An unchecked target yields an empty text; the departure date uses field directly, so it is
    // read even when unchecked.
    auto text = [&](int target) { return checked(target) ? field(target) : QString(); };

    const std::optional<QString> departure = ImportDates::departureDate(m_dates, field(tFltDate), m_currentYear, log);
    if (!departure)
        return Result::Skipped;

    // Targets in their order, so that the log lists a line's problems in that order.
    values.clear();
    values << *departure;
    values << airline(text(tFltAirline), log);
    values << text(tFltNum);
    // The converted code, not the raw text, is kept for the miles computation at the end.
    const QString fromCity = airport(text(tFromCity), tFromCity, log);
    values << fromCity;
    values << time(tFromScheduled, fields, log);
    values << time(tFromActual, fields, log);
    const QString toCity = airport(text(tToCity), tToCity, log);
    values << toCity;
    values << time(tToScheduled, fields, log);
    values << time(tToActual, fields, log);
    values << seatClass(text(tFltClass), log);
    values << text(tFltSeat);
    values << aircraft(text(tAircraftCode), log);
    values << text(tAircraftRegNum);
    const std::optional<QString> fltCategory = category(text(tFltCategory), log);
    if (!fltCategory)
        return Result::DatabaseFailed;
    values << *fltCategory;
    values << text(tRemarks);
    // Thousands separators are removed before Val, so "12,345" stores 12345.
    QString ff = text(tFfMiles);
    ff.remove(u',');
    values << Val(ff);
    values << miles(fromCity, toCity);
    values << ImportDates::arrivalDate(m_dates, checked(tToDate), field(tToDate), *departure, m_currentYear, log);
    return Result::Row;
}

QString ImportLineConverter::airline(const QString &s, QStringList &log) const
{
    if (s.isEmpty() || s.size() == 2 || s.size() == 3)
        return s;
    const QString code = QStringLiteral("??");
    log << QStringLiteral("  :Neither probable IATA nor ICAO airline code not found for ") + quoted(s)
               + QStringLiteral(". Assigned as ") + quoted(code);
    return code;
}

QString ImportLineConverter::airport(const QString &s, int target, QStringList &log)
{
    if (s.isEmpty() || s.size() == 3)
        return s;
    // A city name is tried as a prefix first, then an airport name, e.g. "Denv" looks up "Denv%".
    // Only a single matching row counts.
    QString code = lookupOnce(m_byCity, QStringLiteral("select airportCode from airports where cityName like ? limit 2"), s, true);
    if (code.isEmpty())
        code = lookupOnce(m_byAirportName,
                          QStringLiteral("select airportCode from airports where airportName like ? limit 2"), s, true);
    if (!code.isEmpty())
        return code;
    code = QStringLiteral("???");
    const QString what = target == tFromCity ? QStringLiteral("  : fromCity airport code not found for ")
                                             : QStringLiteral("  : ToCity field IATA airport code not found for ");
    log << what + quoted(s) + QStringLiteral(". Assigned as ") + quoted(code);
    return code;
}

QVariant ImportLineConverter::time(int target, const QStringList &fields, QStringList &log) const
{
    // Repeats the mapping of text() in convert, because this method is const and cannot use that
    // lambda.
    const QString s = m_map.targets[target].checked ? fields.value(m_map.targets[target].field) : QString();
    if (s.isEmpty())
        return QVariant();
    // Conversions are cached per raw text in the mutable m_times. An empty conversion is cached
    // too, so a bad text is converted once but logged on every line that holds it.
    auto known = m_times.find(s);
    if (known == m_times.end())
        known = m_times.insert(s, SQLDateFunctions::timeToSQLTime(s));
    const QString t = *known;
    if (t.isEmpty()) {
        log << QStringLiteral("  : Invalid time format. Could not convert ") + quoted(s)
                   + QStringLiteral(". Time assigned as NULL");
        return QVariant();
    }
    // A conversion that gives "NULL" stores SQL NULL without a message.
    return t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0 ? QVariant() : QVariant(t);
}

QString ImportLineConverter::seatClass(const QString &s, QStringList &log)
{
    // A single character passes as a class code. A longer text is matched as a class name prefix,
    // and "?" stands in when none or several match.
    if (s.isEmpty() || s.size() == 1)
        return s;
    QString code = lookupOnce(m_byClassName, QStringLiteral("select class from classes where className like ? limit 2"), s, true);
    if (!code.isEmpty())
        return code;
    code = QStringLiteral("?");
    log << QStringLiteral("  : Class code not found for ") + quoted(s) + QStringLiteral(". Assigned as ") + quoted(code);
    return code;
}

QString ImportLineConverter::aircraft(const QString &s, QStringList &log)
{
    if (s.isEmpty() || s.size() == 3)
        return s;
    const bool icao = s.size() == 4;
    QString code = icao ? lookupOnce(m_byIcao,
                                     QStringLiteral("select iataAircraftCode from aircraft where icaoAircraftCode = ? limit 2"), s, false)
                        : lookupOnce(m_byType,
                                     QStringLiteral("select iataAircraftCode from aircraft where aircraftType like ? limit 2"), s, true);
    if (!code.isEmpty())
        return code;
    code = s.left(1) + QStringLiteral("??");
    log << QStringLiteral("  : IATA airline code not found for ") + quoted(s)
               + (icao ? QStringLiteral(" from ICAO code. Assigned as ") : QStringLiteral(" from aircraft type. Assigned as "))
               + quoted(code);
    return code;
}

std::optional<QString> ImportLineConverter::category(const QString &s, QStringList &log)
{
    if (s.isEmpty() || m_categoriesSettled.contains(s))
        return s;
    if (!m_categoriesLoaded) {
        // The flag is set before the select, so a failed read is not retried and every category
        // then counts as missing.
        m_categoriesLoaded = true;
        if (const auto rs = m_db.select(QStringLiteral("select category from categories")))
            for (int r = 0; r < rs->recordCount(); ++r)
                ++m_categoryRows[rs->value(r, 0).toString()];
    }
    // Exactly one row names an existing category; none, or several, and it is added.
    if (m_categoryRows.value(s) != 1) {
        if (!m_db.execute(QStringLiteral("insert into categories (category) values (?)"), {s})) {
            m_failedStatement = m_db.lastStatement();
            return std::nullopt;
        }
        log << QStringLiteral("  : Note: Category '") + s + QStringLiteral("'. Added to categories table");
    }
    // An added category is settled, so later lines with it do not insert it again, even though
    // m_categoryRows still counts no row for it.
    m_categoriesSettled.insert(s);
    return s;
}

QString ImportLineConverter::lookupOnce(QHash<QString, QString> &cache, const QString &sql, const QString &text,
                                        bool prefix)
{
    // Empty results are cached as well, so a text that matched none or several is not queried
    // again.
    const auto found = cache.constFind(text);
    if (found != cache.constEnd())
        return *found;
    QString code;
    // A look-up that cannot run finds nothing.
    if (const auto rs = m_db.select(sql, {prefix ? text + QLatin1Char('%') : text}); rs && rs->recordCount() == 1)
        code = rs->value(0, 0).toString();
    cache.insert(text, code);
    return code;
}

void ImportLineConverter::loadPositions()
{
    // The flag is set before the select, so if the select fails the positions stay empty for the
    // run and every distance is 0.
    m_positionsLoaded = true;
    const auto rs = m_db.select(QStringLiteral("select airportCode, latitude, longitude from airports"));
    if (!rs)
        return;
    m_positions.reserve(rs->recordCount());
    for (int r = 0; r < rs->recordCount(); ++r) {
        // The first row of a code is the one a look-up by that code finds.
        const QString code = rs->value(r, 0).toString();
        if (!m_positions.contains(code))
            m_positions.insert(code, Position{coordinate(rs->value(r, 1)), coordinate(rs->value(r, 2))});
    }
}

double ImportLineConverter::miles(const QString &from, const QString &to)
{
    if (from.size() != 3 || to.size() != 3)
        return 0;
    if (!m_positionsLoaded)
        loadPositions();
    const auto a = m_positions.constFind(from);
    const auto b = m_positions.constFind(to);
    if (a == m_positions.constEnd() || b == m_positions.constEnd())
        return 0;
    // A position of 0,0 counts as unknown and gives 0 miles.
    if ((a->lat == 0 && a->lon == 0) || (b->lat == 0 && b->lon == 0))
        return 0;
    return FlightFcns::distance(QStringLiteral("mi"), a->lat, a->lon, b->lat, b->lon);
}
