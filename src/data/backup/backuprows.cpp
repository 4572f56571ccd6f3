/*
 * Turns a query's rows into backup lines, and turns a line back into the texts a load error shows.
 * RowWriter looks up each described field's column once by name. line() then writes the current
 * row field by field, tab-separated, and picks how each value is written from its FieldForm:
 * escaped stored bytes, a masked number, the first 10 characters of a date, or "NULL" for a
 * missing time. lineTexts renders each described field as a message quotes it, and lineNamed joins
 * the first failureFields of those. RowWriter keeps references to the table and the query, so both
 * must outlive it, and the query must sit on a row when line() runs.
 */
#include "data/backup/backuprows.h"

#include "base/database.h"
#include "base/tabtext.h"
#include "base/valstr.h"
#include "data/backup/backupformat.h"
#include "data/common/databasefieldextensions.h"
#include "data/common/messagequote.h"

#include <sqlite3.h>

#include <algorithm>
#include <charconv>

namespace {

// Field i of a line as the load error names it, quoted: a message never holds more than the
// start of a long value.
QString shownField(const TabText::FieldViews &fields, qsizetype i, FieldForm form)
{
    // A field past the end of a short line reads as empty, so every described field still yields a
    // text.
    const QByteArrayView field = i < fields.size() ? fields[i] : QByteArrayView();
    QString shown;
    switch (form) {
    case FieldForm::AirportName:
        // The name is shown as the reload would read it, not as the raw field, so the message
        // shows what would be stored.
        shown = MessageQuote::quoted(BackupFormat::airportName(field));
        break;
    case FieldForm::Coordinate:
    case FieldForm::Offset:
        // No number, or a short line, which fails: named as empty.
        if (!field.trimmed().isEmpty())
            shown = Format(Val(BackupFormat::numberHead(field)),
                           form == FieldForm::Coordinate ? BackupFormat::kCoordinateMask : BackupFormat::kOffsetMask);
        break;
    case FieldForm::Miles:
        // An empty miles field is shown as 0 rather than as a quoted empty text.
        shown = field.isEmpty() ? QStringLiteral("0") : MessageQuote::quoted(field);
        break;
    case FieldForm::ArrivalDate:
        // An empty arrival date is shown as the line's first field, the value the reload puts in
        // its place.
        shown = MessageQuote::quoted(field.isEmpty() ? fields[0] : field);
        break;
    default:
        shown = MessageQuote::quoted(field);
        break;
    }
    // Each U+2028 line separator in the quoted text becomes a real line break in the message.
    shown.replace(QChar(0x2028), u'\n');
    // A case that leaves the string null yields an empty but non-null string.
    return shown.isNull() ? QString(QLatin1String("")) : shown;
}

} // namespace

QStringList lineTexts(const TableDescription &table, QByteArrayView line)
{
    TabText::FieldViews fields;
    TabText::splitFields(line, fields);
    // There is one text per described field, not per field of the line: extra fields are never
    // shown, and missing ones show empty.
    QStringList texts;
    for (qsizetype i = 0; i < table.fields.size(); ++i)
        texts << shownField(fields, i, table.fields.at(i).form);
    return texts;
}

QString lineNamed(const TableDescription &table, QByteArrayView line)
{
    // mid stops at the list's end, so a failureFields beyond the described fields gives what there
    // is. For airports, six texts with "/" leading give "/A/B/C/D/E/F".
    const QStringList named = lineTexts(table, line).mid(0, table.failureFields);
    return (table.failureSeparatorLeads ? table.failureSeparator : QString()) + named.join(table.failureSeparator);
}

RowWriter::RowWriter(const TableDescription &table, const Query &rows) : m_table(table), m_rows(rows)
{
    // m_columns stays parallel to table.fields, and line() steps both together in that order.
    for (const FieldDescription &field : table.fields)
        m_columns.append(rows.columnIndex(field.column));
}

namespace {

void appendText(QByteArray &line, const QString &text)
{
    TabText::appendEscaped(line, text.toUtf8());
}

// The value as text, as a record set's field gives it.
void appendStored(QByteArray &line, const Query &rows, int column, int type)
{
    // NULL writes nothing and leaves an empty field; text and blobs keep their stored bytes;
    // integers are formatted by to_chars; floats and other types go through their QVariant text.
    switch (type) {
    case SQLITE_NULL:
        break;
    case SQLITE_TEXT:
    case SQLITE_BLOB:
        TabText::appendEscaped(line, rows.utf8(column));
        break;
    case SQLITE_INTEGER: {
        char digits[24];
        const auto end = std::to_chars(digits, digits + sizeof digits, rows.integer(column)).ptr;
        line.append(digits, end - digits);
        break;
    }
    default:
        appendText(line, rows.value(column).toString());
        break;
    }
}

} // namespace

void RowWriter::line(QByteArray &out) const
{
    // out is reused from row to row, so it is cleared first.
    out.clear();
    int column = 0;
    for (const FieldDescription &field : m_table.fields) {
        if (column > 0)
            out += '\t';
        // A column the table lacks (-1) is given the type SQLITE_NULL, so each case treats it like
        // a stored NULL.
        const int index = m_columns.at(column++);
        const int type = index < 0 ? SQLITE_NULL : m_rows.columnType(index);
        switch (field.form) {
        case FieldForm::Text:
        case FieldForm::ArrivalDate:
            appendStored(out, m_rows, index, type);
            break;
        case FieldForm::AirportName:
            // A name holding ": " gets ": " in front, which the reload takes off and keeps the rest.
            if ((type == SQLITE_TEXT || type == SQLITE_BLOB) && m_rows.utf8(index).indexOf(BackupFormat::kNameSeparator) >= 0)
                out.append(BackupFormat::kNameSeparator);
            appendStored(out, m_rows, index, type);
            break;
        case FieldForm::FlightDate: {
            // The first 10 characters, cut in the stored bytes, which are written as they are.
            if (type == SQLITE_TEXT || type == SQLITE_BLOB) {
                const QByteArrayView bytes = m_rows.utf8(index);
                // characterBytes gives the byte length of the first 10 characters, so a multibyte
                // character is never split. A 16-character ASCII value writes its first 10 bytes.
                TabText::appendEscaped(out, bytes.first(BackupFormat::characterBytes(bytes, 10)));
                break;
            }
            // Other stored types go through their string value, cut to 10 UTF-16 units.
            const QVariant stored = index < 0 ? QVariant() : m_rows.value(index);
            appendText(out, DatabaseField(stored).stringValue().left(10));
            break;
        }
        case FieldForm::Coordinate:
        case FieldForm::Offset:
        case FieldForm::TicketCode: {
            // No number is an empty field; a ticket code stored as text (as the airline window
            // stores it) is written as it stands.
            if (type == SQLITE_NULL)
                break;
            if (field.form == FieldForm::TicketCode && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
                appendStored(out, m_rows, index, type);
                break;
            }
            const QString &mask = field.form == FieldForm::Coordinate ? BackupFormat::kCoordinateMask
                                  : field.form == FieldForm::Offset   ? BackupFormat::kOffsetMask
                                                                      : BackupFormat::kTicketMask;
            const QVariant stored = index < 0 ? QVariant() : m_rows.value(index);
            // BackupFormat::number reads the stored value, and Format applies the mask of this
            // field's form.
            appendText(out, Format(BackupFormat::number(stored), mask));
            break;
        }
        case FieldForm::Time:
            // A missing time, or a missing column, is written as the word NULL, which the reload
            // reads back as no time.
            if (type == SQLITE_NULL)
                out += "NULL";
            else
                appendStored(out, m_rows, index, type);
            break;
        case FieldForm::Miles:
            // Floats are written through Str; integers and text are written as stored.
            if (type == SQLITE_FLOAT)
                appendText(out, Str(m_rows.value(index).toDouble()));
            else
                appendStored(out, m_rows, index, type);
            break;
        }
    }
}
