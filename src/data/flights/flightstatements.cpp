#include "data/flights/flightstatements.h"

#include "base/dateforms.h"
#include "data/common/coderule.h"
#include "data/common/sqldatefunctions.h"
#include "data/flights/flightcolumns.h"
#include "data/flights/milescount.h"

namespace FlightStatements {

namespace {

const QString kErrorTitle = QStringLiteral("Error\n\n");

QString sqlDateOf(const QString &text, const QDate &today)
{
    const std::optional<QDate> date = SQLDateFunctions::cvtDate(text, today);
    return date ? DateForms::sqlDate(*date) : QString();
}

bool isNoTime(const QString &time)
{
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
    static const QStringList names = FlightColumns::names(FlightColumns::kRecordOrder);
    return names;
}

std::optional<Refusal> checkSave(const FlightForm &form, const QDate &today)
{
    if (form.fltDate.isEmpty() || form.fromCity.isEmpty() || form.toCity.isEmpty())
        return Refusal{kErrorTitle
                           + QStringLiteral("You must have at a flight date, departure and arrival cities "
                                            "entered to save a record."),
                       QStringLiteral("fltDate")};
    if (form.fltAirline.size() != 2 && form.fltAirline.size() != 3)
        return Refusal{kErrorTitle
                           + QStringLiteral("You must use a valid two character IATA or ICAO Airline code "
                                            "to save a record."),
                       QStringLiteral("fltAirline")};
    if (departureSqlDate(form, today).isEmpty())
        return Refusal{kErrorTitle + QStringLiteral("Date is not a valid date."), QStringLiteral("fltDate")};
    if (arrivalSqlDate(form, today).isEmpty())
        return Refusal{kErrorTitle + QStringLiteral("Arrival Date is not a valid date."), QStringLiteral("toDate")};
    return std::nullopt;
}

QString departureSqlDate(const FlightForm &form, const QDate &today)
{
    return sqlDateOf(form.fltDate, today);
}

QString arrivalSqlDate(const FlightForm &form, const QDate &today)
{
    return form.toDate.isEmpty() ? departureSqlDate(form, today) : sqlDateOf(form.toDate, today);
}

QVariant shownMiles(const QString &fltMiles)
{
    const QString bare = withoutCommas(fltMiles).trimmed();
    if (bare.isEmpty())
        return 0;
    bool number = false;
    const double miles = bare.toDouble(&number);
    return number ? QVariant(miles) : QVariant(bare);
}

QVariantList flightValues(const FlightForm &form, const QVariant &miles, const QDate &today)
{
    // The frequent-flyer miles are a number, as the reloads and the import store them: empty is 0.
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
            miles,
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
    return {QStringLiteral("insert into flightlog (") + columns().join(QLatin1Char(',')) + QStringLiteral(") values(")
                + placeholders(columns().size()) + QLatin1Char(')'),
            flightValues(form, shownMiles(form.fltMiles), today)};
}

QList<Statement> updateStatements(const FlightForm &form, double miles, const QDate &today)
{
    const QVariantList values = flightValues(form, miles, today);
    QList<Statement> statements;
    for (qsizetype i = 0; i < columns().size(); ++i)
        statements.append({QStringLiteral("update flightlog set ") + columns()[i] + QStringLiteral(" = ?"), {values[i]}});
    return statements;
}

Statement milesUpdate(double miles, const QString &sqlDate, const QString &airline, const QString &fromCity,
                      const QString &toCity)
{
    return {QStringLiteral("update flightlog set fltMiles = ? where fltDate = ? and ")
                + CodeRule::equal(QStringLiteral("fltAirline")) + QStringLiteral(" and ")
                + CodeRule::equal(QStringLiteral("fromCity")) + QStringLiteral(" and ")
                + CodeRule::equal(QStringLiteral("toCity")),
            {miles, sqlDate, airline, fromCity, toCity}};
}

Statement deleteStatement()
{
    return {QStringLiteral("delete from flightlog"), {}};
}

FindResult findStatement(const FlightForm &form, const QString &category, const QString &sortClause, const QDate &today)
{
    FindResult result;
    QStringList criteria;
    QVariantList &values = result.statement.values;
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
    auto date = [&](const char *column, const QString &text, const char *field, const char *name) {
        if (text.isEmpty() || result.refusal)
            return;
        const QString sqlDate = sqlDateOf(text, today);
        if (sqlDate.isEmpty()) {
            result.refusal =
                Refusal{kErrorTitle + QLatin1String(name) + QStringLiteral(" is not a valid date."), QLatin1String(field)};
            return;
        }
        criteria << QLatin1String(column) + QStringLiteral(" = ?");
        values << sqlDate;
    };
    auto time = [&](const char *column, const QString &theTime) {
        if (!isNoTime(theTime))
            plain(column, theTime);
    };

    date("fltDate", form.fltDate, "fltDate", "Date");
    if (!form.fltAirline.isEmpty()) {
        // A list of codes; "<>" anywhere in it excludes them all. Blanks are dropped everywhere.
        const bool exclude = form.fltAirline.contains(QLatin1String("<>"));
        QString list = form.fltAirline;
        list.remove(QLatin1String("<>"));
        list.remove(QLatin1Char(' '));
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
    date("toDate", form.toDate, "toDate", "Arrival Date");
    if (category.compare(QLatin1String("All"), Qt::CaseInsensitive) != 0)
        plain("fltCategory", category);

    result.statement.sql = QStringLiteral("select ") + FlightColumns::names(FlightColumns::kListOrder).join(u',')
                           + QStringLiteral(",rowID,fltCategory,toDate from flightlog");
    if (!criteria.isEmpty())
        result.statement.sql += QStringLiteral(" where ") + criteria.join(QStringLiteral(" and "));
    result.statement.sql += sortClause;
    return result;
}

} // namespace FlightStatements
