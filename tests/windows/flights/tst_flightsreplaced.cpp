// The flight window when a Load Tables or an import with "Delete current contents first" removes
// the flight it shows: the list selects its first row and the form shows the newest flight, as
// when the window first listed the flights, ready to be changed or deleted.

#include "apptest.h"
#include "controls.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "dbfixtures.h"
#include "fixedclock.h"
#include "testfiles.h"
#include "windows/general/menubar1.h"
#include "windows/utilities/dbutilswindow.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

class TestFlightsReplaced : public FlightWindowTest
{
    Q_OBJECT

    QString text(const char *name) const { return control<QLineEdit>(name)->text(); }
    QPushButton *button(const char *name) const { return control<QPushButton>(name); }

private slots:
    void newestFlightShownWhenTheShownOneIsGone_data()
    {
        QTest::addColumn<bool>("import");
        // clang-format off
        QTest::newRow("Load Tables") << false;
        QTest::newRow("import, deleting first") << true;
        // clang-format on
    }

    void newestFlightShownWhenTheShownOneIsGone()
    {
        QFETCH(bool, import);
        openWindow();
        t->clock->current = QDateTime(QDate(2024, 6, 1), QTime(12, 0));
        const int shown = listColumn(list, 2).indexOf("431");
        QVERIFY(shown > 0);
        list->setListIndex(shown);
        QCOMPARE(text("fltNum"), QString("431"));

        t->app->menuBar().item("UtilityDatabaseUtilities")->trigger();
        auto *utilities = WindowRegistry::existing<DBUtilsWindow>();
        QVERIFY(utilities);
        const QString path = t->path("other.txt");
        // Two flights of other dates: each way asks before it replaces the log's six flights.
        if (import) {
            writeFile(path, "Date\tAirline\tFlight\tFrom\tTo\n2024-03-01\tBA\t117\tLHR\tJFK\n2024-03-02\tBA\t118\tJFK\tLHR\n");
            utilities->TabPanel1->setCurrentIndex(2);
            t->prompts->chooseFile(path);
            utilities->selectDatafile->click();
            // "To" goes beside "To City".
            utilities->userColumns->moveRow(4, 6);
            utilities->deleteCurContents->setChecked(true);
            t->prompts->answer("Yes");
            utilities->ImportFlightlog->click();
        } else {
            writeFile(path, "2024-03-01\tBA\t117\tLHR\t\t\tJFK\t\t\t\t0\t\t\t\t\t\t0\t2024-03-01\n"
                            "2024-03-02\tBA\t118\tJFK\t\t\tLHR\t\t\t\t0\t\t\t\t\t\t0\t2024-03-02\n");
            t->prompts->answer("Yes");
            t->prompts->chooseFile(path);
            t->prompts->answer("Yes");
            utilities->PushButton10->click();
        }
        QVERIFY(t->prompts->allAnswersUsed());
        QCOMPARE(rows(t->db(), "select fltNum from flightlog order by fltDate desc"), (QStringList{"118", "117"}));

        QCOMPARE(listColumn(list, 2), (QStringList{"118", "117"}));
        QCOMPARE(list->listIndex(), 0);
        QCOMPARE(text("fltNum"), QString("118"));
        QCOMPARE(text("FromCity"), QString("JFK"));
        QVERIFY(button("SaveRec")->isEnabled());
        QVERIFY(button("DeleteRec")->isEnabled());

        // The flight shown is the one Save changes and Delete removes.
        control<QLineEdit>("fltSeat")->setText("1A");
        button("SaveRec")->click();
        QCOMPARE(rows(t->db(), "select fltNum from flightlog where fltSeat = '1A'"), QStringList{"118"});
        t->prompts->answer("Delete it");
        button("DeleteRec")->click();
        QCOMPARE(rows(t->db(), "select fltNum from flightlog"), QStringList{"117"});
    }
};

QTEST_MAIN(TestFlightsReplaced)
#include "tst_flightsreplaced.moc"
