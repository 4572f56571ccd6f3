// Each reload knows its own table's files: it takes back the shipped file and the backup of its
// table, and refuses the files of the other four tables with its refusal, the table untouched. A
// code is held to one rule on every line, so that whatever a reload stored, a backup written
// from it (sorted, so that any row may come first) reloads.
#include "apptest.h"
#include "dbfixtures.h"
#include "testfiles.h"

#include <QApplication>
#include <QFileInfo>
#include <QTest>

namespace {

struct Table
{
    QString name;
    QString word;
    QString firstColumn;
    // The column the seeded row "OLD" is told apart by: not the table's code, which it leaves
    // empty, so that the files loaded over it are not asked about the codes they drop.
    QString markColumn;
    QString shipped; // file name in the shipped data
    bool namesFile;  // refusals begin with the file's name
    void (Vexa::*load)();
    void (Vexa::*backup)();
};

const QList<Table> &tables()
{
    static const QList<Table> all = {
        {"flightlog", "Flightlog", "fltDate", "remarks", "Flightlog Sample.txt", false, &Vexa::loadFlightLog,
         &Vexa::backupFlightlog},
        {"airports", "Airports", "airportCode", "airportName", "Airports.txt", false, &Vexa::loadAirports, &Vexa::backupAirports},
        {"airlines", "Airlines", "airlineName", "airlineName", "Airlines.txt", false, &Vexa::loadAirlines, &Vexa::backupAirlines},
        {"aircraft", "Aircraft", "iataAircraftCode", "aircraftType", "Aircraft.txt", true, &Vexa::loadAircraft,
         &Vexa::backupAircraft},
        {"classes", "Classes", "class", "className", "Classes.txt", true, &Vexa::loadClasses, &Vexa::backupClasses},
    };
    return all;
}

const Table &table(const QString &name)
{
    for (const Table &t : tables())
        if (t.name == name)
            return t;
    qFatal("no table %s", qPrintable(name));
}

enum class Outcome { Loaded, WrongCount, NotProper };

QString refusal(const Table &t, Outcome outcome, const QString &path)
{
    const QString subject = t.namesFile ? QFileInfo(path).fileName() : QStringLiteral("The file you selected");
    const QString what = outcome == Outcome::WrongCount ? " has the wrong number of elements." : " is not of the proper format.";
    return subject + what + " Please check it. " + t.word + " table not modified.";
}

qsizetype lineCount(const QString &path)
{
    return readFile(path).count('\n');
}

} // namespace

class TestReloadFiles : public AppTest
{
    Q_OBJECT

    QTemporaryDir m_backups; // each table's backup of its shipped file

    QString shippedPath(const Table &t) const { return QString(VEXA_DATA_DIR) + "/" + t.shipped; }
    QString backupPath(const Table &t) const { return m_backups.filePath(t.name + "-backup.txt"); }

    void load(const Table &tbl, const QString &path)
    {
        t->prompts->answer("Yes");
        t->prompts->chooseFile(path);
        (t->app.get()->*tbl.load)();
    }

    void backup(const Table &tbl, const QString &path)
    {
        t->prompts->chooseFile(path);
        (t->app.get()->*tbl.backup)();
    }

    // One committed row "OLD" in the table.
    void seedOldRow(const Table &tbl)
    {
        QVERIFY(t->db().execute("delete from " + tbl.name));
        QVERIFY(t->db().execute(QString("insert into %1 (%2) values ('OLD')").arg(tbl.name, tbl.markColumn)));
        QVERIFY(t->db().commit());
    }

    void verifyUntouched(const Table &tbl)
    {
        QCOMPARE(rows(t->db(), "select " + tbl.markColumn + " from " + tbl.name), QStringList("OLD"));
        QVERIFY(!t->db().inTransaction());
        QVERIFY(!QApplication::overrideCursor());
    }

    QStringList content(const Table &tbl)
    {
        QStringList all = rows(t->db(), "select * from " + tbl.name);
        all.sort();
        return all;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_backups.isValid());
        startWithDatabase();
        for (const Table &tbl : tables()) {
            load(tbl, shippedPath(tbl));
            backup(tbl, backupPath(tbl));
            QCOMPARE(t->prompts->messages.mid(t->prompts->messages.size() - 2),
                     QStringList({tbl.word + "\n\nTable load complete.",
                                  (tbl.name == "flightlog" ? QString("FlightLog") : tbl.word) + "\n\nTable backup complete."}));
            QCOMPARE(lineCount(backupPath(tbl)), lineCount(shippedPath(tbl)));
        }
        t.reset();
    }

    void init() { startWithDatabase(); }

    // The five reloads against the shipped file and the backup of each of the five tables.
    void eachReloadTakesOnlyItsOwnFiles_data()
    {
        QTest::addColumn<QString>("reload");
        QTest::addColumn<QString>("of");
        QTest::addColumn<bool>("isBackup");
        QTest::addColumn<int>("outcome");
        // A file of another table is refused by its number of fields, except where the number
        // fits and the form of a field tells the tables apart.
        const QMap<QString, Outcome> byForm = {
            {"airports aircraft backup", Outcome::NotProper}, // four fields, but no coordinates
            {"aircraft classes shipped", Outcome::NotProper}, // a class name is no ICAO code
            {"aircraft classes backup", Outcome::NotProper},
            {"classes aircraft shipped", Outcome::NotProper}, // an aircraft code is longer than a class code
        };
        for (const Table &reload : tables())
            for (const Table &of : tables())
                for (const bool isBackup : {false, true}) {
                    const QString kind = isBackup ? "backup" : "shipped";
                    const QString key = reload.name + " " + of.name + " " + kind;
                    const Outcome outcome = reload.name == of.name ? Outcome::Loaded : byForm.value(key, Outcome::WrongCount);
                    QTest::newRow(qPrintable(key)) << reload.name << of.name << isBackup << int(outcome);
                }
    }

    void eachReloadTakesOnlyItsOwnFiles()
    {
        QFETCH(QString, reload);
        QFETCH(QString, of);
        QFETCH(bool, isBackup);
        QFETCH(int, outcome);
        const Table &target = table(reload);
        const QString path = isBackup ? backupPath(table(of)) : shippedPath(table(of));
        seedOldRow(target);
        load(target, path);
        if (Outcome(outcome) != Outcome::Loaded) {
            QCOMPARE(t->prompts->messages, QStringList(refusal(target, Outcome(outcome), path)));
            verifyUntouched(target);
            return;
        }
        QCOMPARE(t->prompts->messages, QStringList(target.word + "\n\nTable load complete."));
        QCOMPARE(rows(t->db(), "select count(*) from " + target.name), QStringList(QString::number(lineCount(path))));
    }

    // A code the windows can store loads on any line and comes back from the table's backup,
    // which sorts it first; one they cannot store is refused on any line, the table untouched.
    void codesFollowOneRuleOnEveryLine_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("code");
        QTest::addColumn<bool>("stored");
        const QList<std::pair<QString, bool>> codes = {{"0A", true}, {"9", true}, {"ab", true},
                                                       {" A", true}, {"", false}, {"ABCD", false}};
        for (const QString name : {"airports", "aircraft", "classes"})
            for (const auto &[code, stored] : codes)
                QTest::addRow("%s, \"%s\"", qPrintable(name), qPrintable(code)) << name << code << stored;
        QTest::newRow("classes, \"ABC\"") << "classes"
                                          << "ABC" << false;
    }

    void codesFollowOneRuleOnEveryLine()
    {
        QFETCH(QString, name);
        QFETCH(QString, code);
        QFETCH(bool, stored);
        const Table &tbl = table(name);
        QByteArray line = code.toUtf8();
        QString named; // the line as a load error names it
        if (name == "airports") {
            line += "\tHostile Field\tNowhere\t1.000000\t2.000000\t0.000\n";
            named = "/" + code + "/Hostile Field/Nowhere/1.000000/2.000000/0.000";
        } else if (name == "aircraft") {
            line += "\tH1\tHostile Jet\t\n";
            named = code + " H1 Hostile Jet ";
        } else {
            line += "\tHostile class\tremarks\n";
            named = code + " Hostile class remarks";
        }
        const QByteArray own = readFile(backupPath(tbl));
        const QString path = t->path("in.txt");
        for (const bool first : {true, false}) {
            seedOldRow(tbl);
            t->prompts->messages.clear();
            writeFile(path, first ? line + own : own + line);
            load(tbl, path);
            if (!stored) {
                const QString message = first ? refusal(tbl, Outcome::NotProper, path)
                                              : tbl.word + " table load error. line : " + named + "\n\nLoad not performed.";
                QCOMPARE(t->prompts->messages, QStringList(message));
                verifyUntouched(tbl);
                continue;
            }
            QCOMPARE(t->prompts->messages, QStringList(tbl.word + "\n\nTable load complete."));
            QCOMPARE(rows(t->db(), QString("select count(*) from %1 where %2 = '%3'").arg(tbl.name, tbl.firstColumn, code)),
                     QStringList("1"));
            // What the reload stored comes back from the backup.
            const QStringList before = content(tbl);
            backup(tbl, t->path("again.txt"));
            load(tbl, t->path("again.txt"));
            QCOMPARE(t->prompts->messages.last(), tbl.word + "\n\nTable load complete.");
            QCOMPARE(content(tbl), before);
        }
    }
};

QTEST_MAIN(TestReloadFiles)
#include "tst_reloadfiles.moc"
