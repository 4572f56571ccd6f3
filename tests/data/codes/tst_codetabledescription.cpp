// The code tables' descriptions against what stands beside them: the tables the schema creates,
// the backup files of the tables, and the writes that take their column names.

#include "base/database.h"
#include "base/tabtext.h"
#include "data/backup/backuptables.h"
#include "data/codes/codetables.h"
#include "data/codes/codewrite.h"
#include "data/common/schema.h"
#include "dbfixtures.h"

#include <QSet>
#include <QTemporaryDir>
#include <QTest>

namespace {

QString createStatement(CodeTable table)
{
    switch (table) {
    case CodeTable::Airports:
        return Schema::airports;
    case CodeTable::Airlines:
        return Schema::airlines;
    case CodeTable::Aircraft:
        return Schema::aircraft;
    case CodeTable::Classes:
        return Schema::classes;
    case CodeTable::Categories:
        return Schema::categories;
    }
    return QString();
}

QSet<QString> descriptionColumns(CodeTable table)
{
    const QStringList names = codeTableInfo(table).recordColumns;
    return QSet<QString>(names.begin(), names.end());
}

// True when the line of one field per value makes a row of the backed-up table.
bool fits(const TableDescription &backup, const QStringList &values)
{
    const QByteArray line = values.join(QLatin1Char('\t')).toUtf8();
    TabText::FieldViews fields;
    TabText::splitFields(line, fields);
    return fitsRow(backup, fields);
}

} // namespace

Q_DECLARE_METATYPE(CodeTable)

class TestCodeTableDescription : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    Database m_db;

    static void everyTable()
    {
        QTest::addColumn<CodeTable>("table");
        for (const CodeTable table : codeTables())
            QTest::newRow(qPrintable(codeTableInfo(table).name)) << table;
    }

    static void backedUpTables()
    {
        QTest::addColumn<CodeTable>("table");
        QTest::addColumn<const TableDescription *>("backup");
        QTest::newRow("airports") << CodeTable::Airports << &BackupTables::airports();
        QTest::newRow("airlines") << CodeTable::Airlines << &BackupTables::airlines();
        QTest::newRow("aircraft") << CodeTable::Aircraft << &BackupTables::aircraft();
        QTest::newRow("classes") << CodeTable::Classes << &BackupTables::classes();
    }

private slots:
    void initTestCase()
    {
        m_db.setDatabaseFile(m_dir.filePath(QStringLiteral("codes.db")));
        QVERIFY(m_db.createDatabaseFile());
        for (const CodeTable table : codeTables())
            QVERIFY2(m_db.execute(createStatement(table)), qPrintable(m_db.errorMessage()));
        QVERIFY(m_db.commit());
    }

    // Each description names exactly the columns the schema creates, spelled as created; its code
    // column is one of them, and its look-up's SELECT runs on the table.
    void columnsAreTheSchemas_data() { everyTable(); }

    void columnsAreTheSchemas()
    {
        QFETCH(CodeTable, table);
        const CodeTableInfo &info = codeTableInfo(table);
        QSet<QString> created;
        for (const QString &row : rows(m_db, QStringLiteral("select name from pragma_table_info('%1')").arg(info.name)))
            created << row;
        QCOMPARE(descriptionColumns(table), created);
        QCOMPARE(info.recordColumns.size(), created.size());
        QVERIFY(info.column(info.codeColumn));
        QVERIFY2(m_db.select(info.lookupSelect + QStringLiteral("1")), qPrintable(m_db.errorMessage()));
    }

    // A table's backup writes every column of the table once, so that its reload gives back what
    // the windows stored.
    void backupHoldsEveryColumn_data() { backedUpTables(); }

    void backupHoldsEveryColumn()
    {
        QFETCH(CodeTable, table);
        QFETCH(const TableDescription *, backup);
        QCOMPARE(codeTableNamed(backup->table), std::optional<CodeTable>(table));
        QSet<QString> written;
        for (const FieldDescription &field : backup->fields)
            written << field.column;
        QCOMPARE(written.size(), backup->fields.size());
        QCOMPARE(written, descriptionColumns(table));
    }

    // Whatever a window lets the user type into a code field, the reload takes back: a value of
    // every length up to the field's limit fits a line of the table's file, one longer does not
    // where the reload holds lines to the column, nor an empty one where the column is required.
    void reloadTakesWhatTheWindowsStore_data() { backedUpTables(); }

    void reloadTakesWhatTheWindowsStore()
    {
        QFETCH(CodeTable, table);
        QFETCH(const TableDescription *, backup);
        // A line that fits: a value for every field, numbers where numbers are read.
        QStringList line;
        for (const FieldDescription &field : backup->fields) {
            const CodeColumn *column = codeTableInfo(table).column(field.column);
            line << (column->number ? QStringLiteral("1.5") : QStringLiteral("A"));
        }
        QVERIFY(fits(*backup, line));
        for (qsizetype i = 0; i < backup->fields.size(); ++i) {
            const CodeColumn &column = *codeTableInfo(table).column(backup->fields.at(i).column);
            QStringList changed = line;
            for (int length = 1; length <= column.maxLength; ++length) {
                changed[i] = QString(length, QChar(0x00C9)); // two bytes a character in the file
                QVERIFY2(fits(*backup, changed), qPrintable(column.name + QString::number(length)));
            }
            if (!column.heldOnReload)
                continue;
            if (column.maxLength > 0) {
                changed[i] = QString(column.maxLength + 1, QLatin1Char('X'));
                QVERIFY2(!fits(*backup, changed), qPrintable(column.name));
            }
            changed[i].clear();
            QCOMPARE(fits(*backup, changed), !column.required);
            if (column.number) {
                changed[i] = QStringLiteral("north");
                QVERIFY2(!fits(*backup, changed), qPrintable(column.name));
            }
        }
    }

    // A write that names a column the table does not have runs nothing: no name from elsewhere
    // reaches a statement.
    void writeRefusesOtherColumns()
    {
        ChangeNotice changes;
        const CodeWrite::Columns columns = {{QStringLiteral("category"), QStringLiteral("Work")},
                                            {QStringLiteral("categoryName) values (1,2); --"), QStringLiteral("x")}};
        const CodeWrite::Result added = CodeWrite::add(m_db, changes, CodeTable::Categories, columns);
        QCOMPARE(added.outcome, CodeWrite::Outcome::Failed);
        QCOMPARE(
            CodeWrite::changeEvery(m_db, changes, CodeTable::Categories, QStringLiteral("Work"), std::nullopt, columns).outcome,
            CodeWrite::Outcome::Failed);
        QCOMPARE(rows(m_db, QStringLiteral("select count(*) from categories")), QStringList{QStringLiteral("0")});
        // A column named in another case is written under the table's own spelling.
        QCOMPARE(
            CodeWrite::add(m_db, changes, CodeTable::Categories, {{QStringLiteral("CATEGORY"), QStringLiteral("Work")}}).outcome,
            CodeWrite::Outcome::Done);
        QCOMPARE(rows(m_db, QStringLiteral("select category from categories")), QStringList{QStringLiteral("Work")});
    }
};

QTEST_GUILESS_MAIN(TestCodeTableDescription)
#include "tst_codetabledescription.moc"
