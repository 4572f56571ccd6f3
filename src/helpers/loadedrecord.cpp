/*
 * Keeps a row's rowid with the values its named columns held when loaded, and writes to that row
 * only while it still holds them. write() builds a where clause from the rowid and one "is ?" test
 * per kept column, binding these after the statement's own values.
 */
#include "helpers/loadedrecord.h"

#include "platform/database.h"

LoadedRecord::LoadedRecord(qint64 rowid, const QStringList &columns, const RecordSet &rs) : m_rowid(rowid), m_columns(columns)
{
    // Values are kept in the order of the columns, and value() and write() pair them by index.
    m_values.reserve(columns.size());
    for (const QString &column : columns)
        m_values.append(rs.field(column).value());
}

LoadedRecord::LoadedRecord(qint64 rowid, QStringList columns, QVariantList values)
    : m_rowid(rowid), m_columns(std::move(columns)), m_values(std::move(values))
{
    Q_ASSERT(m_columns.size() == m_values.size());
}

QVariant LoadedRecord::value(const QString &column) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return m_values.at(i);
    return QVariant();
}

void LoadedRecord::clear()
{
    *this = LoadedRecord();
}

LoadedRecord::Write LoadedRecord::write(Database &db, const QString &statement, QVariantList values) const
{
    // "is" compares NULL with NULL as equal, so an empty stored value still matches itself.
    QString sql = statement + QStringLiteral(" where rowid = ?");
    // The rowid binds after the caller's values because its "?" comes after the statement's own.
    values.append(m_rowid);
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        sql += QStringLiteral(" and ") + m_columns.at(i) + QStringLiteral(" is ?");
        values.append(m_values.at(i));
    }
    if (!db.execute(sql, values))
        return Write::Failed;
    // No changed row means nothing matched, for example rowid 7 still exists but a kept column was
    // altered elsewhere: Gone, not Failed.
    return db.changes() > 0 ? Write::Done : Write::Gone;
}

QString LoadedRecord::goneMessage()
{
    return QStringLiteral("This record was changed or removed elsewhere (by Compress Database, a reload, the import "
                          "or another window), so nothing was changed.\n\nThe window now shows the records as they are "
                          "stored.");
}
