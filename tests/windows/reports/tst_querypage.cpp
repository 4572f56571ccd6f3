// The query page driven through its controls: the table browser, the run, the history, the keyword
// menu, the insertion of names, sorting and shading, and the export of a real result.

#include "apptest.h"
#include "compilehook.h"
#include "controls.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "data/common/messagequote.h"
#include "dbfixtures.h"
#include "peakmemory.h"
#include "testfiles.h"
#include "turncounter.h"
#include "windows/reports/reportswindow.h"
#include "windows/utilities/dbutilswindow.h"

#include <QClipboard>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <thread>

class TestQueryPage : public AppTest
{
    Q_OBJECT

    QPointer<reportsWindow> w;

    void openPage()
    {
        startWithDatabase();
        loadFixture(t->databasePath());
        t->app->UtilityReports_Action();
        w = WindowRegistry::existing<reportsWindow>();
        QVERIFY(w);
        w->TabPanel1->setCurrentIndex(2);
    }

    void run(const QString &text)
    {
        w->userQueryFld->setPlainText(text);
        w->runUserQuery->click();
    }

    QStringList history() const
    {
        QStringList out;
        for (int i = 0; i < w->queryPopup->count(); ++i)
            out << w->queryPopup->itemText(i);
        return out;
    }

    QStringList headings() const
    {
        QStringList out;
        for (int c = 0; c < w->userdefList->columnCount(); ++c)
            out << w->userdefList->heading(c);
        return out;
    }

    // The user picks a row of a popup.
    static void choose(QComboBox *popup, int row)
    {
        popup->setCurrentIndex(row);
        emit popup->activated(row);
    }

    void doubleClickColumn(const QString &name)
    {
        const int row = int(listColumn(w->tableList, 0).indexOf(name));
        QVERIFY(row >= 0);
        const QRect rect = w->tableList->visualRect(w->tableList->model()->index(row, 0));
        QTest::mouseClick(w->tableList->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(w->tableList->viewport(), Qt::LeftButton, {}, rect.center());
    }

    static QByteArray fileBytes(const QString &path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void putCaretAtEnd()
    {
        QTextCursor cursor = w->userQueryFld->textCursor();
        cursor.movePosition(QTextCursor::End);
        w->userQueryFld->setTextCursor(cursor);
    }

    // The page shown with a small result listed: a stopped query must leave these as they are.
    QStringList m_rowsBefore, m_historyBefore;
    void openShownPageWithAResult()
    {
        openPage();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        run(QStringLiteral("select iataCode from airlines order by iataCode"));
        m_rowsBefore = listColumn(w->userdefList, 0);
        m_historyBefore = history();
    }

    // The user stops a running query by the button, captioned "Stop" meanwhile, or by Escape.
    void stopQuery(bool escape)
    {
        const QString caption = w->runUserQuery->text();
        if (escape)
            QTest::keyClick(w->userQueryFld, Qt::Key_Escape);
        else
            QTest::mouseClick(w->runUserQuery, Qt::LeftButton);
        QCOMPARE(caption, QStringLiteral("Stop"));
    }

    void checkStoppedAndLeftAsItWas()
    {
        QCOMPARE(t->prompts->messages, QStringList{"The query was stopped."});
        QCOMPARE(w->runUserQuery->text(), QStringLiteral("Run Query"));
        QCOMPARE(listColumn(w->userdefList, 0), m_rowsBefore);
        QCOMPARE(history(), m_historyBefore);
    }

private slots:
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    void tablesAtEveryVisit()
    {
        openPage();
        QStringList tables;
        for (int i = 0; i < w->tablePopup->count(); ++i)
            tables << w->tablePopup->itemText(i);
        QCOMPARE(tables, (QStringList{"aircraft", "airlines", "airports", "categories", "classes", "flightlog", "timePrefs"}));
        QCOMPARE(listColumn(w->tableList, 0),
                 (QStringList{"iataAircraftCode", "icaoAircraftCode", "aircraftType", "aircraftRemarks"}));
        QCOMPARE(w->tableList->cell(0, 1), QStringLiteral("VarChar"));

        choose(w->tablePopup, 5);
        QCOMPARE(w->tableList->listCount(), 18);
        w->TabPanel1->setCurrentIndex(0);
        w->TabPanel1->setCurrentIndex(2);
        QCOMPARE(w->tablePopup->currentIndex(), 0);
        QCOMPARE(w->tableList->listCount(), 4);

        // A column query that fails lists "Table not found"; a table list that fails shows its message.
        t->db().close();
        choose(w->tablePopup, 1);
        QCOMPARE(listColumn(w->tableList, 0), QStringList{"Table not found"});
        w->TabPanel1->setCurrentIndex(0);
        w->TabPanel1->setCurrentIndex(2);
        QCOMPARE(t->prompts->messages, QStringList{"Table list could not be loaded."});
        QCOMPARE(w->tablePopup->count(), 7);
    }

    void runs()
    {
        openPage();
        QVERIFY(!w->exportUserDefRpt->isEnabled());
        run(QStringLiteral("  SELECT iataCode, airlineName FROM airlines order by iataCode  "));
        QVERIFY2(t->prompts->messages.isEmpty(), qPrintable(t->prompts->messages.join('\n')));
        QCOMPARE(headings(), (QStringList{"iataCode", "airlineName"}));
        QCOMPARE(listColumn(w->userdefList, 0), (QStringList{"BA", "LH", "Q'"}));
        QCOMPARE(history().first(), QStringLiteral("  SELECT iataCode, airlineName FROM airlines order by iataCode  "));
        QCOMPARE(w->queryPopup->currentIndex(), 0);
        QVERIFY(w->exportUserDefRpt->isEnabled());

        run(QStringLiteral("Pragma table_info(flightlog)"));
        QCOMPARE(headings(), (QStringList{"cid", "name", "type", "notnull", "dflt_value", "pk"}));
        QCOMPARE(w->userdefList->listCount(), 18);

        // No row: the list empties under the old headings; the statement is recorded.
        run(QStringLiteral("select * from flightlog where 0"));
        QCOMPARE(w->userdefList->listCount(), 0);
        QCOMPARE(headings().first(), QStringLiteral("cid"));
        QCOMPARE(history().size(), 5);

        // Refused and failed statements record nothing.
        for (const QString &text : {QStringLiteral("delete from flightlog"), QString(), QStringLiteral("selection")})
            run(text);
        QCOMPARE(t->prompts->messages.mid(0, 2),
                 (QStringList{"Please issue only select statements.", "Please issue only select statements."}));
        QVERIFY(t->prompts->messages.at(2).contains(QStringLiteral("syntax error")));
        QCOMPARE(history().size(), 5);

        // The same statement twice is listed twice.
        run(QStringLiteral("select 1"));
        run(QStringLiteral("select 1"));
        QCOMPARE(history().mid(0, 2), (QStringList{"select 1", "select 1"}));
        QCOMPARE(history().mid(history().size() - 2), (QStringList{"", "Clear Queries..."}));

        // Return in the field starts a new line; elsewhere on the page it runs the query.
        w->userQueryFld->setPlainText(QStringLiteral("select 2"));
        putCaretAtEnd();
        QTest::keyClick(w->userQueryFld, Qt::Key_Return);
        QCOMPARE(w->userQueryFld->toPlainText(), QStringLiteral("select 2\n"));
        QTest::keyClick(w->tableList, Qt::Key_Return);
        QCOMPARE(history().first(), QStringLiteral("select 2\n"));
    }

    // A pragma runs in its reading forms, its rows shown under its own headings; a setting given a
    // value (after "=" or as an argument) and an action are refused with the page's message, the
    // page and the database as they were, and the next run's connection as the page sets it up.
    void pragmaForms_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("runs");
        QTest::addColumn<QString>("heading"); // the first column's, when it runs
        QTest::addColumn<int>("rowCount");    // -1: any number
        QTest::addColumn<QString>("firstCell");
        // clang-format off
        QTest::newRow("foreign_keys") << "pragma foreign_keys" << true << "foreign_keys" << 1 << "0";
        QTest::newRow("journal_mode, capitals, semicolon") << "PRAGMA journal_mode;" << true << "journal_mode" << 1 << "delete";
        QTest::newRow("cache_size") << "pragma cache_size" << true << "cache_size" << 1 << "";
        QTest::newRow("synchronous, schema") << "pragma main.synchronous" << true << "synchronous" << 1 << "2";
        QTest::newRow("quoted name, comments") << "pragma /* a */ \"user_version\" -- read" << true << "user_version" << 1 << "0";
        QTest::newRow("page_count") << "pragma page_count" << true << "page_count" << 1 << "";
        QTest::newRow("integrity_check") << "pragma integrity_check" << true << "integrity_check" << 1 << "ok";
        QTest::newRow("quick_check of a table") << "pragma quick_check(flightlog)" << true << "quick_check" << 1 << "ok";
        QTest::newRow("integrity_check, error limit") << "pragma integrity_check(1)" << true << "integrity_check" << 1 << "ok";
        QTest::newRow("table_info, =") << "pragma table_info = airlines" << true << "cid" << 8 << "0";
        QTest::newRow("index_list") << "pragma index_list('flightlog')" << true << "" << -1 << "";
        QTest::newRow("table_list of a table") << "pragma table_list(flightlog)" << true << "schema" << 1 << "main";
        QTest::newRow("foreign_key_check") << "pragma foreign_key_check" << true << "" << 0 << "";
        QTest::newRow("journal_mode set") << "pragma journal_mode=delete" << false << "" << 0 << "";
        QTest::newRow("journal_mode set, argument") << "pragma journal_mode(wal)" << false << "" << 0 << "";
        QTest::newRow("cache_size, argument") << "pragma cache_size(10)" << false << "" << 0 << "";
        QTest::newRow("cache_size, =, schema") << "pragma main.cache_size = -10" << false << "" << 0 << "";
        QTest::newRow("synchronous set") << "pragma synchronous=off" << false << "" << 0 << "";
        QTest::newRow("foreign_keys set") << "pragma foreign_keys = on" << false << "" << 0 << "";
        QTest::newRow("user_version set") << "pragma user_version=7" << false << "" << 0 << "";
        QTest::newRow("query_only set") << "pragma query_only(1)" << false << "" << 0 << "";
        QTest::newRow("soft_heap_limit set") << "pragma soft_heap_limit=1" << false << "" << 0 << "";
        QTest::newRow("optimize") << "pragma optimize" << false << "" << 0 << "";
        QTest::newRow("optimize, argument") << "pragma optimize(0x10002)" << false << "" << 0 << "";
        QTest::newRow("wal_checkpoint") << "pragma wal_checkpoint" << false << "" << 0 << "";
        QTest::newRow("wal_checkpoint, argument") << "pragma wal_checkpoint(truncate)" << false << "" << 0 << "";
        QTest::newRow("incremental_vacuum") << "pragma incremental_vacuum(10)" << false << "" << 0 << "";
        QTest::newRow("shrink_memory") << "pragma shrink_memory" << false << "" << 0 << "";
        QTest::newRow("case_sensitive_like") << "pragma case_sensitive_like" << false << "" << 0 << "";
        QTest::newRow("an unknown pragma") << "pragma no_such_pragma" << false << "" << 0 << "";
        // clang-format on
    }

    void pragmaForms()
    {
        QFETCH(QString, text);
        QFETCH(bool, runs);
        QFETCH(QString, heading);
        QFETCH(int, rowCount);
        QFETCH(QString, firstCell);
        openPage();
        run(QStringLiteral("pragma cache_size"));
        const QStringList pageCache = listColumn(w->userdefList, 0);
        QCOMPARE(pageCache.size(), 1);
        run(QStringLiteral("select iataCode from airlines order by iataCode"));
        const QStringList historyBefore = history();
        const QStringList appSettings = rows(t->db(), QStringLiteral("select * from pragma_cache_size, pragma_foreign_keys, "
                                                                     "pragma_journal_mode, pragma_synchronous"));
        const QByteArray fileBefore = fileBytes(t->databasePath());

        run(text);
        if (runs) {
            QVERIFY2(t->prompts->messages.isEmpty(), qPrintable(t->prompts->messages.join('\n')));
            if (rowCount >= 0)
                QCOMPARE(w->userdefList->listCount(), rowCount);
            if (!heading.isEmpty())
                QCOMPARE(headings().first(), heading);
            if (!firstCell.isEmpty())
                QCOMPARE(w->userdefList->cell(0, 0), firstCell);
            QCOMPARE(history().first(), text);
        } else {
            QCOMPARE(t->prompts->messages, QStringList{"Please issue only select statements."});
            QCOMPARE(listColumn(w->userdefList, 0), (QStringList{"BA", "LH", "Q'"}));
            QCOMPARE(history(), historyBefore);
        }
        QCOMPARE(fileBytes(t->databasePath()), fileBefore);
        QCOMPARE(rows(t->db(), QStringLiteral("select * from pragma_cache_size, pragma_foreign_keys, pragma_journal_mode, "
                                              "pragma_synchronous")),
                 appSettings);
        run(QStringLiteral("pragma cache_size"));
        QCOMPARE(listColumn(w->userdefList, 0), pageCache);
    }

    void history_()
    {
        openPage();
        // The separator row selected at first writes nothing.
        QCOMPARE(w->queryPopup->currentIndex(), 0);
        QVERIFY(w->userQueryFld->toPlainText().isEmpty());
        run(QStringLiteral("select 1"));
        run(QStringLiteral("select 2"));

        // A history row fills the field and runs nothing.
        const int rows = w->userdefList->listCount();
        choose(w->queryPopup, 1);
        QCOMPARE(w->userQueryFld->toPlainText(), QStringLiteral("select 1"));
        QCOMPARE(history().size(), 4);
        QCOMPARE(w->userdefList->listCount(), rows);

        // Clear Queries...: "No" keeps the history, "Yes" clears it.
        t->prompts->answer(QStringLiteral("No"));
        choose(w->queryPopup, 3);
        QCOMPARE(history().size(), 4);
        const Question &asked = t->prompts->questions.last();
        QCOMPARE(asked.message, QStringLiteral("Erase all the queries?"));
        QCOMPARE(asked.explanation, QStringLiteral("You will have to retype any queries stored here if you do this."));
        QCOMPARE(asked.actionCaption, QStringLiteral("No"));
        QCOMPARE(asked.alternateCaption, QStringLiteral("Yes"));
        QCOMPARE(asked.escapeCaption, QStringLiteral("No"));
        t->prompts->answer(QStringLiteral("Yes"));
        choose(w->queryPopup, 3);
        QCOMPARE(history(), (QStringList{"", "Clear Queries..."}));
        QCOMPARE(w->userQueryFld->toPlainText(), QStringLiteral("select 1"));
    }

    // A query pasted as one long line runs exactly as pasted. The history and the list's heading
    // show its start, where they would measure and paint the whole line at every paint; the
    // history row puts back the whole query, and the heading is kept whole.
    void longOneLineQuery()
    {
        openPage();
        const QString text = "select(length('" + QString(300'000, u'x') + "'))";
        QGuiApplication::clipboard()->setText(text);
        w->userQueryFld->paste();
        QCOMPARE(w->userQueryFld->text(), text);
        w->runUserQuery->click();
        QCOMPARE(listColumn(w->userdefList, 0), QStringList{"300000"});
        QVERIFY(w->userdefList->heading(0).size() > 300'000);
        QVERIFY(w->userdefList->model()->headerData(0, Qt::Horizontal).toString().size() <= ListBox::kShownChars + 1);
        QVERIFY(w->queryPopup->itemText(0).size() <= MessageQuote::kQuotedLength + 1);
        w->userQueryFld->clear();
        choose(w->queryPopup, 0);
        QCOMPARE(w->userQueryFld->text(), text);
    }

    void insertingNames()
    {
        openPage();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        choose(w->tablePopup, 5);

        // At the start of the field no comma goes before the name.
        doubleClickColumn(QStringLiteral("fltNum"));
        QCOMPARE(w->userQueryFld->toPlainText(), QStringLiteral("fltNum"));
        w->userQueryFld->setPlainText(QStringLiteral("select "));
        putCaretAtEnd();
        doubleClickColumn(QStringLiteral("fltDate"));
        doubleClickColumn(QStringLiteral("fltAirline"));
        QCOMPARE(w->userQueryFld->toPlainText(), QStringLiteral("select fltDate,fltAirline"));
        QVERIFY(w->userQueryFld->hasFocus());

        // A double-click below the last row inserts nothing.
        w->tableList->scrollToBottom();
        QTest::mouseDClick(w->tableList->viewport(), Qt::LeftButton, {}, QPoint(10, w->tableList->viewport()->height() - 2));
        QCOMPARE(w->userQueryFld->toPlainText(), QStringLiteral("select fltDate,fltAirline"));

        // The keyword menu: 21 items with separators; a keyword replaces the selection.
        t->prompts->choosePopup(1);
        emit w->userQueryFld->customContextMenuRequested(QPoint(5, 5));
        QCOMPARE(t->prompts->shown.last(),
                 QStringLiteral("select | from | where | group by | order by | desc | having |-| = | <> | like | and | or "
                                "| not | in ( | between |-| || |-| * | count(*)"));
        QCOMPARE(w->userQueryFld->toPlainText(), QStringLiteral("select fltDate,fltAirline from "));
        QTest::mouseClick(w->TableListLabel, Qt::LeftButton);
        QCOMPARE(w->userQueryFld->toPlainText(), QStringLiteral("select fltDate,fltAirline from flightlog"));
        w->userQueryFld->selectAll();
        t->prompts->choosePopup(20);
        emit w->userQueryFld->customContextMenuRequested(QPoint(5, 5));
        QCOMPARE(w->userQueryFld->toPlainText(), QStringLiteral(" count(*)"));
        t->prompts->choosePopup(-1);
        emit w->userQueryFld->customContextMenuRequested(QPoint(5, 5));
        QCOMPARE(w->userQueryFld->toPlainText(), QStringLiteral(" count(*)"));
    }

    void sortAndShade()
    {
        openPage();
        run(QStringLiteral("select fltNum, fltMiles from flightlog"));
        QHeaderView *header = w->userdefList->horizontalHeader();
        auto press = [&](int column) {
            QTest::mouseClick(
                header->viewport(), Qt::LeftButton, {},
                QPoint(header->sectionViewportPosition(column) + header->sectionSize(column) / 2, header->height() / 2));
        };
        press(0);
        QCOMPARE(listColumn(w->userdefList, 0), (QStringList{"7", "117", "430", "431", "902", "903"}));
        press(0);
        QCOMPARE(listColumn(w->userdefList, 0), (QStringList{"903", "902", "431", "430", "117", "7"}));
        press(1);
        QCOMPARE(listColumn(w->userdefList, 1), (QStringList{"1", "407", "3440", "3440", "4336", "4336"}));
        const QColor shade(0xE8, 0xE9, 0xFF);
        for (int row = 0; row < 5; ++row)
            QCOMPARE(w->userdefList->model()->index(row, 1).data(Qt::BackgroundRole).value<QBrush>().color(),
                     row % 2 == 0 ? shade : QColor(Qt::white));
    }

    // A heading press sorts on a thread of its own: the windows get turns meanwhile, under the wait
    // cursor, and the selected row stays selected where it lands.
    void sortLetsTheWindowsPaint()
    {
        openPage();
        run(QStringLiteral("select fltNum, fltDate from flightlog"));
        w->userdefList->setListIndex(listColumn(w->userdefList, 0).indexOf("430"));
        TurnCounter turns;
        emit w->userdefList->headerPressed(1, false);
        turns.stop();
        QVERIFY(turns.turns >= 1);
        QVERIFY(turns.waitCursor);
        QVERIFY(!QApplication::overrideCursor());
        QCOMPARE(listColumn(w->userdefList, 0), (QStringList{"7", "902", "117", "430", "431", "903"}));
        QCOMPARE(w->userdefList->listIndex(), 3);
    }

    void exportsWhatTheFieldHolds()
    {
        openPage();
        t->clock->current = QDateTime(QDate(2026, 12, 13), QTime(14, 5));
        run(QStringLiteral("select iataCode, airlineName from airlines order by iataCode"));
        w->userQueryFld->setPlainText(QStringLiteral("select iataCode,\n airlineName from airlines"));
        const QString path = t->path(QStringLiteral("query.txt"));
        t->prompts->chooseFile(path);
        w->exportUserDefRpt->click();
        QCOMPARE(t->prompts->fileDialogStarts.last(), QStringLiteral("UserRept1213-205 PM.txt"));
        QCOMPARE(QString::fromUtf8(readFile(path)),
                 QStringLiteral("select iataCode,\n airlineName from airlines\nGenerated by Moonvale Vexa on Sunday, December "
                                "13, 2026\n\niataCode\tairlineName\nBA\tBritish Airways\nLH\tLufthansa\nQ'\tApostrophe Air\n"));
    }

    // A query that never ends: the window keeps painting, Escape or the button (which reads "Stop"
    // meanwhile) stops it, and the page is as before and runs the next query.
    void stopsAQueryThatNeverEnds_data()
    {
        QTest::addColumn<QString>("statement");
        QTest::addColumn<bool>("escape");
        const QString counting = QStringLiteral("from (with recursive c(x) as (select 1 union all select x + 1 from c) "
                                                "select x from c)");
        // clang-format off
        QTest::newRow("rows, Escape") << "select x " + counting << true;
        QTest::newRow("no rows, Stop") << "select count(*) " + counting << false;
        // clang-format on
    }

    void stopsAQueryThatNeverEnds()
    {
        QFETCH(QString, statement);
        QFETCH(bool, escape);
        openShownPageWithAResult();

        struct PaintCounter : QObject
        {
            int paints = 0;
            bool eventFilter(QObject *, QEvent *event) override
            {
                paints += event->type() == QEvent::Paint;
                return false;
            }
        } counter;
        w->userdefList->viewport()->installEventFilter(&counter);
        QTimer::singleShot(100, w, [this] { w->userdefList->viewport()->update(); });
        QTimer::singleShot(400, w, [&] { stopQuery(escape); });
        run(statement);
        QVERIFY(counter.paints > 0);
        checkStoppedAndLeftAsItWas();

        run(QStringLiteral("select 'after'"));
        QCOMPARE(listColumn(w->userdefList, 0), QStringList{"after"});
        QCOMPARE(t->prompts->messages.size(), 1);
    }

    // A long statement is compiled away from the windows: while SQLite compiles it (held there until
    // the windows have turned a few times), the windows turn under the wait cursor, and the button
    // or Escape stops it there; left alone, it runs to its result.
    void compilesWhileTheWindowsPaint_data()
    {
        QTest::addColumn<bool>("stops");
        QTest::addColumn<bool>("escape");
        QTest::newRow("left to run") << false << false;
        QTest::newRow("Stop") << true << false;
        QTest::newRow("Escape") << true << true;
    }

    void compilesWhileTheWindowsPaint()
    {
        QFETCH(bool, stops);
        QFETCH(bool, escape);
        openShownPageWithAResult();

        w->userQueryFld->setText("select length(hex('" + QString(1'000'000, u'x') + "'))");
        std::atomic<bool> compiling = false;
        std::atomic<bool> released = false;
        // Held for at most a few seconds: a compile that holds the windows still ends, and the
        // test fails on the turns it did not see.
        const CompileHookOnNewConnections hook("hex", [&] {
            compiling = true;
            const QDeadlineTimer deadline(5000);
            while (!released && !deadline.hasExpired())
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
        int turnsWhileCompiling = 0;
        TurnCounter turns([&](int) {
            if (!compiling || released || ++turnsWhileCompiling < 3)
                return;
            if (stops)
                stopQuery(escape);
            released = true;
        });
        w->runUserQuery->click();
        turns.stop();
        QCOMPARE(turnsWhileCompiling, 3);
        QVERIFY(turns.waitCursor);
        if (stops) {
            checkStoppedAndLeftAsItWas();
        } else {
            QVERIFY2(t->prompts->messages.isEmpty(), qPrintable(t->prompts->messages.join('\n')));
            QCOMPARE(listColumn(w->userdefList, 0), QStringList{"2000000"});
            QCOMPARE(history().size(), m_historyBefore.size() + 1);
        }
    }

    // A query that would make a gigabyte value, or whose first row (twenty long values made while
    // the statement steps on its thread) needs more memory than the most a query may take, says so
    // before the program takes the memory, lists nothing and records nothing; the page runs the next
    // query as usual.
    void queriesTooLargeGiveNoRows_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<qint64>("most"); // 0: the page's own
        QTest::addColumn<QString>("message");
        QTest::newRow("a value too long") << "select randomblob(1000000000)" << qint64(0)
                                          << "A value of this query is longer than 100 MB, the most a query can show, so the "
                                             "query gives no rows. Shorten the value, for instance with substr().\n\n(string "
                                             "or blob too big)";
        QTest::newRow("a row past the most")
            << "select " + QStringList(20, QStringLiteral("zeroblob(10000000) || ''")).join(QStringLiteral(", "))
            << qint64(20'000'000)
            << "The query needs more than 20 MB of memory for its first row, the most a query can take, so it gives no rows. "
               "Narrow the query, for instance with substr() or fewer columns.";
    }

    void queriesTooLargeGiveNoRows()
    {
        QFETCH(QString, query);
        QFETCH(qint64, most);
        QFETCH(QString, message);
        openPage();
        run(QStringLiteral("select iataCode from airlines order by iataCode"));
        const QStringList historyBefore = history();
        if (most > 0)
            w->userQueryMostBytes = most;
        QVERIFY2(PeakMemory::reset(), "the peak memory cannot be reset");
        const qint64 before = PeakMemory::bytes();
        run(query);
        const qint64 growth = PeakMemory::bytes() - before;
        QCOMPARE(t->prompts->messages, QStringList{message});
        QCOMPARE(w->userdefList->listCount(), 0);
        QCOMPARE(history(), historyBefore);
        QCOMPARE(w->runUserQuery->text(), QStringLiteral("Run Query"));

        run(QStringLiteral("select length(randomblob(1000))"));
        QCOMPARE(listColumn(w->userdefList, 0), QStringList{"1000"});
        QCOMPARE(t->prompts->messages.size(), 1);
        if (most > 0)
            VEXA_VERIFY_PEAK_GROWTH(growth, most, "most");
    }

    // A query whose rows would pass the most a query may take stops before the row that would: the
    // rows read are listed, with their headings, the query goes into the history, and a message says
    // why the others are not.
    void rowsPastTheTotalAreListedAndSaid()
    {
        openPage();
        w->userQueryMostBytes = 1'000'000;
        const QString query = QStringLiteral("select x, randomblob(100000) as blob from (with recursive c(x) as (select 1 "
                                             "union all select x + 1 from c where x < 100) select x from c)");
        run(query);
        const int read = w->userdefList->listCount();
        QVERIFY2(read >= 5 && read < 10, qPrintable(QString::number(read)));
        QCOMPARE(t->prompts->messages,
                 QStringList{QString("The query was stopped after %1 rows: its rows take more than 1 MB of memory, the most a "
                                     "query can take. The rows read are listed; narrow the query, for instance with where or "
                                     "limit, to see the others.")
                                 .arg(read)});
        QStringList numbers;
        for (int x = 1; x <= read; ++x)
            numbers << QString::number(x);
        QCOMPARE(listColumn(w->userdefList, 0), numbers);
        QCOMPARE(headings(), (QStringList{"x", "blob"}));
        QCOMPARE(history().first(), query);
        QVERIFY(w->exportUserDefRpt->isEnabled());
        QCOMPARE(w->runUserQuery->text(), QStringLiteral("Run Query"));

        run(QStringLiteral("select length(randomblob(1000))"));
        QCOMPARE(listColumn(w->userdefList, 0), QStringList{"1000"});
        QCOMPARE(t->prompts->messages.size(), 1);
    }

    // Only the reports window's own close stops its query: another window (the splash closing itself)
    // closes as usual while the query goes on.
    void onlyItsOwnWindowsCloseStopsAQuery()
    {
        openPage();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QWidget other;
        other.show();
        QVERIFY(QTest::qWaitForWindowExposed(&other));
        QString captionAfterOtherClose;
        QTimer::singleShot(100, w, [&] { other.close(); });
        QTimer::singleShot(400, w, [&] {
            captionAfterOtherClose = w->runUserQuery->text();
            w->close();
        });
        run(QStringLiteral("select count(*) from (with recursive c(x) as (select 1 union all select x + 1 from c) "
                           "select x from c)"));
        QVERIFY(!other.isVisible());
        QCOMPARE(captionAfterOtherClose, QStringLiteral("Stop"));
        QCOMPARE(t->prompts->messages, QStringList{"The query was stopped."});
        QVERIFY(w && w->isVisible());
    }

    // The export writes the list's rows as they are kept, with no second copy of them, and keeps
    // nothing afterwards.
    void exportHoldsNoCopyOfTheRows()
    {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("peak memory is not measured under AddressSanitizer");
#endif
        openPage();
        run(QStringLiteral("select x, printf('%.100c', 'v') || x from (with recursive c(x) as (select 1 union all select x + 1 "
                           "from c where x < 200000) select x from c)"));
        QCOMPARE(w->userdefList->listCount(), 200000);
        const QString path = t->path(QStringLiteral("large.txt"));
        t->prompts->chooseFile(path);
        QVERIFY2(PeakMemory::reset(), "the peak memory cannot be reset");
        const qint64 before = PeakMemory::bytes();
        w->exportUserDefRpt->click();
        const qint64 growth = PeakMemory::bytes() - before;
        QCOMPARE(t->prompts->messages, QStringList{"File written"});
        const qint64 fileSize = QFileInfo(path).size();
        QVERIFY(fileSize > 20'000'000);
        qInfo("peak memory grew by %.2f times the file", double(growth) / double(fileSize));
        QVERIFY2(growth <= fileSize / 2, qPrintable(QString("grew by %1 MB").arg(growth >> 20)));
    }

    void compressAfterAQuery()
    {
        openPage();
        run(QStringLiteral("select * from flightlog"));
        run(QStringLiteral("pragma query_only=1"));
        t->app->UtilityDatabaseUtilities_Action();
        auto *utilities = WindowRegistry::existing<DBUtilsWindow>();
        QVERIFY(utilities);
        utilities->PushButton14->click();
        QCOMPARE(t->prompts->messages.last(), QStringLiteral("Database compression complete."));
    }
};

QTEST_MAIN(TestQueryPage)
#include "tst_querypage.moc"
