/*
 * Sets up each test's application. AppTest makes a TestApp over a current-schema database and
 * connects it without the start-up. FlightWindowTest runs the start-up, optionally over the
 * fixture's flights, and takes the window it opened with that window's list.
 */
#include "apptest.h"

#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "dbfixtures.h"
#include "windows/flights/vexawindow.h"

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
    // Dropping the TestApp after each test closes its windows and deletes its folder.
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
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
}
