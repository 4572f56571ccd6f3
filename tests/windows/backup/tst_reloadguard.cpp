// No reload leaves a table with fewer rows than it held, nor replaces its rows with rows that carry
// fewer than half of its codes, unless the user agreed to a question naming both counts or the
// codes that would go, on the Load Tables page and inside Recreate tables alike: a file of no row
// (empty, or lines of empty fields alone) is refused and the table keeps its rows, and a refused or
// declined table is never told as loaded.
#include "apptest.h"
#include "base/workapart.h"
#include "controls.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "data/common/changenotice.h"
#include "dbfixtures.h"
#include "newconnections.h"
#include "tablebuttons.h"
#include "testfiles.h"
#include "turncounter.h"
#include "windows/codes/airportwindow.h"
#include "windows/flights/vexawindow.h"
#include "windows/general/menubar1.h"
#include "windows/utilities/dbutilswindow.h"

#include <QAction>
#include <QFileInfo>
#include <QLocale>
#include <QPushButton>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSet>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <memory>
#include <vector>

#include <sqlite3.h>

namespace {

using Table = TableButtons;

// The column a reload counts the codes of, and its field in the table's file: the first, but for
// the airlines, whose code is the IATA code.
QString codeColumn(const Table &table)
{
    return table.name == "airlines" ? QString("iataCode") : table.columns.first();
}
int codeField(const Table &table)
{
    return table.name == "airlines" ? 2 : 0;
}
QString codeWord(const Table &table)
{
    static const QHash<QString, QString> words = {{"airports", "airport code"},
                                                  {"airlines", "airline code"},
                                                  {"aircraft", "aircraft code"},
                                                  {"classes", "class code"},
                                                  {"flightlog", "flight date"}};
    return words.value(table.name);
}

// The lines of a file that hold a row: those with something besides tabs. Line ends are LF, CRLF
// or CR.
QList<QByteArray> rowLines(const QByteArray &bytes)
{
    QList<QByteArray> lines;
    for (const QByteArray &line : QByteArray(bytes).replace("\r\n", "\n").replace('\r', '\n').split('\n'))
        if (!QByteArray(line).replace('\t', "").isEmpty())
            lines << line;
    return lines;
}

// Files of every shape: the lines of each table's backup with codes within and past the lengths
// the reloads hold them to, lines of empty fields or of blanks, and mixtures of them.
class FileMaker
{
public:
    explicit FileMaker(quint32 seed) : m_random(seed) {}

    int below(int n) { return int(m_random.bounded(n)); }

    QByteArray text(int min, int max)
    {
        static const QByteArray letters = "ABCXYZabcxyz019 ";
        QByteArray s;
        for (int i = min + below(max - min + 1); i > 0; --i)
            s += letters.at(below(int(letters.size())));
        return s;
    }

    QByteArray number() { return below(5) == 0 ? QByteArray() : QByteArray::number(below(180) - 90) + ".5"; }

    // A code mostly within the lengths a reload holds it to, now and then empty or past them.
    QByteArray code(int max) { return below(10) ? text(1, max) : below(2) ? QByteArray() : text(max + 1, max + 2); }

    QByteArray line(const QString &shape) { return fields(shape).join('\t'); }

    QList<QByteArray> fields(const QString &shape)
    {
        QList<QByteArray> f;
        if (shape == "airports")
            f = {code(3), text(1, 8), text(1, 8), number(), number(), number()};
        else if (shape == "airlines")
            f = {text(0, 8), text(0, 6), code(2), code(3), code(3), code(2), code(2), text(0, 6)};
        else if (shape == "aircraft")
            f = {code(3), code(4), text(1, 8), text(0, 6)};
        else if (shape == "classes")
            f = {code(2), text(0, 6), text(0, 6)};
        else
            f = QList<QByteArray>{"2024-01-0" + QByteArray::number(1 + below(9)), code(3), code(4), code(3), "NULL", "08:00:00"}
                + QList<QByteArray>{code(3), "NULL", "NULL", text(0, 6), QByteArray::number(below(5000)), code(2)}
                + QList<QByteArray>{text(0, 3), code(4), text(0, 6), text(0, 6), "0", ""};
        if (shape == "aircraft" && below(2))
            f.removeLast(); // an older aircraft backup: three fields
        if (shape == "flightlog" && below(3) == 0)
            f.removeLast(); // the old form: 17 fields
        return f;
    }

    QByteArray blankLine() { return QByteArray(below(20), '\t'); }
    QByteArray whitespaceLine() { return below(2) ? QByteArray(1 + below(3), ' ') : " \t \t" + QByteArray(below(4), '\t'); }

    // A file of some shape of up to rows + 2 lines, ended as a file may be: mostly the lines of
    // the table's own backup, else those of another table, blank lines, or a mixture; or lines of
    // the table's own of up to twice as many as the table's rows, carrying from none to all of the
    // codes the table's rows carry (S1 to S<rows>, in either case) in its code field.
    QByteArray file(const Table &own, int rows)
    {
        QList<QByteArray> lines;
        int count = 1 + below(rows + 2);
        const int shape = below(12);
        const QString other = tables().at(below(5)).name;
        const int withCodes = below(5); // in fourths of the lines
        if (shape >= 10)
            count = 1 + below(2 * rows + 3);
        for (int i = 0; i < count; ++i) {
            if (shape >= 10) {
                QList<QByteArray> f = fields(own.name);
                if (below(4) < withCodes)
                    f[codeField(own)] = (below(2) ? "S" : "s") + QByteArray::number(1 + below(rows));
                lines << f.join('\t');
            } else if (shape < 4) // the table's own backup, now and then with blank lines among its rows
                lines << (below(6) == 0 ? blankLine() : line(own.name));
            else if (shape == 4)
                lines << (below(6) == 0 ? blankLine() : line(other));
            else if (shape == 5)
                lines << blankLine();
            else if (shape == 6)
                lines << whitespaceLine();
            else if (shape == 7)
                lines << (below(2) ? blankLine() : whitespaceLine());
            else
                lines << line(tables().at(below(5)).name);
        }
        if (shape == 9)
            return QByteArray();
        const QByteArray end = below(3) == 0 ? "\r\n" : "\n";
        QByteArray bytes = lines.join(end);
        if (below(2))
            bytes += end;
        return bytes;
    }

private:
    QRandomGenerator m_random;
};

// Counts SQLite's sleeps on the windows' thread while it lives: the waits of a connection's busy
// handler for a lock held elsewhere, which sleep through the default VFS.
class LockWaitsHere
{
public:
    LockWaitsHere() : m_vfs(sqlite3_vfs_find(nullptr)), m_sleep(m_vfs->xSleep)
    {
        s_self = this;
        m_vfs->xSleep = &sleep;
    }
    ~LockWaitsHere()
    {
        m_vfs->xSleep = m_sleep;
        s_self = nullptr;
    }
    LockWaitsHere(const LockWaitsHere &) = delete;
    LockWaitsHere &operator=(const LockWaitsHere &) = delete;
    int count() const { return m_count; }

private:
    static int sleep(sqlite3_vfs *vfs, int microseconds)
    {
        if (QThread::currentThread() == qApp->thread())
            ++s_self->m_count;
        return s_self->m_sleep(vfs, microseconds);
    }
    static inline LockWaitsHere *s_self = nullptr;
    sqlite3_vfs *m_vfs;
    int (*m_sleep)(sqlite3_vfs *, int);
    int m_count = 0;
};

} // namespace

class TestReloadGuard : public AppTest
{
    Q_OBJECT

    QPointer<DBUtilsWindow> w;
    QStringList m_replaceQuestions; // the questions about fewer rows or codes kept, as asked
    QString m_answerFewer;          // the answer they get

    void click(const char *button)
    {
        QPushButton *b = w->findChild<QPushButton *>(QString::fromLatin1(button));
        QVERIFY(b);
        b->click();
    }

    // Every value of every row with its type, in the order of the rows.
    QStringList content(const Table &table)
    {
        QStringList values;
        for (const QString &column : table.columns)
            values << "typeof(" + column + ")||':'||hex(" + column + ")";
        return rows(t->db(), "select " + values.join(", ") + " from " + table.name + " order by rowid");
    }

    // The table holds these rows, committed: rows S1 to Sn in the first column and the code
    // column, their other columns empty.
    void seed(const Table &table, int count)
    {
        QStringList statements = {"delete from " + table.name};
        QStringList columns = {table.columns.first()};
        if (codeColumn(table) != columns.first())
            columns << codeColumn(table);
        for (int i = 1; i <= count; ++i)
            statements << QString("insert into %1 (%2) values ('S%3'%4)")
                              .arg(table.name, columns.join(','))
                              .arg(i)
                              .arg(columns.size() > 1 ? QString(", 'S%1'").arg(i) : QString());
        alter(t->databasePath(), statements);
    }

    // Answers the questions as they come: the re-creation's "Yes"; the target's reload "Yes" with
    // the file; every other reload "No"; a question about fewer rows with m_answerFewer.
    void answerFor(const Table &target, const QString &path)
    {
        t->prompts->whileShown = [this, &target, path](const QString &text) {
            if (text.startsWith("Recreate main tables")) {
                t->prompts->answer("Yes");
            } else if (text.startsWith("Reload " + target.word + " Table")) {
                t->prompts->answer("Yes");
                t->prompts->chooseFile(path);
            } else if (text.startsWith("Reload ")) {
                t->prompts->answer("No");
            } else if (text.endsWith(" Replace them?")) {
                m_replaceQuestions << text;
                t->prompts->answer(m_answerFewer);
            }
        };
    }

    // The question before the file's rows replace the table's: what the file holds, then fewer
    // rows than the table held, and fewer than half of the codes it held kept, where that is so.
    QString replaceQuestion(const QString &path, qsizetype fileRows, const Table &table, qsizetype held, qsizetype kept = 0,
                            qsizetype heldCodes = 0)
    {
        const QLocale locale;
        QString question =
            QString("%1 holds %2 %3").arg(QFileInfo(path).fileName(), locale.toString(fileRows), fileRows == 1 ? "row" : "rows");
        if (fileRows < held)
            question += QString("; the %1 table holds %2").arg(table.name, locale.toString(held));
        if (2 * kept < heldCodes)
            question += QString("; %1 of the %2 %3%4 stored %5 among them")
                            .arg(locale.toString(kept), locale.toString(heldCodes), codeWord(table), heldCodes == 1 ? "" : "s",
                                 heldCodes == 1 ? "is" : "are");
        return question + ". Replace them?";
    }

    QString loaded(const Table &table) { return table.word + "\n\nTable load complete."; }

    // Recreate tables, only the target's reload answered "Yes".
    void recreate(const Table &target, const QString &path)
    {
        answerFor(target, path);
        click("PushButton13");
        t->prompts->whileShown = {};
    }

    void reload(const Table &target, const QString &path)
    {
        answerFor(target, path);
        click(target.load);
        t->prompts->whileShown = {};
    }

    QStringList others(const Table &target)
    {
        QStringList words;
        for (const char *name : {"flightlog", "classes", "airports", "airlines", "aircraft"})
            if (target.name != QLatin1String(name))
                words << table(QString::fromLatin1(name)).word;
        return words;
    }

private slots:
    void init()
    {
        startWithDatabase();
        t->app->menuBar().item("UtilityDatabaseUtilities")->trigger();
        w = WindowRegistry::existing<DBUtilsWindow>();
        QVERIFY(w);
        m_replaceQuestions.clear();
        for (const Table &table : tables())
            seed(table, 2);
    }

    // Re-creation holds a reload to the rows it set aside, not to the empty table it just created:
    // a file of no row is refused, the table gets its rows back, and the closing message counts it
    // among the tables that kept their rows.
    void recreationRefusesAFileOfNoRow_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        for (const char *name : {"flightlog", "classes"}) {
            QTest::addRow("%s, 0 bytes", name) << QString(name) << QByteArray();
            QTest::addRow("%s, tabs alone", name)
                << QString(name) << QByteArray("\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\t\r\n\t\t\r\n");
        }
    }
    void recreationRefusesAFileOfNoRow()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        const Table &target = table(name);
        seed(target, 6);
        const QStringList before = content(target);
        const QString path = t->path("empty.txt");
        writeFile(path, bytes);
        recreate(target, path);

        const QString subject = name == "classes" ? "empty.txt" : "The file you selected";
        QCOMPARE(
            t->prompts->messages,
            QStringList({subject + " is empty. Loading it would delete every row of the " + name + " table. Please check it. "
                             + target.word + " table not modified.",
                         "Finished\n\nThe tables were recreated. No table was loaded; every table kept its previous rows."}));
        QCOMPARE(content(target), before);
        QVERIFY(!t->db().inTransaction());
    }

    // A line whose every field is empty is no row, wherever it stands: a file of them alone is an
    // empty file, which the page refuses; the real rows between them load.
    void linesOfEmptyFieldsAreNoRows_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("stored"); // the first column; none: refused as empty
        const QStringList refused;
        // clang-format off
        QTest::newRow("airlines, 7 tabs") << "airlines" << QByteArray("\t\t\t\t\t\t\t\n") << refused;
        QTest::newRow("airlines, 7 tabs, CRLF, no last line end") << "airlines" << QByteArray("\t\t\t\t\t\t\t\r\n\t\t\t\t\t\t\t") << refused;
        QTest::newRow("flightlog, 17 tabs") << "flightlog" << QByteArray(17, '\t') + "\n" << refused;
        QTest::newRow("flightlog, 17 tabs, CRLF") << "flightlog" << QByteArray(17, '\t') + "\r\n" + QByteArray(17, '\t') + "\r\n" << refused;
        QTest::newRow("classes, blank lines among rows") << "classes" << QByteArray("\t\t\r\nF\tFirst\t\r\n\t\t\r\nY\tEconomy\t\r\n\t\t\r\n") << QStringList({"F", "Y"});
        QTest::newRow("airlines, blank lines among rows") << "airlines" << QByteArray("\t\t\t\t\t\t\t\nAer Lingus\t\tEI\tEIN\t053\t\t\t\n\t\t\t\t\t\t\t\nQantas\t\tQF\tQFA\t081\t\t\t\n\t\t\t\t\t\t\t") << QStringList({"Aer Lingus", "Qantas"});
        QTest::newRow("flightlog, blank lines among rows") << "flightlog" << QByteArray(17, '\t') + "\n2024-03-01\tBA\t117\tLHR\tNULL\tNULL\tJFK\tNULL\tNULL\t\t0\tJ\t\t\t\t\t0\t\n" + QByteArray(17, '\t') + "\n2024-03-02\tBA\t118\tJFK\tNULL\tNULL\tLHR\tNULL\tNULL\t\t0\tJ\t\t\t\t\t0\t\n" << QStringList({"2024-03-01", "2024-03-02"});
        // clang-format on
    }
    void linesOfEmptyFieldsAreNoRows()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, stored);
        const Table &target = table(name);
        // Rows go into an empty table, which no question guards; no row is refused for a table
        // that holds some.
        if (!stored.isEmpty())
            seed(target, 0);
        const QStringList before = content(target);
        const QString path = t->path("in.txt");
        writeFile(path, bytes);
        reload(target, path);
        if (stored.isEmpty()) {
            const QString subject = name == "classes" ? "in.txt" : "The file you selected";
            QCOMPARE(t->prompts->messages, QStringList(subject + " is empty. Loading it would delete every row of the " + name
                                                       + " table. Please check it. " + target.word + " table not modified."));
            QCOMPARE(content(target), before);
        } else {
            QCOMPARE(t->prompts->messages, QStringList(loaded(target)));
            QCOMPARE(rows(t->db(), "select " + target.columns.first() + " from " + name + " order by rowid"), stored);
        }
        QVERIFY(!t->db().inTransaction());
    }

    // A classes backup whose codes the classes window would not store still fits the aircraft
    // table: Load Aircraft asks before 3 rows of none of its codes replace 5, "No" the default; "No" and Escape leave
    // the table as it was, "Yes" loads them.
    void fewerRowsAreAskedFor_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("No") << "No";
        QTest::newRow("Escape") << "";
        QTest::newRow("Yes") << "Yes";
    }
    void fewerRowsAreAskedFor()
    {
        QFETCH(QString, answer);
        const Table &aircraft = table("aircraft");
        seed(aircraft, 5);
        const QStringList before = content(aircraft);
        const QString path = t->path("ClassesBackup.txt");
        writeFile(path, "Y\tEco\t\nJ\tBiz\t\nPRM\tPrem\t\n");
        t->prompts->answer("Yes");
        t->prompts->chooseFile(path);
        t->prompts->answer(answer);
        click(aircraft.load);

        QCOMPARE(t->prompts->questions.size(), 2);
        const Question &q = t->prompts->questions.last();
        QCOMPARE(q.message, QString("ClassesBackup.txt holds 3 rows; the aircraft table holds 5; 0 of the 5 aircraft codes "
                                    "stored are among them. Replace them?"));
        QCOMPARE(q.actionCaption, QString("No"));
        QCOMPARE(q.alternateCaption, QString("Yes"));
        QCOMPARE(q.escapeCaption, QString("No"));
        if (answer == "Yes") {
            QCOMPARE(t->prompts->messages, QStringList(loaded(aircraft)));
            QCOMPARE(rows(t->db(), "select iataAircraftCode, icaoAircraftCode from aircraft order by rowid"),
                     QStringList({"Y|Eco", "J|Biz", "PRM|Prem"}));
        } else {
            QCOMPARE(t->prompts->messages, QStringList());
            QCOMPARE(content(aircraft), before);
        }
        QVERIFY(!t->db().inTransaction());
    }

    // The table's own backup (as many rows) and a file into an empty table are not asked about.
    void noQuestionWithoutALoss()
    {
        const Table &classes = table("classes");
        const QString path = t->path("ClassesBackup.txt");
        t->prompts->chooseFile(path);
        click("PushButton8");
        t->prompts->answer("Yes");
        t->prompts->chooseFile(path);
        click(classes.load);
        seed(classes, 0);
        t->prompts->answer("Yes");
        t->prompts->chooseFile(path);
        click(classes.load);
        QCOMPARE(t->prompts->questions.size(), 2);
        QCOMPARE(t->prompts->messages, QStringList({"Classes\n\nTable backup complete.", loaded(classes), loaded(classes)}));
        QCOMPARE(rows(t->db(), "select class from classes order by rowid"), QStringList({"S1", "S2"}));
    }

    // Load FlightLog, with the flight window open, counts the flights and dates held, empties the
    // log and puts the file's flights in on a connection of its own, and commits there once asked,
    // the windows turning under the wait cursor meanwhile: the windows' connection runs none of it.
    // The question, the rows, the notice of the change and the messages are as they were.
    void flightLogLoadRunsApartFromTheWindows_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Yes") << "Yes";
        QTest::newRow("No") << "No";
    }
    void flightLogLoadRunsApartFromTheWindows()
    {
        QFETCH(QString, answer);
        const Table &flights = table("flightlog");
        seed(flights, 6);
        const QStringList before = content(flights);
        VexaWindow::bringForward();
        const QString path = t->path("flights.txt");
        writeFile(path, "2024-03-01\tBA\t117\tLHR\tNULL\tNULL\tJFK\tNULL\tNULL\t\t0\tJ\t\t\t\t\t0\t\n"
                        "2024-03-02\tBA\t118\tJFK\tNULL\tNULL\tLHR\tNULL\tNULL\t\t0\tJ\t\t\t\t\t0\t\n");
        m_answerFewer = answer;
        int turnsBeforeQuestion = -1;
        TurnCounter turns;
        const QSignalSpy replaced(&t->app->changes(), &ChangeNotice::flightsReplaced);
        const QStringList onWindows = {"select count", "select distinct", "delete", "insert", "commit", "rollback"};
        std::vector<std::unique_ptr<StatementCounter>> windowsStatements;
        for (const QString &prefix : onWindows)
            windowsStatements.push_back(std::make_unique<StatementCounter>(t->db(), prefix));
        const StatementsOnNewConnections deletesApart("delete from flightlog");
        const StatementsOnNewConnections datesApart("select distinct fltDate from flightlog");
        answerFor(flights, path);
        const auto questions = t->prompts->whileShown;
        t->prompts->whileShown = [&](const QString &text) {
            if (text.endsWith(" Replace them?"))
                turnsBeforeQuestion = turns.turns;
            questions(text);
        };
        click(flights.load);
        t->prompts->whileShown = {};
        turns.stop();

        QCOMPARE(m_replaceQuestions, QStringList(replaceQuestion(path, 2, flights, 6, 0, 6)));
        QVERIFY2(turnsBeforeQuestion >= 1, qPrintable(QString::number(turnsBeforeQuestion)));
        QVERIFY(turns.waitCursor);
        QVERIFY(!QApplication::overrideCursor());
        for (qsizetype i = 0; i < onWindows.size(); ++i)
            QVERIFY2(windowsStatements.at(i)->count() == 0, qPrintable(onWindows.at(i)));
        QCOMPARE(deletesApart.count(), 1);
        QCOMPARE(datesApart.count(), 1);
        VexaWindow *window = WindowRegistry::existing<VexaWindow>();
        QVERIFY(window);
        if (answer == "Yes") {
            QCOMPARE(t->prompts->messages, QStringList(loaded(flights)));
            QCOMPARE(replaced.count(), 1);
            QCOMPARE(rows(t->db(), "select fltDate, fltNum from flightlog order by rowid"),
                     QStringList({"2024-03-01|117", "2024-03-02|118"}));
            QCOMPARE(window->queryListing->listCount(), 2);
        } else {
            QCOMPARE(t->prompts->messages, QStringList());
            QCOMPARE(replaced.count(), 0);
            QCOMPARE(content(flights), before);
            QCOMPARE(window->queryListing->listCount(), 6);
        }
        QVERIFY(!t->db().inTransaction());
    }

    // Re-creation asks the same question, with the rows it set aside; "No" gives them back.
    void recreationAsksBeforeFewerRows()
    {
        const Table &flights = table("flightlog");
        seed(flights, 6);
        const QStringList before = content(flights);
        const QString path = t->path("flights.txt");
        writeFile(path, "2024-03-01\tBA\t117\tLHR\tNULL\tNULL\tJFK\tNULL\tNULL\t\t0\tJ\t\t\t\t\t0\t\n");
        m_answerFewer = "No";
        recreate(flights, path);
        QCOMPARE(m_replaceQuestions, QStringList(replaceQuestion(path, 1, flights, 6, 0, 6)));
        QCOMPARE(t->prompts->messages,
                 QStringList("Finished\n\nThe tables were recreated. No table was loaded; every table kept its previous rows."));
        QCOMPARE(content(flights), before);
    }

    // A file of another table with as many rows as the table or more is asked about when its rows
    // carry few of the codes stored, naming what would go, "No" the default, through Load Tables
    // and Recreate tables alike: an older aircraft file of two-letter codes into the shipped
    // classes, flight rows cut to eight fields into the shipped airlines. "No" and Escape keep the
    // rows; "Yes" loads the file.
    void anotherTablesFileIsAskedFor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("recreation");
        QTest::addColumn<QString>("answer");
        for (const char *name : {"classes", "airlines"})
            for (const bool recreation : {false, true})
                for (const char *answer : {"No", "", "Yes"})
                    QTest::addRow("%s, %s, %s", name, recreation ? "Recreate tables" : "Load Tables", *answer ? answer : "Escape")
                        << QString(name) << recreation << QString(answer);
    }
    void anotherTablesFileIsAskedFor()
    {
        QFETCH(QString, name);
        QFETCH(bool, recreation);
        QFETCH(QString, answer);
        const Table &target = table(name);
        const bool classes = name == "classes";
        seed(target, 0);
        reload(target, QString(VEXA_DATA_DIR) + (classes ? "/Classes.txt" : "/Airlines.txt"));
        QCOMPARE(t->prompts->messages, QStringList(loaded(target)));
        const QStringList before = content(target);

        QList<QByteArray> lines;
        if (classes) {
            // The shipped aircraft as an older file of two-letter codes and no remarks.
            const QList<QByteArray> aircraft = readFile(QString(VEXA_DATA_DIR) + "/Aircraft.txt").trimmed().split('\n');
            for (const QByteArray &line : aircraft.mid(0, 40))
                lines << line.left(2) + line.mid(line.indexOf('\t'));
        } else {
            // The sample flights, forty times over, cut to eight fields.
            const QList<QByteArray> flights = readFile(QString(VEXA_DATA_DIR) + "/Flightlog Sample.txt").trimmed().split('\n');
            for (int i = 0; i < 40; ++i)
                for (const QByteArray &line : flights)
                    lines << line.split('\t').mid(0, 8).join('\t');
        }
        const QString path = t->path(classes ? "AircraftBackup.txt" : "FlightlogBackup.txt");
        writeFile(path, lines.join('\n') + '\n');
        t->prompts->messages.clear();
        m_answerFewer = answer;
        if (recreation)
            recreate(target, path);
        else
            reload(target, path);

        const QString question =
            classes ? replaceQuestion(path, 40, target, 26, 0, 26) : replaceQuestion(path, 1280, target, 1184, 0, 950);
        QVERIFY(question.contains(classes ? "AircraftBackup.txt holds 40 rows; 0 of the 26 class codes stored are among them."
                                          : "FlightlogBackup.txt holds 1" + QLocale().groupSeparator()
                                                + "280 rows; 0 of the 950 airline codes stored are among them."));
        QCOMPARE(m_replaceQuestions, QStringList(question));
        const auto asked = std::find_if(t->prompts->questions.cbegin(), t->prompts->questions.cend(),
                                        [&question](const Question &q) { return q.message == question; });
        QVERIFY(asked != t->prompts->questions.cend());
        QCOMPARE(asked->actionCaption, QString("No"));
        QCOMPARE(asked->escapeCaption, QString("No"));
        if (answer == "Yes") {
            QVERIFY(t->prompts->messages.contains(loaded(target)));
            QCOMPARE(rows(t->db(), "select count(*) from " + name), QStringList(QString::number(lines.size())));
        } else {
            QVERIFY(!t->prompts->messages.contains(loaded(target)));
            QCOMPARE(content(target), before);
        }
        QVERIFY(!t->db().inTransaction());
    }

    // A shipped reference file over a table loaded from an older one (here: one of every four lines
    // left out) is not asked about; the older one over the newer is asked about its fewer rows
    // alone, as it keeps most of the codes.
    void updatedReferenceFilesAreNotAsked_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("airports") << "airports"
                                  << "Airports.txt";
        QTest::newRow("airlines") << "airlines"
                                  << "Airlines.txt";
        QTest::newRow("aircraft") << "aircraft"
                                  << "Aircraft.txt";
        QTest::newRow("classes") << "classes"
                                 << "Classes.txt";
    }
    void updatedReferenceFilesAreNotAsked()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        const Table &target = table(name);
        const QString shipped = QString(VEXA_DATA_DIR) + "/" + file;
        const QList<QByteArray> lines = readFile(shipped).trimmed().split('\n');
        QList<QByteArray> older;
        for (qsizetype i = 0; i < lines.size(); ++i)
            if (i % 4 != 3)
                older << lines.at(i);
        const QString olderPath = t->path("older.txt");
        writeFile(olderPath, older.join('\n') + '\n');

        seed(target, 0);
        m_answerFewer = "Yes";
        reload(target, olderPath);
        reload(target, shipped);
        QCOMPARE(m_replaceQuestions, QStringList());
        reload(target, olderPath);
        QCOMPARE(m_replaceQuestions, QStringList(replaceQuestion(olderPath, older.size(), target, lines.size())));
        QCOMPARE(t->prompts->messages, QStringList({loaded(target), loaded(target), loaded(target)}));
    }

    // The property, over generated files of every shape, into each table through its button and
    // through re-creation: the table ends as it was, byte for byte, or holding exactly the file's
    // rows; fewer rows than it held, or rows that carry fewer than half of its codes, only after
    // "Yes" to the question naming both counts or the codes kept. Only a table that took the file
    // is told as loaded.
    void everyFileLeavesTheRowsOrIsAskedFor_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("recreation");
        for (const Table &table : tables())
            for (const bool recreation : {false, true})
                QTest::addRow("%s, %s", qPrintable(table.name), recreation ? "Recreate tables" : "Load Tables")
                    << table.name << recreation;
    }
    void everyFileLeavesTheRowsOrIsAskedFor()
    {
        QFETCH(QString, name);
        QFETCH(bool, recreation);
        const Table &target = table(name);
        const QString path = t->path("picked.txt");
        int files = 0, tookFile = 0, keptRows = 0, questions = 0, codeQuestions = 0, unasked = 0;
        // Re-creation runs every table's steps and compacts the file: fewer rounds.
        const quint32 rounds = recreation ? 16 : 40;
        for (quint32 round = 1; round <= rounds; ++round) {
            FileMaker make(round * 7 + quint32(recreation));
            const int held = 1 + make.below(5);
            seed(target, held);
            const QStringList before = content(target);
            const QByteArray bytes = make.file(target, held);
            writeFile(path, bytes);
            m_replaceQuestions.clear();
            m_answerFewer = make.below(2) ? "Yes" : "No";
            t->prompts->messages.clear();
            if (recreation)
                recreate(target, path);
            else
                reload(target, path);
            const QString context = QString("round %1, file:\n%2").arg(round).arg(QString::fromUtf8(bytes.left(400)));
            QVERIFY2(!t->db().inTransaction(), qPrintable(context));

            const QList<QByteArray> fileRows = rowLines(bytes);
            // The seeded codes S1 to S<held> that the file's rows carry, in either case.
            QSet<QByteArray> heldCodes, keptCodes;
            for (int i = 1; i <= held; ++i)
                heldCodes << "S" + QByteArray::number(i);
            for (const QByteArray &line : fileRows)
                if (const QByteArray code = line.split('\t').value(codeField(target)).toUpper(); heldCodes.contains(code))
                    keptCodes.insert(code);
            const QString question = replaceQuestion(path, fileRows.size(), target, held, keptCodes.size(), held);
            const bool asks = fileRows.size() < held || 2 * keptCodes.size() < held;
            const QStringList after = content(target);
            const bool told = t->prompts->messages.contains(loaded(target));
            if (after == before) {
                ++keptRows;
                QVERIFY2(!told, qPrintable(context));
                QVERIFY2(m_replaceQuestions.isEmpty() || m_answerFewer == "No", qPrintable(context));
            } else {
                ++tookFile;
                QStringList expected;
                for (const QByteArray &line : fileRows)
                    expected << QString::fromUtf8(line.left(line.indexOf('\t') < 0 ? line.size() : line.indexOf('\t')));
                QCOMPARE(rows(t->db(), "select " + target.columns.first() + " from " + name + " order by rowid"), expected);
                QVERIFY2(told, qPrintable(context));
                if (asks) {
                    QCOMPARE(m_replaceQuestions, QStringList(question));
                    QCOMPARE(m_answerFewer, QString("Yes"));
                } else {
                    QVERIFY2(m_replaceQuestions.isEmpty(), qPrintable(context));
                    ++unasked;
                }
            }
            // A question always names what the file and the table held.
            for (const QString &asked : m_replaceQuestions)
                QCOMPARE(asked, question);
            codeQuestions += int(m_replaceQuestions.count(question) * (2 * keptCodes.size() < held ? 1 : 0));
            if (recreation) {
                const QString outcome = after != before ? QString("Loaded from backup files: %1. Kept their previous rows: %2.")
                                                              .arg(target.word, others(target).join(", "))
                                                        : QString("No table was loaded; every table kept its previous rows.");
                QCOMPARE(t->prompts->messages.last(), "Finished\n\nThe tables were recreated. " + outcome);
            }
            ++files;
            questions += int(m_replaceQuestions.size());
        }
        qInfo("%s: %d files, %d loaded (%d unasked), %d refused or declined, %d asked, %d of them about codes", qPrintable(name),
              files, tookFile, unasked, keptRows, questions, codeQuestions);
    }
    // Load FlightLog's work lasts until its question is answered and the rows committed or rolled
    // back: a look-up of a code window that meets the file locked meanwhile (rows far beyond
    // SQLite's page cache keep the worker's connection holding it) does not wait for the lock but
    // for the work, and runs once the rows are committed or given back: the latest of them, once.
    void lookupDuringTheQuestionWaitsForTheWork_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::newRow("Yes") << "Yes";
        QTest::newRow("No") << "No";
    }
    void lookupDuringTheQuestionWaitsForTheWork()
    {
        QFETCH(QString, answer);
        const Table &flights = table("flightlog");
        seed(flights, 6);
        const QStringList before = content(flights);
        const QByteArray remarks(3'000'000, 'x');
        const QString path = t->path("flights.txt");
        writeFile(path, "2024-03-01\tBA\t117\tLHR\tNULL\tNULL\tJFK\tNULL\tNULL\t" + remarks
                            + "\t0\tJ\t\t\t\t\t0\t\n"
                              "2024-03-02\tBA\t118\tJFK\tNULL\tNULL\tLHR\tNULL\tNULL\t"
                            + remarks + "\t0\tJ\t\t\t\t\t0\t\n");
        // A look-up that did wait would give up soon.
        Database::setBusyTimeout(300);
        m_answerFewer = answer;
        answerFor(flights, path);
        // The airports window, open and listed, is activated three times while the question is
        // open: the latest look-up runs, once, after the commit or rollback.
        QPointer<airportWindow> airports = WindowRegistry::instance<airportWindow>();
        QVERIFY(QTest::qWaitForWindowActive(airports));
        QCOMPARE(listColumn(airports->cityLookupResults, 0), QStringList({"S1", "S2"}));
        const QSignalSpy lists(airports->cityLookupResults->model(), &QAbstractItemModel::modelReset);
        const auto questions = t->prompts->whileShown;
        int waited = -1, listedMeanwhile = -1, listedAtNotice = -1;
        bool runningMeanwhile = false;
        t->prompts->whileShown = [&](const QString &text) {
            if (text.endsWith(" Replace them?")) {
                const LockWaitsHere waits;
                for (int i = 0; i < 3; ++i)
                    airports->activated();
                waited = waits.count();
                listedMeanwhile = int(lists.count());
                runningMeanwhile = WorkApart::running();
            }
            questions(text);
        };
        const QObject notices;
        connect(&t->app->changes(), &ChangeNotice::flightsReplaced, &notices, [&] { listedAtNotice = int(lists.count()); });
        click(flights.load);
        t->prompts->whileShown = {};
        Database::setBusyTimeout(Database::kBusyTimeoutMs);

        QCOMPARE(m_replaceQuestions, QStringList(replaceQuestion(path, 2, flights, 6, 0, 6)));
        QCOMPARE(waited, 0);
        QVERIFY(runningMeanwhile);
        // The file was locked: no look-up listed anything while the question was open.
        QCOMPARE(listedMeanwhile, 0);
        QVERIFY(!WorkApart::running());
        QCoreApplication::processEvents();
        QVERIFY(airports);
        QCOMPARE(lists.count(), 1);
        QCOMPARE(listColumn(airports->cityLookupResults, 0), QStringList({"S1", "S2"}));
        if (answer == "Yes") {
            QCOMPARE(listedAtNotice, 0);
            QCOMPARE(rows(t->db(), "select fltNum, length(remarks) from flightlog order by rowid"),
                     QStringList({"117|3000000", "118|3000000"}));
        } else {
            QCOMPARE(content(flights), before);
        }
        airports->close();
    }
};

QTEST_MAIN(TestReloadGuard)
#include "tst_reloadguard.moc"
