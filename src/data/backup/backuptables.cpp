#include "data/backup/backuptables.h"

#include "data/backup/backupformat.h"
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
        if (!text.trimmed().isEmpty() && !BackupFormat::isNumeric(BackupFormat::numberHead(text)))
            return false;
    }
    return true;
}

namespace BackupTables {

namespace {
const QString kLastLoadingExplanation =
    QStringLiteral("All changes you made since last loading the table will be lost. (Unless it is your first run, backup first)");
}

const TableDescription &airports()
{
    static const TableDescription table = [] {
        TableDescription t;
        t.table = QStringLiteral("airports");
        t.word = QStringLiteral("Airports");
        t.explanation = kLastLoadingExplanation;
        // Codes as the airport window stores them: one to three characters.
        t.fields = {
            {QStringLiteral("airportCode"), FieldForm::Text, 1, 3},
            {QStringLiteral("airportName"), FieldForm::AirportName},
            {QStringLiteral("cityName")},
            {QStringLiteral("latitude"), FieldForm::Coordinate},
            {QStringLiteral("longitude"), FieldForm::Coordinate},
            {QStringLiteral("GMToffset"), FieldForm::Offset},
        };
        t.requiredFields = 6;
        t.numericFields = {3, 4};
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
        t.word = QStringLiteral("Airlines");
        t.explanation = kLastLoadingExplanation;
        t.fields = {
            {QStringLiteral("airlineName")},
            {QStringLiteral("callSign")},
            {QStringLiteral("iataCode")},
            {QStringLiteral("icaoCode")},
            {QStringLiteral("ticketCode"), FieldForm::TicketCode},
            {QStringLiteral("boeingCode")},
            {QStringLiteral("formerIataCode")},
            {QStringLiteral("airlineRemarks")},
        };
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
        t.word = QStringLiteral("Aircraft");
        t.explanation = QStringLiteral(
            "All changes you made since last loading this table will be lost. (Unless it is your first run, backup first)");
        // Codes as the aircraft window stores them: an IATA code of one to three characters, an
        // ICAO code of at most four. The latter tells a three-field aircraft file from a classes file.
        t.fields = {
            {QStringLiteral("iataAircraftCode"), FieldForm::Text, 1, 3},
            {QStringLiteral("icaoAircraftCode"), FieldForm::Text, 0, 4},
            {QStringLiteral("aircraftType")},
            {QStringLiteral("aircraftRemarks")},
        };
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
        t.word = QStringLiteral("Classes");
        t.explanation = QStringLiteral(
            "All changes you made since loading this table will be lost. (Unless it is your first run, backup first)");
        // Codes as the classes window stores them: one or two characters.
        t.fields = {
            {QStringLiteral("class"), FieldForm::Text, 1, 2},
            {QStringLiteral("className")},
            {QStringLiteral("classRemarks")},
        };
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
