#include "data/backup/backuptables.h"

#include "data/backup/backupformat.h"
#include "data/codes/codetables.h"
#include "data/flights/flightcolumns.h"

#include <algorithm>

namespace {

// The length of a field's text in UTF-16 units, as the windows limit it; a field longer than
// four bytes a unit allows is too long for any limit whatever it holds.
qsizetype textLength(QByteArrayView field, int limit)
{
    if (limit > 0 && field.size() > 4 * limit)
        return field.size();
    return QString::fromUtf8(field).size();
}

} // namespace

bool fitsRow(const TableDescription &table, const TabText::FieldViews &fields)
{
    if (fields.size() < table.requiredFields || (table.maxFields > 0 && fields.size() > table.maxFields))
        return false;
    for (qsizetype i = 0; i < table.fields.size(); ++i) {
        const FieldDescription &field = table.fields.at(i);
        if (field.minLength == 0 && field.maxLength == 0)
            continue;
        const QByteArrayView text = i < fields.size() ? fields.at(i) : QByteArrayView();
        const qsizetype length = textLength(text, std::max(field.minLength, field.maxLength));
        if (length < field.minLength || (field.maxLength > 0 && length > field.maxLength))
            return false;
    }
    // A backup writes no number as an empty field.
    for (const int index : table.numericFields) {
        const QByteArrayView text = index < fields.size() ? fields.at(index) : QByteArrayView();
        if (!text.trimmed().isEmpty() && !BackupFormat::isNumericField(text))
            return false;
    }
    return true;
}

bool holdsNoRow(QByteArrayView line)
{
    return std::all_of(line.begin(), line.end(), [](char c) { return c == '\t'; });
}

QByteArray codeKey(const TableDescription &table, QByteArrayView value)
{
    if (table.codeField >= 0 && table.fields.at(table.codeField).form == FieldForm::FlightDate)
        value = value.first(BackupFormat::characterBytes(value, 10));
    QByteArray key = value.toByteArray();
    for (char &c : key)
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    return key;
}

namespace BackupTables {

namespace {
const QString kLastLoadingExplanation =
    QStringLiteral("All changes you made since last loading the table will be lost. (Unless it is your first run, backup first)");

// A code table's file fields, in file order, each a column of the table with its form. The
// lengths and numbers that every line is held to are the columns' own (codeTableInfo).
void setCodeFields(TableDescription &t, CodeTable table, const QList<QPair<const char *, FieldForm>> &fields)
{
    const CodeTableInfo &info = codeTableInfo(table);
    for (const auto &[name, form] : fields) {
        const CodeColumn *column = info.column(QString::fromLatin1(name));
        Q_ASSERT(column);
        if (!column)
            continue;
        FieldDescription field{column->name, form};
        if (column->heldOnReload && column->maxLength > 0) {
            field.minLength = column->required ? 1 : 0;
            field.maxLength = column->maxLength;
        }
        if (column->heldOnReload && column->number)
            t.numericFields << int(t.fields.size());
        t.fields << field;
    }
    // The column the table's codes are looked up by.
    for (qsizetype i = 0; i < t.fields.size(); ++i)
        if (t.fields.at(i).column.compare(info.codeColumn, Qt::CaseInsensitive) == 0)
            t.codeField = int(i);
    Q_ASSERT(t.codeField >= 0);
}

constexpr FieldForm kText = FieldForm::Text;
} // namespace

const TableDescription &airports()
{
    static const TableDescription table = [] {
        TableDescription t;
        t.table = QStringLiteral("airports");
        t.codeWord = QStringLiteral("airport code");
        t.word = QStringLiteral("Airports");
        t.explanation = kLastLoadingExplanation;
        // Codes as the airport window stores them: one to three characters.
        setCodeFields(t, CodeTable::Airports,
                      {{"airportCode", kText},
                       {"airportName", FieldForm::AirportName},
                       {"cityName", kText},
                       {"latitude", FieldForm::Coordinate},
                       {"longitude", FieldForm::Coordinate},
                       {"GMToffset", FieldForm::Offset}});
        t.requiredFields = 6;
        t.firstLineMinFields = 4;
        t.firstLineMaxFields = 7;
        t.failureFields = 6;
        t.failureSeparator = QStringLiteral("/");
        t.failureSeparatorLeads = true;
        t.backupPrefix = QStringLiteral("AirportsBackup-");
        t.backupQuery = QStringLiteral("select * from airports order by airportCode");
        t.backupWord = QStringLiteral("Airports");
        return t;
    }();
    return table;
}

const TableDescription &airlines()
{
    static const TableDescription table = [] {
        TableDescription t;
        t.table = QStringLiteral("airlines");
        t.codeWord = QStringLiteral("airline code");
        t.word = QStringLiteral("Airlines");
        t.explanation = kLastLoadingExplanation;
        setCodeFields(t, CodeTable::Airlines,
                      {{"airlineName", kText},
                       {"callSign", kText},
                       {"iataCode", kText},
                       {"icaoCode", kText},
                       {"ticketCode", FieldForm::TicketCode},
                       {"boeingCode", kText},
                       {"formerIataCode", kText},
                       {"airlineRemarks", kText}});
        // A backup writes exactly 8 fields: a longer first line (a flight-log backup, say) is no
        // airline file. Trailing empty fields from other tools are let through.
        t.firstLineMinFields = 8;
        t.firstLineMaxFields = 8;
        t.maxIgnoresTrailingEmpty = true;
        t.failureFields = 3;
        t.backupPrefix = QStringLiteral("AirlinesBackup-");
        t.backupQuery = QStringLiteral("select * from airlines order by airlineName");
        t.backupWord = QStringLiteral("Airlines");
        return t;
    }();
    return table;
}

const TableDescription &aircraft()
{
    static const TableDescription table = [] {
        TableDescription t;
        t.table = QStringLiteral("aircraft");
        t.codeWord = QStringLiteral("aircraft code");
        t.word = QStringLiteral("Aircraft");
        t.explanation = QStringLiteral(
            "All changes you made since last loading this table will be lost. (Unless it is your first run, backup first)");
        // Codes as the aircraft window stores them: an IATA code of one to three characters, an
        // ICAO code of at most four. The latter tells a three-field aircraft file from a classes file.
        setCodeFields(
            t, CodeTable::Aircraft,
            {{"iataAircraftCode", kText}, {"icaoAircraftCode", kText}, {"aircraftType", kText}, {"aircraftRemarks", kText}});
        // Older backups have no remarks: three fields or four. A backup writes four, so no backup
        // of aircraft is a file of classes; an older file is one only when a code of three
        // characters or a fourth field shows it.
        t.firstLineMinFields = 3;
        t.firstLineMaxFields = 4;
        t.refusalNamesFile = true;
        t.yieldsTo = &classes;
        t.failureFields = 4;
        t.backupPrefix = QStringLiteral("AircraftBackup-");
        t.backupQuery = QStringLiteral("select * from aircraft order by iataAircraftCode");
        t.backupWord = QStringLiteral("Aircraft");
        t.backupWaitCursor = false;
        return t;
    }();
    return table;
}

const TableDescription &classes()
{
    static const TableDescription table = [] {
        TableDescription t;
        t.table = QStringLiteral("classes");
        t.codeWord = QStringLiteral("class code");
        t.word = QStringLiteral("Classes");
        t.explanation = QStringLiteral(
            "All changes you made since loading this table will be lost. (Unless it is your first run, backup first)");
        // Codes as the classes window stores them: one or two characters.
        setCodeFields(t, CodeTable::Classes, {{"class", kText}, {"className", kText}, {"classRemarks", kText}});
        // A backup writes three fields, a tab in a value as a blank: a line of more is no class.
        t.maxFields = 3;
        t.firstLineMinFields = 3;
        t.firstLineMaxFields = 3;
        t.refusalNamesFile = true;
        t.failureFields = 3;
        t.backupPrefix = QStringLiteral("ClassesBackup-");
        t.backupQuery = QStringLiteral("select * from classes order by class");
        t.backupWord = QStringLiteral("Classes");
        t.backupWaitCursor = false;
        return t;
    }();
    return table;
}

namespace {

// How a flight log column stands in a backup file.
FieldForm flightFieldForm(FlightColumns::Column column)
{
    switch (column) {
    case FlightColumns::fltDate:
        return FieldForm::FlightDate;
    case FlightColumns::fromScheduled:
    case FlightColumns::fromActual:
    case FlightColumns::toScheduled:
    case FlightColumns::toActual:
        return FieldForm::Time;
    case FlightColumns::fltMiles:
    case FlightColumns::ffMiles:
        return FieldForm::Miles;
    case FlightColumns::toDate:
        return FieldForm::ArrivalDate;
    default:
        return FieldForm::Text;
    }
}

} // namespace

const TableDescription &flightlog()
{
    static const TableDescription table = [] {
        TableDescription t;
        t.table = QStringLiteral("flightlog");
        // The flight log has no code: a flight is known by its date, which every flight file
        // carries first, and a file of another table carries none of the stored ones.
        t.codeField = 0;
        t.codeWord = QStringLiteral("flight date");
        t.word = QStringLiteral("Flightlog");
        t.explanation = QStringLiteral(
            "All changes you made since last loading the table will be lost. (Unless you have no flights entered, backup first)");
        for (const FlightColumns::Column column : FlightColumns::kRecordOrder)
            t.fields.append({FlightColumns::name(column), flightFieldForm(column)});
        t.requiredFields = 11;
        t.firstLineMinFields = 17;
        t.oldFormFields = 17;
        t.failureFields = 3;
        t.refreshesFlightWindow = true;
        t.backupPrefix = QStringLiteral("FlightlogBackup-");
        t.backupQuery = QStringLiteral("select * from flightLog order by fltDate");
        t.backupWord = QStringLiteral("FlightLog");
        return t;
    }();
    return table;
}

} // namespace BackupTables
