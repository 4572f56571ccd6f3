// The flight window with values longer than a plain line edit holds: Save writes back a stored
// value it did not change exactly as it was, and a remarks box holding one very long word shows it
// the way that takes time linear in its length (bench_longfields has the times) and saves it whole.

#include "apptest.h"
#include "base/database.h"
#include "controls/listbox.h"
#include "controls/multilinefield.h"
#include "dbfixtures.h"
#include "shownflight.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>

#include <sqlite3.h>

namespace {

// The statements a connection runs, in order, while it lives.
class StatementLog
{
public:
    explicit StatementLog(Database &db) : m_db(db)
    {
        sqlite3_trace_v2(m_db.handle(), SQLITE_TRACE_STMT, &StatementLog::traced, this);
    }
    ~StatementLog() { sqlite3_trace_v2(m_db.handle(), 0, nullptr, nullptr); }
    QStringList statements;

private:
    static int traced(unsigned, void *self, void *statement, void *)
    {
        static_cast<StatementLog *>(self)->statements << QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt *>(statement)));
        return 0;
    }
    Database &m_db;
};

} // namespace

class TestLongFields : public FlightWindowTest
{
    Q_OBJECT

    // Sets the columns of the first flight as the statement's assignments say, lists the flights
    // anew and selects that flight, with the window painted after it.
    void changeFirstFlight(const QString &assignments)
    {
        alter(t->databasePath(), {"update flightlog set " + assignments + " where rowid = (select min(rowid) from flightlog)"});
        QTest::mouseClick(control<QPushButton>("FindAll"), Qt::LeftButton);
        const qint64 first = committedRows(t->databasePath(), "select min(rowid) from flightlog").value(0).toLongLong();
        int row = 0;
        while (row < list->listCount() && list->rowKey(row) != first)
            ++row;
        list->setListIndex(row);
        w->repaint();
        if (shownFlightRowid(w) != first)
            qWarning("the first flight is not shown");
    }

    // Saves the selected flight, with the window painted after it.
    void save()
    {
        QTest::mouseClick(control<QPushButton>("SaveRec"), Qt::LeftButton);
        w->repaint();
    }

private slots:
    void longValuesSavedWhole()
    {
        openWindow();
        changeFirstFlight("aircraftRegNum = replace(hex(zeroblob(20000)), '0', 'r'), "
                          "fltSeat = replace(hex(zeroblob(20000)), '0', 's') || 'x', "
                          "fltNum = replace(hex(zeroblob(20001)), '0', '1'), "
                          "fltClass = replace(hex(zeroblob(20001)), '0', 'c') || 'x'");
        const QString sql = "select length(aircraftRegNum), aircraftRegNum, length(fltSeat), fltSeat, length(fltNum), fltNum, "
                            "length(fltClass), fltClass from flightlog order by rowid";
        const QStringList before = committedRows(t->databasePath(), sql);
        QVERIFY(before.first().startsWith("40000|"));
        QCOMPARE(shownFlightRowid(w), committedRows(t->databasePath(), "select min(rowid) from flightlog").value(0).toLongLong());
        save();
        QCOMPARE(committedRows(t->databasePath(), sql), before);
    }

    // Remarks of one word of 200,000 letters: the box breaks its lines anywhere and lays out only
    // the pieces in view, and Save stores the word whole.
    void longWordRemarks()
    {
        openWindow();
        control<QTabWidget>("TabPanel1")->setCurrentIndex(1); // the page with the remarks
        auto *remarks = control<MultiLineField>("Remarks");
        QVERIFY(remarks->isVisible());
        changeFirstFlight("remarks = replace(hex(zeroblob(100000)), '0', 'w')");
        QCOMPARE(remarks->text(), QString(200000, u'w'));
        QCOMPARE(remarks->wordWrapMode(), QTextOption::WrapAnywhere);
        qsizetype laidOut = 0;
        for (QTextBlock block = remarks->document()->begin(); block.isValid(); block = block.next())
            if (block.layout() && block.layout()->lineCount() > 0)
                laidOut += block.length();
        QVERIFY2(laidOut < 50'000, qPrintable(QString::number(laidOut)));
        save();
        QCOMPARE(committedRows(t->databasePath(),
                               "select length(remarks), remarks = replace(hex(zeroblob(100000)), '0', 'w') from flightlog "
                               "where rowid = "
                                   + QString::number(shownFlightRowid(w))),
                 QStringList("200000|1"));
    }

    // A letter typed at the end of long remarks, then Save: the text is written, and the flight
    // shown again as it is, nothing of it read back after the commit and the box not filled again.
    // Written elsewhere afterwards, it is shown as stored.
    void typedRemarksAreNotReadBack()
    {
        openWindow();
        control<QTabWidget>("TabPanel1")->setCurrentIndex(1); // the page with the remarks
        auto *remarks = control<MultiLineField>("Remarks");
        changeFirstFlight("remarks = replace(hex(zeroblob(10000)), '00', 'Window seat over the wing' || char(10))");
        const qint64 rowid = shownFlightRowid(w);
        const QString text = remarks->text();
        QCOMPARE(text.size(), 10000 * 26);
        remarks->moveCursor(QTextCursor::End);
        QTest::keyClick(remarks, Qt::Key_Y);
        const qint64 examined = remarks->paragraphsExamined();
        QStringList statements;
        {
            const StatementLog log(t->db());
            save();
            statements = log.statements;
        }
        QVERIFY(statements.contains("COMMIT"));
        for (const QString &sql : statements.mid(statements.lastIndexOf("COMMIT") + 1))
            QVERIFY2(!sql.contains("from flightlog where rowid", Qt::CaseInsensitive), qPrintable(sql));
        QCOMPARE(remarks->paragraphsExamined(), examined);
        QCOMPARE(shownFlightRowid(w), rowid);
        QCOMPARE(remarks->text(), text + u'y');
        Database other;
        other.setDatabaseFile(t->databasePath());
        QVERIFY(other.connect());
        QVERIFY(other.holdsText("flightlog", "remarks", rowid, text + u'y'));

        alter(t->databasePath(), {"update flightlog set remarks = 'elsewhere' where rowid = " + QString::number(rowid)});
        w->getSelectedFlight();
        QCOMPARE(remarks->text(), QString("elsewhere"));
    }
};

QTEST_MAIN(TestLongFields)
#include "tst_longfields.moc"
