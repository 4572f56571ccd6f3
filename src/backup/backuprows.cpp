/*
 * Turns backup file lines into row values ready to bind, and database rows into backup lines. The
 * FieldForm of each field picks the conversion. fieldValue reads one field both as the value to
 * store and, when asked, as the text a load error shows, so readLine and lineTexts always agree.
 * RowWriter looks its columns up by name once, when it is built. line() then formats each written
 * field of a row and hands the texts to BackupFormat::joinFields.
 */
#include "backup/backuprows.h"

#include "backup/backupformat.h"
#include "helpers/databasefieldextensions.h"
#include "platform/database.h"
#include "platform/valstr.h"

namespace {

const QString kNameSeparator = QStringLiteral(": ");

// "City: Airport" keeps "Airport"; "A: B: C" keeps "B".
QString airportName(const QString &field)
{
    // A leading ": " gets no special handling here: ": A: B" gives "A".
    const qsizetype first = field.indexOf(kNameSeparator);
    if (first < 0)
        return field;
    const qsizetype start = first + kNameSeparator.size();
    const qsizetype next = field.indexOf(kNameSeparator, start);
    return next < 0 ? field.mid(start) : field.mid(start, next - start);
}

// A reloaded time as it may be stored: "HH:MM:SS" (or "HH:MM", given seconds "00") within the day.
// Anything else, "NULL" and an empty field included, is no time and gives a null QString.
QString storedTime(const QString &field)
{
    const qsizetype n = field.size();
    // Only the lengths of "HH:MM" and "HH:MM:SS" can pass, so "9:05", "NULL" and "" all fail here.
    if (n != 5 && n != 8)
        return QString();
    auto number = [&](qsizetype at, int limit) {
        const QChar a = field.at(at), b = field.at(at + 1);
        // Two ASCII digits whose value is at most limit; the ASCII test keeps out other Unicode
        // digits that isDigit accepts. For example, "24" fails as an hour (limit 23), and "59"
        // passes as minutes.
        return a.isDigit() && b.isDigit() && a.unicode() < 128 && b.unicode() < 128 && (a.unicode() - '0') * 10 + (b.unicode() - '0') <= limit;
    };
    if (!number(0, 23) || field.at(2) != u':' || !number(3, 59))
        return QString();
    if (n == 5)
        return field + QStringLiteral(":00");
    return field.at(5) == u':' && number(6, 59) ? field : QString();
}

// Never a null QString: an empty field is stored as empty text, not as NULL.
QString text(const QString &s)
{
    return s.isNull() ? QString(QLatin1String("")) : s;
}

// Field i of a line as the row's value, and as text where shown is given.
QVariant fieldValue(const QStringList &fields, qsizetype i, FieldForm form, QString *shown)
{
    // fields.value(i) gives a null string past the end of the line, which text() turns into empty
    // text, so missing trailing fields read as empty.
    const QString field = text(fields.value(i));
    switch (form) {
    case FieldForm::Text:
    case FieldForm::TicketCode:
    case FieldForm::FlightDate:
        break;
    case FieldForm::AirportName: {
        const QString name = text(airportName(field));
        if (shown)
            *shown = name;
        return name;
    }
    case FieldForm::Coordinate:
    case FieldForm::Offset: {
        if (i >= fields.size())
            break; // a short line, which fails: named as empty
        // The number is formatted with the mask and that text is read back, so the stored value is
        // rounded to what the shown text says.
        const QString written = Format(Val(field), form == FieldForm::Coordinate ? BackupFormat::kCoordinateMask : BackupFormat::kOffsetMask);
        if (shown)
            *shown = written;
        return Val(written);
    }
    case FieldForm::Time: {
        // The error text shows the field as written, even when it is no valid time and NULL is
        // stored.
        if (shown)
            *shown = field;
        const QString time = storedTime(field);
        return time.isNull() ? QVariant() : QVariant(time);
    }
    case FieldForm::Miles: {
        // Every field of this form becomes a number, an empty one included; the error text shows
        // the number as Str writes it.
        const double miles = Val(field);
        if (shown)
            *shown = Str(miles);
        return miles;
    }
    case FieldForm::ArrivalDate: {
        // An empty arrival date takes the text of the line's first field instead.
        const QString date = field.isEmpty() ? text(fields.value(0)) : field;
        if (shown)
            *shown = date;
        return date;
    }
    }
    // Any form that returned nothing above ends here and keeps the field's text as it stands.
    if (shown)
        *shown = field;
    return field;
}

} // namespace

bool readLine(const TableDescription &table, const QStringList &fields, QVariantList &values)
{
    // values is cleared for reuse, and every described field gets a value even on a short line;
    // only the field count decides the result.
    values.clear();
    const qsizetype count = table.fields.size();
    for (qsizetype i = 0; i < count; ++i)
        values.append(fieldValue(fields, i, table.fields.at(i).form, nullptr));
    // For example, with requiredFields 5 a 4-field line still builds all values, the missing one
    // empty, but returns false.
    return fields.size() >= table.requiredFields;
}

QStringList lineTexts(const TableDescription &table, const QStringList &fields)
{
    QStringList texts;
    for (qsizetype i = 0; i < table.fields.size(); ++i) {
        QString shown;
        // Called only for its shown text; the returned value is dropped.
        fieldValue(fields, i, table.fields.at(i).form, &shown);
        texts << shown;
    }
    return texts;
}

RowWriter::RowWriter(const TableDescription &table, const RecordSet &records) : m_table(table), m_records(records)
{
    // m_columns gets one entry per written field, in field order. line() walks the fields in the
    // same order and skips the unwritten ones, so the two stay aligned.
    for (const FieldDescription &field : table.fields)
        if (field.written)
            m_columns.append(records.columnIndex(field.column));
}

QString RowWriter::line(int row) const
{
    QStringList out;
    out.reserve(m_columns.size());
    int column = 0;
    for (const FieldDescription &field : m_table.fields) {
        if (!field.written)
            continue;
        const int index = m_columns.at(column++);
        // A column the table lacks is read as a null value.
        const QVariant stored = index < 0 ? QVariant() : m_records.value(row, index);
        switch (field.form) {
        case FieldForm::Text:
        case FieldForm::AirportName:
        case FieldForm::ArrivalDate:
            out << DatabaseField(stored).stringValue();
            break;
        case FieldForm::FlightDate:
            // Only the date part is kept: "2021-03-04 10:00" gives "2021-03-04".
            out << DatabaseField(stored).stringValue().left(10);
            break;
        case FieldForm::Coordinate:
            out << Format(BackupFormat::number(stored), BackupFormat::kCoordinateMask);
            break;
        case FieldForm::Offset:
            out << Format(BackupFormat::number(stored), BackupFormat::kOffsetMask);
            break;
        case FieldForm::TicketCode:
            // Stored text is first taken as a number through BackupFormat::number before the
            // ticket mask is applied.
            out << Format(BackupFormat::number(stored), BackupFormat::kTicketMask);
            break;
        case FieldForm::Time:
            out << databaseFieldExtensions::timeValue(DatabaseField(stored));
            break;
        case FieldForm::Miles:
            out << BackupFormat::numberText(stored);
            break;
        }
    }
    // joinFields escapes tabs and line ends in each value, so the row stays one line.
    return BackupFormat::joinFields(out);
}
