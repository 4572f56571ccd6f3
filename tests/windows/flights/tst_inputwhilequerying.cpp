// While a free query runs, every window takes no input (the flight window as the query page itself)
// until the query is stopped; Escape pressed in any window stops it.

#include "apptest.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "windows/flights/vexawindow.h"
#include "windows/reports/reportswindow.h"

#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

class TestInputWhileQuerying : public FlightWindowTest
{
    Q_OBJECT

private slots:
    // The checks run inside a timer because runUserQuery->click() does not return until the query
    // ends, and the Escape sent at the end of the timer's work is what ends it.
    void inputIsIgnoredUntilEscape()
    {
        openWindow();
        w->show();
        t->app->UtilityReports_Action();
        auto *reports = WindowRegistry::existing<reportsWindow>();
        QVERIFY(reports);
        reports->TabPanel1->setCurrentIndex(2);
        QVERIFY(QTest::qWaitForWindowExposed(reports));
        // The recursive query has no stop condition, so it runs until it is stopped.
        const QString endless = QStringLiteral("select count(*) from (with recursive c(x) as (select 1 union all "
                                               "select x + 1 from c) select x from c)");
        reports->userQueryFld->setPlainText(endless);
        // The list row and flight number are read before the run, as the baselines that any
        // accepted input would change.
        const int row = list->listIndex();
        const QString number = w->fltNum->text();

        // What each input left changed, read while the query still runs.
        QStringList changed;
        QTimer::singleShot(200, reports, [&] {
            QTest::keyClicks(reports->userQueryFld, "abc");
            // Composed text from an input method arrives by another event than key clicks, so it
            // is tested separately.
            QInputMethodEvent composed;
            composed.setCommitString(QStringLiteral("é"));
            QCoreApplication::sendEvent(reports->userQueryFld, &composed);
            if (reports->userQueryFld->toPlainText() != endless)
                changed << "query field";
            QTest::keyClicks(w->fltNum, "9");
            if (w->fltNum->text() != number)
                changed << "fltNum";
            QTest::mouseClick(w->AddRec, Qt::LeftButton);
            QTest::keyClick(w, Qt::Key_N, Qt::ControlModifier); // New Flight
            // A visible Cancel button would mean Add or Ctrl+N put the window into adding.
            if (w->Cancel->isVisibleTo(w))
                changed << "adding";
            QTest::keyClick(list, Qt::Key_Down);
            if (list->listIndex() != row)
                changed << "list row";
            // The button reads "Stop" only while the query runs, so this checks that no input
            // ended it early.
            if (reports->runUserQuery->text() != QStringLiteral("Stop"))
                changed << "query ended";
            // Escape goes to the flight window, not the reports window, to show that any window
            // can stop the query.
            QTest::keyClick(w, Qt::Key_Escape);
        });
        reports->runUserQuery->click();
        QCOMPARE(changed.join(", "), QString());
        QCOMPARE(t->prompts->messages, QStringList{"The query was stopped."});
        QCOMPARE(reports->runUserQuery->text(), QStringLiteral("Run Query"));
    }
};

QTEST_MAIN(TestInputWhileQuerying)
#include "tst_inputwhilequerying.moc"
