// The Code References rows of the menu bar, and Close / Open Vexa Window with a code window open.

#include "apptest.h"
#include "controls/windowregistry.h"
#include "windows/codes/airlinewindow.h"
#include "windows/codes/airportwindow.h"
#include "windows/general/menubar1.h"

#include <QAction>
#include <QComboBox>
#include <QTest>
#include <QTimer>

class TestCodeMenus : public FlightWindowTest
{
    Q_OBJECT

private slots:
    // Each row reaches its window through the menu bar's action and presets the look-up column.
    void rows_data()
    {
        QTest::addColumn<QString>("item");
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("again"); // the choice after the row is chosen on an open window
        QTest::newRow("airlines") << "CodesReferencesAirlineCodes"
                                  << "airlineWindow"
                                  << "Airline Name"
                                  << "Airline Name";
        // clang-format off
        QTest::newRow("airports") << "CodesReferencesAirportCodes" << "airportWindow" << "City Name" << "City Name";
        QTest::newRow("aircraft") << "CodesReferencesAircraftCodes" << "aircraftWindow" << "Aircraft Type" << "Aircraft Type";
        QTest::newRow("classes") << "CodesReferencesClassCodes" << "classesWindow" << "Class Name" << "Class Name";
        // Flight Categories only shows its window.
        QTest::newRow("categories") << "UtilityFlightCategories" << "categoryWindow" << "Category" << "Category Name";
        // clang-format on
    }

    void rows()
    {
        QFETCH(QString, item);
        QFETCH(QString, window);
        QFETCH(QString, column);
        QFETCH(QString, again);
        openWindow();
        QAction *action = t->app->menuBar().item(item);
        QVERIFY(action);
        action->trigger();
        CodeWindow *code = nullptr;
        for (QWidget *top : QApplication::topLevelWidgets())
            if (top->objectName() == window && top->isVisible())
                code = qobject_cast<CodeWindow *>(top);
        QVERIFY(code);
        QCOMPARE(code->lookupItem->currentText(), column);
        QCOMPARE(code->caller, QString());
        // An open window gets the choice back and stays the same window.
        code->lookupItem->setCurrentIndex(1);
        action->trigger();
        QCOMPARE(code->lookupItem->currentText(), again);
        QCOMPARE(QApplication::topLevelWidgets().count(code), 1);
    }

    // Close on the flight window keeps the program running while a code window is open; that
    // window's Open Vexa Window brings the flight window back; closing the last window ends the run.
    void closeAndOpenVexaWindow()
    {
        openWindow();
        t->app->CodesReferencesAirportCodes_Action();
        QPointer<airportWindow> airports = WindowRegistry::existing<airportWindow>();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        QApplication::setQuitOnLastWindowClosed(true);

        int phase = 0;
        int phaseAtQuit = -1;
        bool reopenedAnew = false;
        auto connection = connect(qApp, &QCoreApplication::aboutToQuit, this, [&] { phaseAtQuit = phase; });
        QTimer::singleShot(0, this, [&] {
            t->app->FileClose_Action();
            phase = 1;
            QTimer::singleShot(0, this, [&] {
                QVERIFY(!WindowRegistry::existing<VexaWindow>());
                t->app->menuBar().item("FileOpenVexaWindow")->trigger();
                VexaWindow *reopened = WindowRegistry::existing<VexaWindow>();
                reopenedAnew = reopened && reopened != w.data() && reopened->isVisible();
                phase = 2;
                QTimer::singleShot(0, this, [&] {
                    WindowRegistry::existing<VexaWindow>()->close();
                    airports->close();
                    phase = 3;
                });
            });
        });
        // Only a safety net: the run must end by itself once the last window closed.
        QTimer safetyNet;
        safetyNet.setSingleShot(true);
        connect(&safetyNet, &QTimer::timeout, qApp, [] { QCoreApplication::exit(2); });
        safetyNet.start(60000);
        const int status = QApplication::exec();
        disconnect(connection);
        QCOMPARE(status, 0);
        QCOMPARE(phaseAtQuit, 3);
        QVERIFY(reopenedAnew);
    }
};

QTEST_MAIN(TestCodeMenus)
#include "tst_codemenus.moc"
