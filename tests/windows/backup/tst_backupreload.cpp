// Backup and Load in the Database Utilities window, over generated tables: whatever the windows
// can store comes back from its own backup as the same rows, and so do the bytes of values that
// other tools stored; a backup that its reload would refuse says so; no file empties a table by
// holding no row, and no file of one table loads into another.
#include "apptest.h"
#include "controls/windowregistry.h"
#include "dbfixtures.h"
#include "tablebuttons.h"
#include "testfiles.h"
#include "windows/general/menubar1.h"
#include "windows/utilities/dbutilswindow.h"

#include <QAction>
#include <QFileInfo>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <algorithm>

namespace {

using Table = TableButtons;

// The lengths a reload holds a code to, in characters: column, shortest, longest.
struct CodeRule
{
    QString column;
    int min;
    int max;
};
const QList<CodeRule> kCodeRules = {
    {"airportCode", 1, 3}, {"iataAircraftCode", 1, 3}, {"icaoAircraftCode", 0, 4}, {"class", 1, 2}};

// Values as the windows store them: text from their fields ("" when empty, never NULL), numbers
// as typed and read, times as "HH:MM:00" or NULL.
class RowMaker
{
public:
    explicit RowMaker(quint32 seed) : m_random(seed) {}

    int below(int n) { return int(m_random.bounded(n)); }

    // A code of min to max characters, sorting anywhere: digits and blanks sort first.
    QString code(int min, int max)
    {
        static const QString letters = QStringLiteral("09AZaz '-.É");
        QString s;
        const int length = min + below(max - min + 1);
        for (int i = 0; i < length; ++i)
            s += letters.at(below(int(letters.size())));
        return s;
    }

    QString line(bool required = false)
    {
        static const QStringList pieces = {"O'Hare",  "\"quoted\"", "Zürich", "東京", "a: b", ": lead", "x:y",
                                           " blank ", "NULL",       "null",   "-",    "0",    "1e5",    "it's",
                                           "ÅÄÖ",     "; drop",     "\\",     "%",    "?"};
        QString s;
        const int count = (required ? 1 : 0) + below(3);
        for (int i = 0; i < count; ++i)
            s += (i > 0 ? QStringLiteral(" ") : QString()) + pieces.at(below(int(pieces.size())));
        return s;
    }

    // Text of a field of several lines.
    QString lines()
    {
        QStringList parts;
        const int count = below(3);
        for (int i = 0; i < count; ++i)
            parts << line();
        return parts.join(u'\n');
    }

    // A number as the windows read it from typed text: NULL when the field was left empty.
    QVariant typedNumber(double limit, int decimals)
    {
        if (below(4) == 0)
            return QVariant();
        const double v = (m_random.generateDouble() * 2 - 1) * limit;
        return QString::number(v, 'f', below(decimals + 1)).toDouble();
    }

    QVariant time()
    {
        if (below(3) == 0)
            return QVariant();
        return QStringLiteral("%1:%2:00").arg(below(24), 2, 10, QLatin1Char('0')).arg(below(60), 2, 10, QLatin1Char('0'));
    }

    QString date() { return QDate(1990, 1, 1).addDays(below(15000)).toString(Qt::ISODate); }

    // Miles as the flight log holds them: whole numbers as integers, fractions as doubles.
    QVariant miles()
    {
        switch (below(3)) {
        case 0:
            return 0;
        case 1:
            return below(20000);
        default:
            return below(20000) + 0.5;
        }
    }

    // A value as another tool may store it: any bytes but a tab, a carriage return and U+2028,
    // which a backup line holds as a blank, a line end and a line end.
    QByteArray bytes(int min, int max)
    {
        QByteArray b;
        do {
            b.resize(min + below(max - min + 1));
            for (char &c : b) {
                do
                    c = char(below(256));
                while (c == '\t' || c == '\r');
            }
        } while (b.contains("\xE2\x80\xA8"));
        return b;
    }

    // A row of such values in the columns that hold text, within the code lengths the reload
    // holds every line to; times and numbers as the windows store them.
    QVariantList byteRow(const Table &table)
    {
        QVariantList row;
        for (const QString &column : table.columns) {
            const auto rule =
                std::find_if(kCodeRules.begin(), kCodeRules.end(), [&](const CodeRule &r) { return r.column == column; });
            if (rule != kCodeRules.end())
                row << bytes(rule->min, rule->max);
            else if (column.endsWith("Scheduled") || column.endsWith("Actual"))
                row << time();
            else if (column.endsWith("Miles"))
                row << miles();
            else if (column == "latitude" || column == "longitude" || column == "GMToffset")
                row << typedNumber(column == "GMToffset" ? 14 : 90, column == "GMToffset" ? 3 : 6);
            else if (column == "fltDate" || column == "toDate")
                row << bytes(column == "toDate" ? 1 : 0, 10); // an empty arrival date reloads as the departure
            else
                row << bytes(0, 16);
        }
        return row;
    }

    QVariantList row(const QString &table)
    {
        if (table == "airports")
            return {code(1, 3).toUpper(), line(true), line(true), typedNumber(90, 6), typedNumber(180, 6), typedNumber(14, 3)};
        if (table == "airlines")
            return {line(true), code(0, 2), code(0, 3), code(0, 3), line(), code(0, 2), code(0, 2), lines()};
        if (table == "aircraft")
            return {code(1, 3), code(0, 4), line(true), lines()};
        if (table == "classes")
            return {code(1, 2), line(true) + (below(2) ? "\nsecond line" : ""), lines()};
        const QString departure = date();
        return {departure,  code(0, 3), code(0, 5),
                code(0, 3), time(),     time(),
                code(0, 3), time(),     time(),
                lines(),    miles(),    code(0, 2),
                code(0, 4), code(0, 3), line(),
                line(),     miles(),    QDate::fromString(departure, Qt::ISODate).addDays(below(2)).toString(Qt::ISODate)};
    }

private:
    QRandomGenerator m_random;
};

// Rows that made a backup unloadable once: a code that sorts before every three-letter one, no
// coordinates on the first line, a name holding ": ", a ticket code typed as text.
QList<QVariantList> knownBreakers(const QString &table)
{
    const QVariant null;
    if (table == "airports")
        return {{"0A", "Strip", "Nowhere", null, null, null}, {" 1", "London: Heathrow", "London", 51.4775, -0.461389, null}};
    if (table == "airlines")
        return {{" Air", "", "", "74", "", "", "", ""}, {"0 Air", "", "", "abc", "", "", "", "a\nb"}};
    if (table == "aircraft")
        return {{"32", "", "Airbus", "narrow body"}, {"0", "", "Zero", ""}};
    if (table == "classes")
        return {{"0", "Zero", ""}, {"PE", "Premium\nEconomy", ""}};
    return {{"1990-01-01", "", "", "", null, null, "", null, null, "", 0, "", "", "", "", "", 0, "1990-01-01"}};
}

} // namespace

class TestBackupReload : public AppTest
{
    Q_OBJECT

    QPointer<DBUtilsWindow> w;

    void click(const char *button)
    {
        QPushButton *b = w->findChild<QPushButton *>(QString::fromLatin1(button));
        QVERIFY(b);
        b->click();
    }

    // The table's rows, each value passed through an SQL function (quote: so that its type counts
    // too; hex: its bytes), in a fixed order.
    QStringList content(const Table &table, const QString &function = "quote")
    {
        QStringList values;
        for (const QString &column : table.columns)
            values << function + "(" + column + ")";
        QStringList all = rows(t->db(), "select " + values.join(", ") + " from " + table.name);
        all.sort();
        return all;
    }

    // Replaces the table's rows, committed. Bytes are stored as text of those bytes, as other
    // tools may store them.
    void fill(const Table &table, const QList<QVariantList> &values)
    {
        QVERIFY(t->db().execute("delete from " + table.name));
        for (const QVariantList &row : values) {
            QStringList places;
            for (const QVariant &value : row)
                places << (value.typeId() == QMetaType::QByteArray ? "cast(? as text)" : "?");
            const QString sql =
                QString("insert into %1 (%2) values (%3)").arg(table.name, table.columns.join(','), places.join(','));
            QVERIFY2(t->db().execute(sql, row), qPrintable(t->db().errorMessage()));
        }
        QVERIFY(t->db().commit());
    }

    // Backs the table up into the file through its button, the save dialog answered.
    void backup(const Table &table, const QString &path)
    {
        t->prompts->chooseFile(path);
        click(table.backup);
    }

    // Loads the file into the table through its button, the question answered "Yes".
    void load(const Table &table, const QString &path)
    {
        t->prompts->answer("Yes");
        t->prompts->chooseFile(path);
        click(table.load);
    }

    QString refusal(const Table &table, const QString &path, const QString &what)
    {
        return (table.namesFile ? QFileInfo(path).fileName() : QString("The file you selected")) + what + " Please check it. "
               + table.word + " table not modified.";
    }

private slots:
    void init()
    {
        startWithDatabase();
        t->app->menuBar().item("UtilityDatabaseUtilities")->trigger();
        w = WindowRegistry::existing<DBUtilsWindow>();
        QVERIFY(w);
    }

    void everyTableComesBackAsStored_data()
    {
        QTest::addColumn<int>("table");
        for (int i = 0; i < tables().size(); ++i)
            QTest::newRow(qPrintable(tables().at(i).name)) << i;
    }

    void everyTableComesBackAsStored()
    {
        QFETCH(int, table);
        const Table &tbl = tables().at(table);
        const QString path = t->path("backup.txt");
        for (quint32 seed = 1; seed <= 12; ++seed) {
            RowMaker make(seed);
            QList<QVariantList> values = knownBreakers(tbl.name);
            const int count = make.below(30);
            for (int i = 0; i < count; ++i)
                values << make.row(tbl.name);
            // Now and then only the generated rows, now and then none at all.
            if (seed % 5 == 0)
                values = values.mid(knownBreakers(tbl.name).size());
            fill(tbl, values);
            const QStringList before = content(tbl);

            t->prompts->messages.clear();
            backup(tbl, path);
            load(tbl, path);
            QCOMPARE(t->prompts->messages,
                     QStringList({tbl.backupWord + "\n\nTable backup complete.", tbl.word + "\n\nTable load complete."}));
            const QStringList after = content(tbl);
            if (after != before) {
                for (qsizetype i = 0; i < std::max(before.size(), after.size()); ++i)
                    if (before.value(i) != after.value(i))
                        qWarning() << "seed" << seed << "stored" << before.value(i) << "reloaded" << after.value(i);
            }
            QCOMPARE(after, before);
        }
    }
    // Values that other tools stored, of any bytes (not UTF-8 among them), come back as the same
    // bytes, each field by itself, and the second backup is the first.
    void everyFieldKeepsItsBytes_data() { everyTableComesBackAsStored_data(); }
    void everyFieldKeepsItsBytes()
    {
        QFETCH(int, table);
        const Table &tbl = tables().at(table);
        for (quint32 seed = 1; seed <= 12; ++seed) {
            RowMaker make(seed);
            QList<QVariantList> values;
            const int count = 1 + make.below(30);
            for (int i = 0; i < count; ++i)
                values << make.byteRow(tbl);
            fill(tbl, values);
            const QStringList before = content(tbl, "hex");

            t->prompts->messages.clear();
            backup(tbl, t->path("first.txt"));
            load(tbl, t->path("first.txt"));
            backup(tbl, t->path("second.txt"));
            QCOMPARE(t->prompts->messages,
                     QStringList({tbl.backupWord + "\n\nTable backup complete.", tbl.word + "\n\nTable load complete.",
                                  tbl.backupWord + "\n\nTable backup complete."}));
            QCOMPARE(content(tbl, "hex"), before);
            QCOMPARE(readFile(t->path("second.txt")), readFile(t->path("first.txt")));
        }
    }

    // The backup of an empty table (a file of zero bytes) is refused by every reload of a table
    // that holds rows, which keeps them; into an empty table it changes nothing.
    void aFileOfNoRowNeverEmptiesATable_data() { everyTableComesBackAsStored_data(); }
    void aFileOfNoRowNeverEmptiesATable()
    {
        QFETCH(int, table);
        const Table &tbl = tables().at(table);
        const Table &classes = ::table("classes");
        const QString empty = t->path("ClassesBackup.txt");
        fill(classes, {});
        backup(classes, empty);
        QCOMPARE(readFile(empty), QByteArray());

        RowMaker make(table + 1);
        QList<QVariantList> values;
        for (int i = 0; i < 3; ++i)
            values << make.row(tbl.name);
        fill(tbl, values);
        const QStringList before = content(tbl);
        t->prompts->messages.clear();
        load(tbl, empty);
        QCOMPARE(t->prompts->messages,
                 QStringList(refusal(tbl, empty, " is empty. Loading it would delete every row of the " + tbl.name + " table.")));
        QCOMPARE(content(tbl), before);
        QVERIFY(!t->db().inTransaction());

        fill(tbl, {});
        t->prompts->messages.clear();
        load(tbl, empty);
        QCOMPARE(t->prompts->messages, QStringList(tbl.word + "\n\nTable load complete."));
        QCOMPARE(content(tbl), QStringList());
    }

    // A classes backup never loads as aircraft, however short its names, and an aircraft backup
    // never loads as classes, however short its codes: each reload refuses the other's file and
    // the table keeps its rows.
    void aircraftAndClassesFilesStayApart()
    {
        const Table &aircraft = table("aircraft");
        const Table &classes = table("classes");
        const QString classesFile = t->path("ClassesBackup.txt");
        const QString aircraftFile = t->path("AircraftBackup.txt");
        for (quint32 seed = 1; seed <= 12; ++seed) {
            RowMaker make(seed);
            QList<QVariantList> classRows, aircraftRows;
            for (int i = 1 + make.below(8); i > 0; --i)
                classRows << QVariantList{make.code(1, 2), make.code(0, 4), make.below(2) ? make.code(0, 4) : make.lines()};
            for (int i = 1 + make.below(8); i > 0; --i)
                aircraftRows << QVariantList{make.code(1, 2), make.code(0, 4), make.code(0, 4), make.lines()};
            fill(classes, classRows);
            fill(aircraft, aircraftRows);
            const QStringList classesBefore = content(classes);
            const QStringList aircraftBefore = content(aircraft);
            backup(classes, classesFile);
            backup(aircraft, aircraftFile);

            t->prompts->messages.clear();
            load(aircraft, classesFile);
            load(classes, aircraftFile);
            QCOMPARE(t->prompts->messages, QStringList({refusal(aircraft, classesFile, " is not of the proper format."),
                                                        refusal(classes, aircraftFile, " has the wrong number of elements.")}));
            QCOMPARE(content(aircraft), aircraftBefore);
            QCOMPARE(content(classes), classesBefore);
        }
    }

    // A row whose every field is written empty makes a line that the reload skips as no row, so
    // that it would give back fewer rows: the backup names such rows instead of saying it is
    // complete, after the rows that the reload refuses where there are both.
    void aBackupSaysWhichRowsItsReloadSkips_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("rows"); // inserted
        QTest::addColumn<QString>("message");
        const QString skips = "every field empty, and Load %1 skips such a line as no row, so that the reload gives back fewer "
                              "rows than the %2 table holds:";
        const QString correct = "\n\nCorrect these rows, then back up the table again.";
        const QString aerLingus = "insert into airlines (airlineName, iataCode) values ('Aer Lingus', 'EI')";
        // clang-format off
        QTest::newRow("airlines, empty texts") << "airlines" << QStringList({aerLingus, "insert into airlines values ('', '', '', '', '', '', '', '')"}) << "Airlines\n\nThe backup file was written, but 1 row has " + skips.arg("Airlines", "airlines") + "\nline 1" + correct;
        QTest::newRow("airlines, NULLs") << "airlines" << QStringList({aerLingus, "insert into airlines (airlineName) values (NULL)", "insert into airlines (airlineName) values ('')"}) << "Airlines\n\nThe backup file was written, but 2 rows have " + skips.arg("Airlines", "airlines") + "\nline 1\nline 2" + correct;
        QTest::newRow("classes, with a row refused") << "classes" << QStringList({"insert into classes values ('Y', 'Economy', '')", "insert into classes values ('ABC', 'Long', 'x')", "insert into classes values (NULL, '', NULL)"}) << "Classes\n\nThe backup file was written, but 1 row does not fit the classes table as Load Classes reads it back, and the reload refuses the whole file:\nline 2: ABC Long x\n\n1 row has " + skips.arg("Classes", "classes") + "\nline 1" + correct;
        // clang-format on
    }
    void aBackupSaysWhichRowsItsReloadSkips()
    {
        QFETCH(QString, name);
        QFETCH(QStringList, rows);
        QFETCH(QString, message);
        for (const QString &row : rows)
            QVERIFY2(t->db().execute(row), qPrintable(t->db().errorMessage()));
        QVERIFY(t->db().commit());
        const QString path = t->path("backup.txt");
        backup(table(name), path);
        QCOMPARE(t->prompts->messages, QStringList(message));
        QCOMPARE(readFile(path).count('\n'), rows.size());
    }

    // Rows stored by other tools or an older version with codes that a reload refuses (empty, too
    // long) are written, and the backup names them instead of saying it is complete; a backup
    // that says so reloads.
    void aBackupSaysWhichRowsCannotComeBack_data()
    {
        QTest::addColumn<int>("table");
        for (int i = 0; i < tables().size(); ++i)
            if (QStringList({"airports", "aircraft", "classes"}).contains(tables().at(i).name))
                QTest::newRow(qPrintable(tables().at(i).name)) << i;
    }
    void aBackupSaysWhichRowsCannotComeBack()
    {
        QFETCH(int, table);
        const Table &tbl = tables().at(table);
        const QString path = t->path("backup.txt");
        const QStringList codes = {"", " ", " A", "A ", "AB", "ABC", "ABCD", "ABCDE", "É"};
        for (quint32 seed = 1; seed <= 12; ++seed) {
            RowMaker make(seed);
            QList<QVariantList> values;
            for (int i = 1 + make.below(12); i > 0; --i) {
                QVariantList row = make.row(tbl.name);
                for (const CodeRule &rule : kCodeRules)
                    if (const qsizetype k = tbl.columns.indexOf(rule.column); k >= 0 && make.below(2))
                        row[k] = codes.at(make.below(int(codes.size())));
                values << row;
            }
            fill(tbl, values);
            const QStringList before = content(tbl);
            t->prompts->messages.clear();
            backup(tbl, path);

            // The lines whose codes the reload refuses, by their number in the file.
            QStringList refused;
            const QList<QByteArray> lines = readFile(path).split('\n');
            for (qsizetype n = 0; n < lines.size(); ++n) {
                const QList<QByteArray> fields = lines.at(n).split('\t');
                for (const CodeRule &rule : kCodeRules) {
                    const qsizetype k = tbl.columns.indexOf(rule.column);
                    const qsizetype length = k < 0 ? 0 : QString::fromUtf8(fields.value(k)).size();
                    if (k >= 0 && !lines.at(n).isEmpty() && (length < rule.min || length > rule.max)) {
                        refused << QString("line %1: ").arg(n + 1);
                        break;
                    }
                }
            }
            const QString shown = t->prompts->messages.value(0);
            if (refused.isEmpty()) {
                QCOMPARE(shown, tbl.backupWord + "\n\nTable backup complete.");
                load(tbl, path);
                QCOMPARE(t->prompts->messages.last(), tbl.word + "\n\nTable load complete.");
                QCOMPARE(content(tbl), before);
                continue;
            }
            const QString count = refused.size() == 1 ? "1 row does not" : QString("%1 rows do not").arg(refused.size());
            QVERIFY2(shown.startsWith(tbl.backupWord + "\n\nThe backup file was written, but " + count + " fit the " + tbl.name
                                      + " table as Load " + tbl.word + " reads it back"),
                     qPrintable(shown));
            for (const QString &line : refused.mid(0, 5))
                QVERIFY2(shown.contains("\n" + line), qPrintable(line + " not named in: " + shown));
            QCOMPARE(shown.count("\nline "), std::min<qsizetype>(refused.size(), 5));
            QVERIFY(shown.endsWith("\n\nCorrect these rows, then back up the table again."));
            // The reload refuses the file, as the backup said.
            load(tbl, path);
            QVERIFY(!t->prompts->messages.last().contains("Table load complete."));
            QCOMPARE(content(tbl), before);
        }
    }
};

QTEST_MAIN(TestBackupReload)
#include "tst_backupreload.moc"
