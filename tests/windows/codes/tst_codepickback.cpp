// Picking a code into the flight form: the contextual look-ups of its airline and airport fields
// and the code windows' double-click.

#include "apptest.h"
#include "codefixture.h"
#include "controls.h"
#include "controls/formattededit.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "windows/codes/aircraftwindow.h"
#include "windows/codes/airlinewindow.h"
#include "windows/codes/airportwindow.h"
#include "windows/codes/categorywindow.h"
#include "windows/codes/classeswindow.h"
#include "windows/codes/picktargets.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestCodePickBack : public FlightWindowTest
{
    Q_OBJECT

    void openForm()
    {
        openWindow();
        loadCodeFixture(t->databasePath());
        // Written beside the program: announced as every writer of the airports does.
        t->app->changes().replaceCodes(CodeTable::Airports);
        w->clearFields();
    }

    // A contextual press on the field, the menu's item chosen (or the menu dismissed with -1).
    void contextualPress(QWidget *field, int choice = 0)
    {
        t->prompts->choosePopup(choice);
        QTest::mousePress(field, Qt::RightButton);
    }

private slots:
    // Each field that asks for a code is served by exactly one code window and has its target
    // registered by the application; the report title alone is served by none.
    void everyAskingFieldIsServed()
    {
        openWindow();
        const QList<CodeWindowDescription> windows = {airlineWindow::describe(), airportWindow::describe(),
                                                      aircraftWindow::describe(), classesWindow::describe(),
                                                      categoryWindow::describe()};
        for (PickKey key : allPickKeys) {
            qsizetype serving = 0;
            for (const CodeWindowDescription &d : windows)
                serving += d.servedKeys.count(key);
            const QByteArray name = pickKeyCaller(key).toUtf8();
            QVERIFY2(serving == (pickKeyServed(key) ? 1 : 0), name.constData());
            QVERIFY2(PickTargets::registered(key) == pickKeyServed(key), name.constData());
        }
    }

    void airlineIntoAnEmptyField()
    {
        openForm();
        contextualPress(w->fltAirline);
        QCOMPARE(t->prompts->shown.last(), QString("Lookup Airline Code..."));
        auto *airlines = WindowRegistry::existing<airlineWindow>();
        QVERIFY(airlines && airlines->isVisible());
        QCOMPARE(airlines->caller, QString("fltAirline"));
        QCOMPARE(airlines->lookupItem->currentText(), QString("Airline Name"));
        QCOMPARE(airlines->focusWidget(), airlines->lookupValue);

        airlines->lookupValue->setText("Qantas");
        airlines->pushLookup();
        doubleClickRow(airlines->AirlineListbox, 0);
        QCOMPARE(w->fltAirline->text(), QString("QF"));
        QCOMPARE(w->fltairlineLong->text(), QString("Qantas"));
        QCOMPARE(w->fltAirline->selectedText(), QString("QF"));
        QCOMPARE(w->focusWidget(), w->fltAirline);
        QVERIFY(!WindowRegistry::existing<airlineWindow>());
    }

    // A filled field is looked up as an IATA code, the first airline selected; the pick still
    // goes back into the field.
    void airlineFromAFilledField()
    {
        openForm();
        w->fltAirline->setText("BA");
        contextualPress(w->fltAirline);
        auto *airlines = WindowRegistry::existing<airlineWindow>();
        QCOMPARE(airlines->lookupItem->currentText(), QString("IATA Code"));
        QCOMPARE(listColumn(airlines->AirlineListbox, 0), QStringList{"British Airways"});
        QCOMPARE(airlines->AirlineListbox->listIndex(), 0);
        QCOMPARE(airlines->airlineNameFld->text(), QString("British Airways"));
        QCOMPARE(airlines->lookupValue->selectedText(), QString("BA"));
        QCOMPARE(airlines->caller, QString("fltAirline"));

        // An airline without an IATA code delivers the empty text.
        airlines->lookupItem->setCurrentText("Airline Name");
        airlines->lookupValue->setText("Pan");
        airlines->pushLookup();
        doubleClickRow(airlines->AirlineListbox, 0);
        QCOMPARE(w->fltAirline->text(), QString());
        QCOMPARE(w->fltairlineLong->text(), QString());
    }

    void airportsIntoTheForm()
    {
        openForm();
        w->FromCity->setText("LHR");
        contextualPress(w->FromCity);
        QCOMPARE(t->prompts->shown.last(), QString("Lookup Airport Code..."));
        auto *airports = WindowRegistry::existing<airportWindow>();
        QCOMPARE(airports->caller, QString("FromCity"));
        QCOMPARE(airports->lookupItem->currentText(), QString("Airport Code"));
        QCOMPARE(listColumn(airports->cityLookupResults, 0), QStringList{"LHR"});
        QCOMPARE(airports->lookupValue->selectedText(), QString("LHR"));

        // A look-up from the other field, while the window is open, redirects the pick.
        contextualPress(w->ToCity);
        QCOMPARE(WindowRegistry::existing<airportWindow>(), airports);
        QCOMPARE(airports->caller, QString("ToCity"));
        QCOMPARE(airports->lookupItem->currentText(), QString("City Name"));
        airports->lookupValue->setText("Sydney");
        airports->pushLookup();
        doubleClickRow(airports->cityLookupResults, 0);
        QCOMPARE(w->ToCity->text(), QString("SYD"));
        QCOMPARE(w->toCityLong->text(), QString("Sydney"));
        QCOMPARE(w->toAirport->text(), QString("Kingsford Smith"));
        QCOMPARE(w->FromCity->text(), QString("LHR"));
        QVERIFY(w->fltMiles->text().toDouble() > 10000);
        QVERIFY(w->showRoute->isEnabled());
        QCOMPARE(w->focusWidget(), w->ToCity);
        QCOMPARE(w->ToCity->selectedText(), QString("SYD"));
        QVERIFY(!WindowRegistry::existing<airportWindow>());
    }

    // With no caller, a double-click does nothing; so does one on no row.
    void nothingToPick()
    {
        openForm();
        t->app->CodesReferencesAirportCodes_Action();
        auto *airports = WindowRegistry::existing<airportWindow>();
        airports->activated();
        doubleClickRow(airports->cityLookupResults, 0);
        QVERIFY(WindowRegistry::existing<airportWindow>());
        QCOMPARE(w->FromCity->text(), QString());

        airports->caller = "reportTitle";
        doubleClickRow(airports->cityLookupResults, 0);
        QVERIFY(WindowRegistry::existing<airportWindow>());

        airports->caller = "fromcity";
        airports->resultDoubleClick(-1);
        QVERIFY(WindowRegistry::existing<airportWindow>());
        QCOMPARE(airports->caller, QString("fromcity"));
        airports->resultDoubleClick(0);
        QCOMPARE(w->FromCity->text(), airports->cityLookupResults->cell(0, 0));
    }

    // The flight window closed meanwhile opens again and receives the code.
    void flightWindowClosedMeanwhile()
    {
        openForm();
        contextualPress(w->FromCity);
        auto *airports = WindowRegistry::existing<airportWindow>();
        w->close();
        QVERIFY(!WindowRegistry::existing<VexaWindow>());
        airports->lookupItem->setCurrentText("Airport Code");
        airports->lookupValue->setText("ORD");
        airports->pushLookup();
        doubleClickRow(airports->cityLookupResults, 0);
        auto *reopened = WindowRegistry::existing<VexaWindow>();
        QVERIFY(reopened && reopened != w.data());
        QCOMPARE(reopened->FromCity->text(), QString("ORD"));
        QCOMPARE(reopened->fromCityLong->text(), QString("Chicago"));
    }

    // The aircraft field: a filled field is looked up by IATA code; the pick shows the type.
    void aircraftIntoTheForm()
    {
        openForm();
        loadTypeFixture(t->databasePath());
        w->AircraftType->setText("77");
        QVERIFY(!w->AircraftType_MouseDown(QPoint(), false));
        t->prompts->choosePopup(0);
        QVERIFY(!w->AircraftType_MouseDown(QPoint(), true));
        QCOMPARE(t->prompts->shown.last(), QString("Lookup Aircraft..."));
        auto *aircraft = WindowRegistry::existing<aircraftWindow>();
        QCOMPARE(aircraft->caller, QString("AircraftType"));
        QCOMPARE(aircraft->lookupItem->currentText(), QString("IATA Code"));
        QCOMPARE(listColumn(aircraft->aircraftListbox, 0), QStringList{"77W"});
        QCOMPARE(aircraft->lookupValue->selectedText(), QString("77"));
        doubleClickRow(aircraft->aircraftListbox, 0);
        QCOMPARE(w->AircraftType->text(), QString("77W"));
        QCOMPARE(w->AircraftType->selectedText(), QString("77W"));
        QCOMPARE(w->aircraftTypeDescrip->text(), QString("Boeing 777-300ER"));
        QCOMPARE(w->focusWidget(), w->AircraftType);
        QVERIFY(!WindowRegistry::existing<aircraftWindow>());

        // An empty field opens the whole list; the pick still comes back.
        w->AircraftType->clear();
        t->prompts->choosePopup(0);
        QTest::mousePress(w->AircraftType, Qt::RightButton);
        aircraft = WindowRegistry::existing<aircraftWindow>();
        QCOMPARE(listColumn(aircraft->aircraftListbox, 0).size(), 4);
        aircraft->resultDoubleClick(0);
        QCOMPARE(w->AircraftType->text(), QString("320"));
    }

    // A plain press shows no menu and goes on to the field; a dismissed menu opens nothing.
    void plainPressAndDismissedMenu()
    {
        openForm();
        w->fltAirline->setText("QF");
        QVERIFY(!w->fltAirline_MouseDown(QPoint(), false));
        QTest::mousePress(w->FromCity, Qt::LeftButton);
        contextualPress(w->fltAirline, -1);
        contextualPress(w->ToCity, -1);
        QVERIFY(!WindowRegistry::existing<airlineWindow>());
        QVERIFY(!WindowRegistry::existing<airportWindow>());
        t->prompts->choosePopup(0);
        QVERIFY(w->ToCity_MouseDown(QPoint(), true));
        QVERIFY(WindowRegistry::existing<airportWindow>());
    }
};

QTEST_MAIN(TestCodePickBack)
#include "tst_codepickback.moc"
