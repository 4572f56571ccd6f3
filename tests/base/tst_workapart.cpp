// Long work run apart: the turns of the event loop, the thread the work runs on, the turns refused
// inside an SQLite callback, and the main connection kept to the windows' thread.

#include "base/database.h"
#include "base/workapart.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <functional>
#include <map>
#include <thread>

class TestWorkApart : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

    // A connection to a file holding one table of a few rows.
    std::unique_ptr<Database> openLog()
    {
        auto db = std::make_unique<Database>();
        db->setDatabaseFile(m_dir.filePath("log.db"));
        if (!QFile::exists(db->databaseFile())) {
            if (!db->createDatabaseFile() || !db->execute("create table t (a integer)")
                || !db->execute("insert into t values (1), (2), (3)") || !db->commit())
                return nullptr;
            return db;
        }
        return db->connect() ? std::move(db) : nullptr;
    }

private slots:
    // However fast the work ends, the loop turns at least once, on this thread, while the work runs
    // on another; what it made is there when runApart returns.
    void workRunsApartAndTheLoopTurnsAtLeastOnce_data()
    {
        QTest::addColumn<int>("workMs");
        QTest::newRow("instant") << 0;
        QTest::newRow("a while") << 30;
    }
    void workRunsApartAndTheLoopTurnsAtLeastOnce()
    {
        QFETCH(int, workMs);
        int timerShots = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, &timer, [&] { ++timerShots; });
        timer.start(0);
        const int turnsBefore = WorkApart::turns();
        Qt::HANDLE workThread = nullptr;
        bool runningMeanwhile = false;
        int made = 0;
        QTimer::singleShot(0, [&] { runningMeanwhile = WorkApart::running(); });
        runApart([&] {
            workThread = QThread::currentThreadId();
            std::this_thread::sleep_for(std::chrono::milliseconds(workMs));
            made = 42;
        });
        timer.stop();
        QVERIFY(timerShots >= 1);
        QVERIFY(WorkApart::turns() > turnsBefore);
        QVERIFY(workThread && workThread != QThread::currentThreadId());
        QCOMPARE(made, 42);
        QVERIFY(runningMeanwhile);
        QVERIFY(!WorkApart::running());
    }

    // Inside a progress handler of a connection the loop does not turn: a slot that ran there could
    // run a statement inside the handler's statement. Long work asked for there runs at once.
    void noTurnInsideAnSqliteCallback()
    {
        const auto db = openLog();
        QVERIFY(db);
        int timerShots = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, &timer, [&] { ++timerShots; });
        timer.start(0);
        int callbacks = 0, turned = 0, ranHere = 0, inside = 0;
        db->setProgress([&] {
            ++callbacks;
            inside += Database::inCallback();
            turned += WorkApart::turnEventLoop();
            turned += WorkApart::turnEventLoopWithInput();
            Qt::HANDLE thread = nullptr;
            runApart([&] { thread = QThread::currentThreadId(); });
            ranHere += thread == QThread::currentThreadId();
            return true;
        });
        QVERIFY(db->select("with recursive n(i) as (select 1 union all select i + 1 from n where i < 100000) "
                           "select count(*) from n"));
        db->setProgress({});
        timer.stop();
        QVERIFY(callbacks >= 1);
        QCOMPARE(inside, callbacks);
        QCOMPARE(turned, 0);
        QCOMPARE(ranHere, callbacks);
        QCOMPARE(timerShots, 0);
        QVERIFY(!Database::inCallback());
        QVERIFY(WorkApart::turnEventLoop());
    }

    // Off the windows' thread the loop does not turn either: a worker's turn would run the windows'
    // slots on its thread.
    void noTurnOffTheWindowsThread()
    {
        bool turned = true, turnedWithInput = true;
        runApart([&] {
            turned = WorkApart::turnEventLoop();
            turnedWithInput = WorkApart::turnEventLoopWithInput();
        });
        QVERIFY(!turned);
        QVERIFY(!turnedWithInput);
    }

    // A connection kept to this thread refuses every statement, commit and rollback asked for on
    // another, running nothing; a connection of the worker's own serves it.
    void aKeptConnectionRefusesOtherThreads()
    {
        const auto db = openLog();
        QVERIFY(db);
        db->keepToThisThread();
        QVERIFY(db->execute("insert into t values (4)"));
        bool inserted = true, committed = true, rolledBack = true, selected = true, own = false;
        QString error;
        runApart([&] {
            inserted = db->execute("insert into t values (5)");
            error = db->errorMessage();
            selected = db->select("select count(*) from t") != nullptr;
            committed = db->commit();
            rolledBack = db->rollback();
        });
        QVERIFY(!inserted && !selected && !committed && !rolledBack);
        QCOMPARE(error, QString("the connection was used off the thread it is kept to"));
        QVERIFY(db->inTransaction());
        QVERIFY(db->commit());
        QVERIFY(runOnOwnConnection(*db, [](Database &mine) {
            auto rs = mine.select("select count(*) from t");
            return rs && rs->idxField(1).integerValue() == 4;
        }));
        QVERIFY(runOnOwnConnection(
            *db, [&](Database &mine) { return (own = mine.execute("insert into t values (6)") && mine.commit()); }));
        QVERIFY(own);
        auto rs = db->select("select count(*) from t");
        QVERIFY(rs);
        QCOMPARE(rs->idxField(1).integerValue(), 5);
    }

    // Every call that steps or ends a statement, or reads the file, is refused on another thread
    // too: a statement prepared here and run there, a query made here and stepped there, a value
    // read in pieces, the file's state. Nothing runs there: no transaction is opened and the query
    // goes on here from its first row.
    void everyStepIsRefusedOffTheKeptThread_data()
    {
        QTest::addColumn<QString>("call");
        for (const char *call : {"prepared statement", "query", "readText", "holdsText", "changeStamp"})
            QTest::newRow(call) << QString(call);
    }
    void everyStepIsRefusedOffTheKeptThread()
    {
        QFETCH(QString, call);
        Database db;
        db.setDatabaseFile(m_dir.filePath(call + ".db"));
        QVERIFY(db.createDatabaseFile());
        QVERIFY(db.execute("create table notes (n text)") && db.execute("insert into notes values ('Window seat')")
                && db.commit());
        db.keepToThisThread();
        PreparedStatement insert = db.prepare("insert into notes values ('Aisle')");
        Query notes = db.query("select n from notes");
        QVERIFY(notes.isValid());
        // Whether the call ran and did what it does.
        const std::map<QString, std::function<bool()>> calls{
            {"prepared statement", [&] { return insert.execute({}); }},
            {"query", [&] { return notes.next() && notes.value(0).toString() == "Window seat"; }},
            {"readText", [&] { return db.readText("notes", "n", 1) == QString("Window seat"); }},
            {"holdsText", [&] { return db.holdsText("notes", "n", 1, u"Window seat"); }},
            {"changeStamp", [&] { return db.changeStamp().has_value(); }},
        };
        const std::function<bool()> &run = calls.at(call);
        bool ranThere = true;
        QString error;
        runApart([&] {
            ranThere = run();
            error = db.errorMessage();
        });
        QVERIFY(!ranThere);
        // The file's state is read quietly, leaving the error as it was.
        QCOMPARE(error, call == "changeStamp" ? QString() : QString("the connection was used off the thread it is kept to"));
        QVERIFY(!db.inTransaction());
        QVERIFY(run());
        QVERIFY(db.rollback());
    }

    // A write of the kept connection that meets the file locked while work runs apart fails at
    // once, instead of waiting out the busy timeout with the windows frozen: the lock, given back
    // a moment later, is not waited for. Out of such work it is. What waited for the work runs
    // after it, on this thread.
    void aLockMetWhileWorkRunsApartIsNotWaitedFor()
    {
        const auto db = openLog();
        QVERIFY(db);
        db->keepToThisThread();
        Database other;
        other.setDatabaseFile(db->databaseFile());
        QVERIFY(other.connect());
        // Writes here while the other connection holds the file's write lock, which it gives back
        // half a second later.
        const auto writeMeanwhile = [&] {
            if (!other.execute("insert into t values (7)"))
                return false;
            std::thread release([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                other.rollback();
            });
            const bool wrote = db->execute("insert into t values (8)");
            release.join();
            db->rollback();
            return wrote;
        };
        std::atomic<bool> slotDone = false;
        bool wroteWhileRunning = true;
        int ranAfter = 0;
        QTimer::singleShot(0, [&] {
            wroteWhileRunning = writeMeanwhile();
            WorkApart::whenIdle([&] { ++ranAfter; });
            slotDone = true;
        });
        runApart([&] {
            while (!slotDone)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        QVERIFY(slotDone);
        QVERIFY(!wroteWhileRunning);
        QCOMPARE(ranAfter, 0);
        QCoreApplication::processEvents();
        QCOMPARE(ranAfter, 1);
        QVERIFY(writeMeanwhile());
    }
};

QTEST_GUILESS_MAIN(TestWorkApart)
#include "tst_workapart.moc"
