/*
 * Builds the flightlog statements the flight form needs. It checks a form before saving, turns its
 * texts into the 18 stored values in record order, and makes insert, one-column update, miles
 * update, delete and find statements with values in the order of their "?" marks. Dates are turned
 * into SQL form against today's date, a time of "" or NULL becomes null, and codes are compared
 * through the code rule. When the disk is full, diskFullMessage names the fields of a failed save
 * in the user's own words.
 */
#include "data/flights/flightstatements.h"

#include "base/dateforms.h"
#include "data/common/coderule.h"
#include "data/common/fulldisk.h"
#include "data/common/sqldatefunctions.h"
#include "data/flights/flightcolumns.h"
#include "data/flights/milescount.h"

namespace FlightStatements {

namespace {

const QString kErrorTitle = QStringLiteral("Error\n\n");

// An unreadable date gives "", which callers either refuse or bind as null.
QString sqlDateOf(const QString &text, const QDate &today)
{
    const std::optional<QDate> date = SQLDateFunctions::cvtDate(text, today);
    return date ? DateForms::sqlDate(*date) : QString();
}

bool isNoTime(const QString &time)
{
    // Both "" and the text NULL in any case mean no time, so a cleared time field stores null.
    return time.isEmpty() || time.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
}

QVariant timeValue(const QString &time)
{
    return isNoTime(time) ? QVariant() : QVariant(time);
}

QString withoutCommas(QString text)
{
    return text.remove(QLatin1Char(','));
}

// For example, count 3 gives "?,?,?" and count 0 gives "".
QString placeholders(qsizetype count)
{
    QStringList marks;
    for (qsizetype i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

} // namespace

const QStringList &columns()
{
    // Built once, in kRecordOrder, the same order flightValues fills. updateStatement pairs values
    // with columns by their index in this list.
    static const QStringList names = FlightColumns::names(FlightColumns::kRecordOrder);
    return names;
}

std::optional<Refusal> checkSave(const FlightForm &form, const QDate &today)
{
    // The checks run in order and the first failure is returned with its field to focus.
    // checkDates runs only when the required fields and the airline's length pass.
    if (form.fltDate.isEmpty() || form.fromCity.isEmpty() || form.toCity.isEmpty())
        return Refusal{kErrorTitle
                           + QStringLiteral("You must have at a flight date, departure and arrival cities "
                                            "entered to save a record."),
                       FlightColumns::fltDate};
    // Only the length is checked, so any two or three characters pass.
    if (form.fltAirline.size() != 2 && form.fltAirline.size() != 3)
        return Refusal{kErrorTitle
                           + QStringLiteral("You must use a valid two character IATA or ICAO Airline code "
                                            "to save a record."),
                       FlightColumns::fltAirline};
    return checkDates(form, today);
}

QString departureSqlDate(const FlightForm &form, const QDate &today)
{
    return sqlDateOf(form.fltDate, today);
}

QString arrivalSqlDate(const FlightForm &form, const QDate &today)
{
    // An empty arrival date stores the departure date.
    return form.toDate.isEmpty() ? departureSqlDate(form, today) : sqlDateOf(form.toDate, today);
}

QVariant shownMiles(const QString &fltMiles)
{
    const QString bare = withoutCommas(fltMiles).trimmed();
    // A blank field counts as 0. For example, "1,234" becomes 1234.0, while text that is not a
    // number is kept as text.
    if (bare.isEmpty())
        return 0;
    bool number = false;
    const double miles = bare.toDouble(&number);
    return number ? QVariant(miles) : QVariant(bare);
}

QVariantList flightValues(const FlightForm &form, const QVariant &miles, const QDate &today)
{
    // The flown miles are stored as the form shows them, whole; the frequent-flyer miles are a
    // number, as the reloads and the import store them: empty is 0.
    const QVariant flown = miles.typeId() == QMetaType::Double ? QVariant(MilesCount::flown(miles.toDouble())) : miles;
    // Value i belongs to column i of columns(), so fltDate comes first, then ffMiles and toDate
    // last.
    return {departureSqlDate(form, today),
            form.fltAirline,
            form.fltNum,
            form.fromCity,
            timeValue(form.fromScheduled),
            timeValue(form.fromActual),
            form.toCity,
            timeValue(form.toScheduled),
            timeValue(form.toActual),
            form.remarks,
            flown,
            form.fltClass,
            form.fltSeat,
            form.aircraftCode,
            form.aircraftRegNum,
            form.fltCategory,
            MilesCount::value(form.ffMiles.toUtf8()),
            arrivalSqlDate(form, today)};
}

Statement insertStatement(const FlightForm &form, const QDate &today)
{
    // For example: insert into flightlog (fltDate,...,toDate) values(?,...,?), with 18 marks, one
    // per column.
    return {QStringLiteral("insert into flightlog (") + columns().join(QLatin1Char(',')) + QStringLiteral(") values(")
                + placeholders(columns().size()) + QLatin1Char(')'),
            flightValues(form, shownMiles(form.fltMiles), today)};
}

QList<Statement> updateStatements(const FlightForm &form, double miles, const QDate &today)
{
    // miles arrives as a double, so the flown miles always pass through MilesCount::flown here.
    const QVariantList values = flightValues(form, miles, today);
    QList<Statement> statements;
    // This makes one statement per column, each setting only that column, so 18 statements in all.
    for (qsizetype i = 0; i < columns().size(); ++i)
        statements.append(updateStatement(values, [i](qsizetype column) { return column == i; }));
    return statements;
}

Statement updateStatement(const QVariantList &values, const std::function<bool(qsizetype column)> &written)
{
    Statement update{QStringLiteral("update flightlog set "), {}};
    for (qsizetype i = 0; i < columns().size(); ++i) {
        if (!written(i))
            continue;
        // The separator goes before every column but the first, judged by whether a value was
        // already appended.
        if (!update.values.isEmpty())
            update.sql += QStringLiteral(", ");
        update.sql += columns()[i] + QStringLiteral(" = ?");
        update.values.append(values[i]);
    }
    return update;
}

Statement milesUpdate(double miles, const QString &sqlDate, const QString &airline, const QString &fromCity,
                      const QString &toCity)
{
    // The values follow the "?" order: miles, date, airline, from, to. Every flight with that
    // date, airline and route gets the miles.
    return {QStringLiteral("update flightlog set fltMiles = ? where fltDate = ? and ")
                + CodeRule::equal(QStringLiteral("fltAirline")) + QStringLiteral(" and ")
                + CodeRule::equal(QStringLiteral("fromCity")) + QStringLiteral(" and ")
                + CodeRule::equal(QStringLiteral("toCity")),
            {MilesCount::flown(miles), sqlDate, airline, fromCity, toCity}};
}

Statement deleteStatement()
{
    return {QStringLiteral("delete from flightlog"), {}};
}

std::optional<Refusal> checkDates(const FlightForm &form, const QDate &today)
{
    // Empty dates pass, so only a date that was given but cannot be read is refused.
    if (!form.fltDate.isEmpty() && sqlDateOf(form.fltDate, today).isEmpty())
        return Refusal{kErrorTitle + QStringLiteral("Date is not a valid date."), FlightColumns::fltDate};
    if (!form.toDate.isEmpty() && sqlDateOf(form.toDate, today).isEmpty())
        return Refusal{kErrorTitle + QStringLiteral("Arrival Date is not a valid date."), FlightColumns::toDate};
    return std::nullopt;
}

Statement findCondition(const FlightForm &form, const QDate &today)
{
    QStringList criteria;
    Statement condition;
    QVariantList &values = condition.values;
    // Each helper skips an empty field, so only filled fields narrow the search. Each appends its
    // criterion and its value together, which keeps the values in the order of the marks.
    auto plain = [&](const char *column, const QString &text) {
        if (text.isEmpty())
            return;
        criteria << QLatin1String(column) + QStringLiteral(" = ?");
        values << text;
    };
    auto code = [&](const char *column, const QString &text) {
        if (text.isEmpty())
            return;
        criteria << CodeRule::equal(QLatin1String(column));
        values << text;
    };
    auto date = [&](const char *column, const QString &text) {
        if (text.isEmpty())
            return;
        // NULL equals nothing: an unreadable date finds no flight.
        const QString sqlDate = sqlDateOf(text, today);
        criteria << QLatin1String(column) + QStringLiteral(" = ?");
        values << (sqlDate.isEmpty() ? QVariant() : QVariant(sqlDate));
    };
    auto time = [&](const char *column, const QString &theTime) {
        // A time of "" or NULL in any case adds no criterion.
        if (!isNoTime(theTime))
            plain(column, theTime);
    };

    date("fltDate", form.fltDate);
    if (!form.fltAirline.isEmpty()) {
        // A list of codes; "<>" anywhere in it excludes them all. Blanks are dropped everywhere.
        const bool exclude = form.fltAirline.contains(QLatin1String("<>"));
        QString list = form.fltAirline;
        list.remove(QLatin1String("<>"));
        list.remove(QLatin1Char(' '));
        // For example, "<> BA, AF" sets exclude and gives the codes BA and AF with two marks.
        // split keeps empty pieces, so a trailing comma binds an empty code too.
        const QStringList codes = list.split(QLatin1Char(','));
        criteria << CodeRule::in(QStringLiteral("fltAirline"), exclude) + placeholders(codes.size()) + QLatin1Char(')');
        for (const QString &code : codes)
            values << code;
    }
    plain("fltNum", form.fltNum);
    code("fromCity", form.fromCity);
    code("toCity", form.toCity);
    time("fromScheduled", form.fromScheduled);
    time("toScheduled", form.toScheduled);
    time("fromActual", form.fromActual);
    time("toActual", form.toActual);
    code("fltClass", form.fltClass);
    plain("fltSeat", form.fltSeat);
    code("aircraftCode", form.aircraftCode);
    plain("aircraftRegNum", form.aircraftRegNum);
    // A flight without an arrival date shows its departure date there, and is found by it too.
    if (!form.toDate.isEmpty()) {
        const QString sqlDate = sqlDateOf(form.toDate, today);
        // The arrival date is bound twice, once for each "?".
        criteria << QStringLiteral("(toDate = ? or (ifnull(toDate, '') = '' and fltDate = ?))");
        const QVariant arrival = sqlDate.isEmpty() ? QVariant() : QVariant(sqlDate);
        values << arrival << arrival;
    }
    // With no field filled the condition is empty, which FlightListing's condition takes as every
    // flight.
    condition.sql = criteria.join(QStringLiteral(" and "));
    return condition;
}

namespace {

// A column as the user knows its field: its report caption, or the form's word for it.
QString fieldWord(const QString &column)
{
    // The column's table name must match exactly. An unknown name is returned as given.
    for (int c = 0; c < FlightColumns::kCount; ++c) {
        const auto described = FlightColumns::Column(c);
        if (FlightColumns::name(described) != column)
            continue;
        if (const char *caption = FlightColumns::describe(described).caption)
            return QString::fromLatin1(caption);
        // toDate and remarks are the only columns without a caption, so a column that reaches this
        // point is one of those two.
        return described == FlightColumns::remarks ? QStringLiteral("Remarks") : QStringLiteral("Arrival Date");
    }
    return column;
}

} // namespace

QString diskFullMessage(const QString &error, const QString &columns)
{
    // columns is a list of table names separated by ", ". For example, "fltNum, remarks" gives
    // "The Flight Number and Remarks fields do not fit ... shorten them".
    const QString message = error + FullDisk::cause(FullDisk::logDisk(), QStringLiteral("the flight was not saved"));
    QStringList words;
    for (const QString &column : columns.split(QStringLiteral(", "), Qt::SkipEmptyParts))
        words << fieldWord(column);
    // When no column is named, the message only asks the user to free space and Save.
    if (words.isEmpty())
        return message + FullDisk::freeSomeSpace(QStringLiteral("Save"));
    const QString named =
        words.size() == 1 ? words.first()
                          : words.mid(0, words.size() - 1).join(QStringLiteral(", ")) + QStringLiteral(" and ") + words.last();
    return message
           + QStringLiteral("The %1 %2 not fit in the room left: free some space on the disk, or shorten %3, then Save again.")
                 .arg(named + (words.size() == 1 ? QStringLiteral(" field") : QStringLiteral(" fields")),
                      words.size() == 1 ? QStringLiteral("does") : QStringLiteral("do"),
                      words.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"));
}

} // namespace FlightStatements
