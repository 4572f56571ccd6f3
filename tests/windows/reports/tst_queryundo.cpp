// A query chosen from the query page's history replaces the query field's text: what was typed
// before cannot be undone into it, even when the query chosen is the text the field holds.

#include "apptest.h"
#include "controls.h"
#include "controls/multilinefield.h"
#include "controls/windowregistry.h"
#include "dbfixtures.h"
#include "windows/reports/reportswindow.h"

#include <QComboBox>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

class TestQueryUndo : public AppTest
{
    Q_OBJECT

private slots:
    void nothingToUndoAfterAQueryIsChosen()
    {
        startWithDatabase();
        loadFixture(t->databasePath());
        t->app->UtilityReports_Action();
        QPointer<reportsWindow> w = WindowRegistry::existing<reportsWindow>();
        QVERIFY(w);
        w->TabPanel1->setCurrentIndex(2);
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QString query = QStringLiteral("select 1");

        // Typed, run, then typed over and put back: the run reads the field.
        TextFields::retype(w->userQueryFld, query);
        w->runUserQuery->click();
        TextFields::retype(w->userQueryFld, "secret");
        TextFields::retype(w->userQueryFld, query);
        w->runUserQuery->click();
        QCOMPARE(w->userQueryFld->text(), query);
        QVERIFY(TextFields::hasHistory(w->userQueryFld));

        QCOMPARE(w->queryPopup->itemText(0), query);
        w->queryPopup->setCurrentIndex(0);
        emit w->queryPopup->activated(0);
        QCOMPARE(w->userQueryFld->text(), query);
        QVERIFY(!TextFields::hasHistory(w->userQueryFld));
        QTest::keyClick(w->userQueryFld, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(w->userQueryFld->text(), query);
        QCOMPARE(t->prompts->shown, QStringList());
    }
};

QTEST_MAIN(TestQueryUndo)
#include "tst_queryundo.moc"
