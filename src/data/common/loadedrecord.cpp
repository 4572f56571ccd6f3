#include "data/common/loadedrecord.h"

#include "base/database.h"

LoadedRecord::LoadedRecord(qint64 rowid, const QStringList &columns, const RecordSet &rs) : m_rowid(rowid), m_columns(columns)
{
    m_values.reserve(columns.size());
    m_stored.reserve(columns.size());
    for (const QString &column : columns) {
        m_values.append(rs.field(column).value());
        m_stored.append(storedFrom(m_values.last()));
    }
}

LoadedRecord::LoadedRecord(qint64 rowid, const QStringList &columns, const Query &q) : m_rowid(rowid), m_columns(columns)
{
    m_values.reserve(columns.size());
    m_stored.reserve(columns.size());
    for (const QString &name : columns) {
        const int column = q.columnIndex(name);
        Q_ASSERT(column >= 0);
        const int type = q.columnType(column);
        m_values.append(q.value(column));
        // Text is matched by the bytes its value encodes to; only bytes that it does not give
        // back (not valid UTF-8) are kept as they are.
        if (type == Query::Text && !decodesExactly(m_values.last().toString(), q.utf8(column)))
            m_stored.append(Stored{type, q.utf8(column).toByteArray()});
        else
            m_stored.append(storedFrom(m_values.last()));
    }
}

LoadedRecord::LoadedRecord(qint64 rowid, QStringList columns, QVariantList values)
    : m_rowid(rowid), m_columns(std::move(columns)), m_values(std::move(values))
{
    Q_ASSERT(m_columns.size() == m_values.size());
    m_stored.reserve(m_values.size());
    for (const QVariant &value : std::as_const(m_values))
        m_stored.append(storedFrom(value));
}

LoadedRecord::Stored LoadedRecord::storedFrom(const QVariant &value)
{
    if (value.isNull())
        return {Query::Null, QVariant()};
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Bool:
        return {Query::Integer, value.toLongLong()};
    case QMetaType::Double:
    case QMetaType::Float:
        return {Query::Float, value.toDouble()};
    case QMetaType::QByteArray:
        return {Query::Blob, value};
    default:
        // Bound from the value itself when written: the text is not held twice.
        return {Query::Text, QVariant()};
    }
}

void LoadedRecord::setStoredText(const QString &column, QString text)
{
    const qsizetype i = indexOf(column);
    Q_ASSERT(i >= 0);
    m_values[i] = std::move(text);
    m_stored[i] = Stored{Query::Text, QVariant()};
}

QVariant LoadedRecord::bound(qsizetype i) const
{
    const Stored &stored = m_stored.at(i);
    return stored.type == Query::Text && stored.bound.isNull() ? m_values.at(i) : stored.bound;
}

qsizetype LoadedRecord::indexOf(const QString &column) const
{
    for (qsizetype i = 0; i < m_columns.size(); ++i)
        if (m_columns.at(i).compare(column, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant LoadedRecord::value(const QString &column) const
{
    const qsizetype i = indexOf(column);
    return i < 0 ? QVariant() : m_values.at(i);
}

QString LoadedRecord::text(const QString &column) const
{
    return DatabaseField(value(column)).stringValue();
}

bool LoadedRecord::isUnreadable(const QString &column) const
{
    const qsizetype i = indexOf(column);
    return i >= 0 && m_stored.at(i).type == Query::Text && !m_stored.at(i).bound.isNull();
}

bool LoadedRecord::isCurrent(const Database &db) const
{
    return m_stamp && db.changeStamp() == m_stamp;
}

void LoadedRecord::clear()
{
    *this = LoadedRecord();
}

QString LoadedRecord::matchCondition(QVariantList &values, QList<qsizetype> *apart) const
{
    // The type first, then the value: text compared as bytes (no affinity, no decoding), a number
    // only with a number of its own type, NULL with NULL.
    QString sql;
    for (qsizetype i = 0; i < m_columns.size(); ++i) {
        const QString &column = m_columns.at(i);
        const Stored &stored = m_stored.at(i);
        switch (stored.type) {
        case Query::Null:
            sql += QStringLiteral(" and ") + column + QStringLiteral(" is null");
            continue;
        case Query::Integer:
            sql += QStringLiteral(" and typeof(%1) = 'integer' and %1 = ?").arg(column);
            break;
        case Query::Float:
            sql += QStringLiteral(" and typeof(%1) = 'real' and %1 = ?").arg(column);
            break;
        case Query::Text:
            // Long text that is its value's UTF-8 is left to the caller, which compares it without
            // binding a copy of it.
            if (apart && stored.bound.isNull() && m_values.at(i).toString().size() >= kLongText) {
                sql += QStringLiteral(" and typeof(%1) = 'text'").arg(column);
                apart->append(i);
                continue;
            }
            // The value is bound as text, or as the bytes loaded where they are not UTF-8.
            sql += QStringLiteral(" and typeof(%1) = 'text' and cast(%1 as blob) = cast(? as blob)").arg(column);
            break;
        default:
            sql += QStringLiteral(" and typeof(%1) = 'blob' and %1 = ?").arg(column);
            break;
        }
        values.append(bound(i));
    }
    return sql;
}

namespace {

// The table that "update <table> set ..." or "delete from <table>" names; empty for other text.
QString tableOf(const QString &statement)
{
    const QStringList words = statement.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() > 2 && words.at(0).compare(QStringLiteral("update"), Qt::CaseInsensitive) == 0)
        return words.at(1);
    if (words.size() > 2 && words.at(0).compare(QStringLiteral("delete"), Qt::CaseInsensitive) == 0)
        return words.at(2);
    return QString();
}

} // namespace

LoadedRecord::Write LoadedRecord::write(Database &db, const QString &statement, QVariantList values) const
{
    values.append(m_rowid);
    // Long text is compared with what is stored in pieces before the statement runs, rather than
    // bound whole (a copy in UTF-8) for SQLite to read the stored value whole beside it. The write
    // transaction begins first and takes the file's write lock, so that no other connection can
    // change the row between the comparison and the statement.
    const QString table = tableOf(statement);
    QList<qsizetype> apart;
    const QString sql =
        statement + QStringLiteral(" where rowid = ?") + matchCondition(values, table.isEmpty() ? nullptr : &apart);
    if (!apart.isEmpty()) {
        if (!db.beginWriting())
            return Write::Failed;
        for (const qsizetype i : apart)
            if (!db.holdsText(table, m_columns.at(i), m_rowid, m_values.at(i).toString()))
                return Write::Gone;
    }
    if (!db.execute(sql, values))
        return Write::Failed;
    return db.changes() > 0 ? Write::Done : Write::Gone;
}

std::optional<bool> LoadedRecord::isHeld(Database &db, const QString &table) const
{
    QVariantList values{m_rowid};
    QList<qsizetype> apart;
    const QString sql =
        QStringLiteral("select 1 from ") + table + QStringLiteral(" where rowid = ?") + matchCondition(values, &apart);
    Query q = db.query(sql, values);
    if (!q.isValid())
        return std::nullopt;
    if (!q.next())
        return q.ok() ? std::optional<bool>(false) : std::nullopt;
    // Long text is compared in pieces, while the statement still reads the row.
    for (const qsizetype i : apart)
        if (!db.holdsText(table, m_columns.at(i), m_rowid, m_values.at(i).toString()))
            return false;
    return true;
}

std::optional<LoadedRecord> LoadedRecord::foundAgain(Database &db, const QString &table, const QString &indexed) const
{
    if (isEmpty())
        return std::nullopt;
    const auto lookUp = [&](const QString &narrowing, const QVariant &narrowed) -> std::optional<LoadedRecord> {
        QVariantList values;
        const QString condition = matchCondition(values) + narrowing;
        if (!narrowing.isEmpty())
            values.append(narrowed);
        values.append(m_rowid);
        auto found = db.select(QStringLiteral("select rowid from ") + table + QStringLiteral(" where 1") + condition
                                   + QStringLiteral(" order by rowid = ? desc, rowid limit 1"),
                               values);
        if (!found || found->eof())
            return std::nullopt;
        LoadedRecord again = *this;
        again.m_rowid = found->idxField(1).integerValue();
        again.m_stamp.reset();
        return again;
    };
    // The match compares text as bytes, which no index can serve; an equality that every matching
    // row also meets (the same bytes read as text, with the column's affinity) can. A record that
    // no row meeting it matches is matched by no row at all: the whole table is not read for it.
    const qsizetype key = indexed.isEmpty() ? -1 : indexOf(indexed);
    const int keyType = key < 0 ? Query::Null : m_stored.at(key).type;
    if (keyType == Query::Text || keyType == Query::Integer || keyType == Query::Float) {
        const QString narrowing = QStringLiteral(" and ") + indexed
                                  + (keyType == Query::Text ? QStringLiteral(" = cast(? as text)") : QStringLiteral(" = ?"));
        return lookUp(narrowing, bound(key));
    }
    return lookUp(QString(), QVariant());
}

QString LoadedRecord::goneMessage()
{
    return QStringLiteral("This record was changed or removed elsewhere (by Compress Database, a reload, the import "
                          "or another window), so nothing was changed.\n\nThe window now shows the records as they are "
                          "stored.");
}
