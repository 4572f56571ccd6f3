// A flight log whose folder is read-only while the log itself is writable: SQLite writes a journal
// file beside the log before it changes it, so no change can be stored, and every Save says so and
// names the folder. The folder is made read-only by its permission bits; root passes over those,
// so the writes are tried without root's rights to do so.

#include "apptest.h"
#include "base/database.h"
#include "base/sqliteerror.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "dbfixtures.h"
#include "windows/codes/categorywindow.h"
#include "withoutfileoverride.h"

#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <sqlite3.h>
#include <sys/stat.h>

namespace {

// The folder is read-only, the file in it writable, for the lifetime of the object.
class ReadOnlyFolder
{
public:
    explicit ReadOnlyFolder(const QString &folder) : m_folder(QFile::encodeName(folder)) { ::chmod(m_folder.constData(), 0555); }
    ~ReadOnlyFolder() { ::chmod(m_folder.constData(), 0700); }

private:
    QByteArray m_folder;
};

QString folderMessage(const QString &folder)
{
    return "The folder " + folder
           + " is read-only, so the flight log in it cannot be changed (each change needs a "
             "journal file beside the log): attempt to write a readonly database";
}

} // namespace

class TestReadOnlyFolder : public FlightWindowTest
{
    Q_OBJECT

    // What the database holds, committed.
    QStringList stored(const QString &table) { return committedRows(t->databasePath(), "select * from " + table); }

private slots:
    void cause_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<bool>("folderWritable");
        QTest::addColumn<bool>("fileWritable");
        QTest::addColumn<bool>("folder");
        // clang-format off
        QTest::newRow("SQLite names the folder") << SQLITE_READONLY_DIRECTORY << false << true << true;
        QTest::newRow("read-only, folder read-only") << SQLITE_READONLY << false << true << true;
        QTest::newRow("cannot open the journal") << SQLITE_CANTOPEN << false << true << true;
        QTest::newRow("the file read-only too") << SQLITE_READONLY << false << false << false;
        QTest::newRow("the folder writable") << SQLITE_READONLY << true << true << false;
        QTest::newRow("another read-only cause") << SQLITE_READONLY_ROLLBACK << true << true << false;
        QTest::newRow("another error") << SQLITE_CONSTRAINT << false << true << false;
        // clang-format on
    }

    void cause()
    {
        QFETCH(int, code);
        QFETCH(bool, folderWritable);
        QFETCH(bool, fileWritable);
        QFETCH(bool, folder);
        QCOMPARE(SqliteError::readOnlyFolder(code, folderWritable, fileWritable), folder);
    }

    // Any write through the database layer: the statement and a commit of it.
    void databaseNamesTheFolder()
    {
        QTemporaryDir dir;
        Database db;
        db.setDatabaseFile(dir.filePath("VexaDB.rbd"));
        QVERIFY(db.createDatabaseFile());
        QVERIFY(db.execute("create table t (a)") && db.commit());
        {
            ReadOnlyFolder readOnly(dir.path());
            WithoutFileOverride asUser;
            QVERIFY(!db.execute("insert into t values (1)"));
            QCOMPARE(db.errorMessage(), folderMessage(dir.path()));
            db.rollback();
        }
        // Writable again, the same write goes through.
        QVERIFY(db.execute("insert into t values (1)") && db.commit());
    }

    // Save names the columns it could not write, and the folder: only those it changes.
    void flightWindowSave()
    {
        openWindow();
        list->setListIndex(1);
        // Saved once, the flight holds the miles Save computes for its airports.
        control<QPushButton>("SaveRec")->click();
        QVERIFY(t->prompts->messages.isEmpty());
        const QStringList before = stored("flightlog");
        control<QLineEdit>("fltSeat")->setText("1A");
        {
            ReadOnlyFolder readOnly(t->dir.path());
            WithoutFileOverride asUser;
            control<QPushButton>("SaveRec")->click();
        }
        QCOMPARE(t->prompts->messages, QStringList("Table flightlog: Error updating fltSeat: " + folderMessage(t->dir.path())));
        QCOMPARE(stored("flightlog"), before);
    }

    void codeWindowSave()
    {
        openWindow();
        t->app->UtilityFlightCategories_Action();
        categoryWindow *c = WindowRegistry::existing<categoryWindow>();
        QVERIFY(c);
        const QStringList before = stored("categories");
        QTest::mouseClick(c->AddRec, Qt::LeftButton);
        c->categoryFld->setText("Family");
        t->prompts->answer("Add it");
        {
            ReadOnlyFolder readOnly(t->dir.path());
            WithoutFileOverride asUser;
            QTest::mouseClick(c->SaveRec, Qt::LeftButton);
        }
        QCOMPARE(t->prompts->messages, QStringList(folderMessage(t->dir.path())));
        QCOMPARE(stored("categories"), before);
    }
};

QTEST_MAIN(TestReadOnlyFolder)
#include "tst_readonlyfolder.moc"
