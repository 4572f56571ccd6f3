/*
 * Inserts backup-file lines into a table through one prepared statement built from the table
 * description, with one placeholder per described field in file order. The constructor prepares
 * the statement and, on failure, records the database's message and keeps no statement; the
 * destructor finalizes it. insert checks the line with fitsRow, binds each field by its FieldForm,
 * steps, then resets the statement for the next line. Text is bound with SQLITE_STATIC, so the
 * bound bytes must outlive the step: they are views into line or unescaped copies in m_scratch,
 * one buffer per field index.
 */
#include "data/backup/lineinserter.h"

#include "base/tabtext.h"
#include "data/backup/backupformat.h"
#include "data/common/sqldatefunctions.h"
#include "data/flights/milescount.h"

#include <QByteArrayView>
#include <QStringList>
#include <QVarLengthArray>

#include <cmath>

#include <sqlite3.h>

namespace {

// Gives empty text a non-null pointer, so an empty field binds as an empty string and not as NULL.
constexpr char kEmpty[] = "";

} // namespace

LineInserter::LineInserter(sqlite3 *db, const TableDescription &table) : m_db(db), m_table(table)
{
    QStringList columns, places;
    for (const FieldDescription &field : table.fields) {
        columns << field.column;
        places << QStringLiteral("?");
    }
    const QByteArray sql =
        QStringLiteral("insert into %1 (%2) values (%3)").arg(table.table, columns.join(u','), places.join(u',')).toUtf8();
    // Without a database nothing is prepared and the error says so; finalizing a null statement is
    // harmless in SQLite.
    if (!db || sqlite3_prepare_v2(db, sql.constData(), int(sql.size()), &m_stmt, nullptr) != SQLITE_OK) {
        m_error = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QStringLiteral("the database is not open");
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

LineInserter::~LineInserter()
{
    sqlite3_finalize(m_stmt);
}

LineInserter::Result LineInserter::insert(const QByteArray &line)
{
    TabText::FieldViews fields;
    TabText::splitFields(line, fields);
    // A line that breaks the table's rules returns before anything is bound or stepped.
    if (!fitsRow(m_table, fields))
        return Result::NotARow;

    auto bindText = [this](int place, QByteArrayView text) {
        sqlite3_bind_text(m_stmt, place, text.isEmpty() ? kEmpty : text.data(), int(text.size()), SQLITE_STATIC);
    };
    const qsizetype count = m_table.fields.size();
    for (qsizetype i = 0; i < count; ++i) {
        const int place = int(i) + 1;
        // A field missing from a short line is treated as empty, which fitsRow allows beyond
        // requiredFields.
        const QByteArrayView field = i < fields.size() ? fields[i] : QByteArrayView();
        switch (m_table.fields.at(i).form) {
        case FieldForm::Text:
        case FieldForm::TicketCode:
        case FieldForm::FlightDate:
            bindText(place, TabText::unescapedField(field, m_scratch[i]));
            break;
        case FieldForm::AirportName:
            bindText(place, TabText::unescapedField(BackupFormat::airportName(field), m_scratch[i]));
            break;
        case FieldForm::Coordinate:
        case FieldForm::Offset: {
            if (field.trimmed().isEmpty()) {
                sqlite3_bind_null(m_stmt, place);
                break;
            }
            const QString &mask =
                m_table.fields.at(i).form == FieldForm::Coordinate ? BackupFormat::kCoordinateMask : BackupFormat::kOffsetMask;
            sqlite3_bind_double(m_stmt, place, BackupFormat::maskedNumber(field, mask));
            break;
        }
        case FieldForm::Time: {
            // A time as "HH:MM:SS"; no time, and a text that is none, as NULL (the latter counted).
            const SQLDateFunctions::TimeReading time = SQLDateFunctions::readTime(field);
            if (time.isTime()) {
                QByteArray &out = m_scratch[i];
                // The time is built in place: hour 7, minute 5, second 0 give "07:05:00", with
                // colons at positions 2 and 5.
                out.resize(8);
                for (const int k : {0, 3, 6}) {
                    const int v = k == 0 ? time.hour : k == 3 ? time.minute : time.second;
                    out[k] = char('0' + v / 10);
                    out[k + 1] = char('0' + v % 10);
                    if (k < 6)
                        out[k + 2] = ':';
                }
                bindText(place, m_scratch[i]);
            } else {
                // Only an Unreadable reading is counted; any other non-time binds NULL without
                // counting.
                if (time.kind == SQLDateFunctions::TimeReading::Kind::Unreadable)
                    ++m_unreadableTimes;
                sqlite3_bind_null(m_stmt, place);
            }
            break;
        }
        case FieldForm::Miles: {
            // A number: an integer when it is whole (as the column's type stores it), else a double.
            const double miles = MilesCount::read(field);
            // The 9.2e18 bound stays just under the int64 limit of about 9.22e18, so the cast
            // cannot overflow. 1234.0 binds as 1234, and 12.5 binds as a double.
            if (std::trunc(miles) == miles && std::abs(miles) < 9.2e18)
                sqlite3_bind_int64(m_stmt, place, qint64(miles));
            else
                sqlite3_bind_double(m_stmt, place, miles);
            break;
        }
        case FieldForm::ArrivalDate:
            // An empty arrival date takes the line's first field, the flight date.
            bindText(place, TabText::unescapedField(field.isEmpty() ? fields[0] : field, m_scratch[i]));
            break;
        }
    }
    // The statement is reset whether or not the step succeeded, so the next insert can bind again;
    // insert binds every place each call.
    const int rc = sqlite3_step(m_stmt);
    if (rc != SQLITE_DONE)
        m_error = QString::fromUtf8(sqlite3_errmsg(m_db));
    sqlite3_reset(m_stmt);
    return rc == SQLITE_DONE ? Result::Inserted : Result::Failed;
}
