/*
 * Gives each test a fresh application. AppTest connects a current-schema database directly and
 * drops it after each test. FlightWindowTest runs the full start-up, loading the flight fixture
 * unless asked not to, and finds the flight window and its flight list.
 */
#include "apptest.h"

#include "dbfixtures.h"
#include "flightlog/vexawindow.h"
#include "platform/listbox.h"
#include "platform/windowregistry.h"

#include <QLocale>
#include <QTest>

void AppTest::startWithDatabase(const QString &timeFormat)
{
    t = std::make_unique<TestApp>();
    t->createCurrentDatabase(timeFormat);
    t->connectDatabase();
}

void AppTest::cleanup()
{
    t.reset();
}

void FlightWindowTest::openWindow(const QString &timeFormat, bool withFlights)
{
    t = std::make_unique<TestApp>();
    t->createCurrentDatabase(timeFormat);
    if (withFlights)
        loadFixture(t->databasePath());
    QVERIFY(t->open());
    w = WindowRegistry::existing<VexaWindow>();
    QVERIFY(w);
    list = w->findChild<ListBox *>(QStringLiteral("queryListing"));
    QVERIFY(list);
}

void FlightWindowTest::initTestCase()
{
    // US English is set once for the whole class, so dates in the window read the same on every
    // machine.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}
