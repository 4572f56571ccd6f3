#pragma once

#include "testapp.h"
#include "windows/flights/vexawindow.h"

#include <QObject>
#include <QPointer>

#include <memory>

class ListBox;

// Base of the test classes that start a fresh application in each test function; it is dropped,
// with its windows, after each one.
class AppTest : public QObject
{
    Q_OBJECT

protected:
    // A new application whose VexaDB.rbd has the current schema, connected without the start-up.
    void startWithDatabase(const QString &timeFormat = QStringLiteral("24"));

    std::unique_ptr<TestApp> t;

private slots:
    void cleanup();
};

// Base of the flight window's tests: dates in US English, and the window the start-up opens.
class FlightWindowTest : public AppTest
{
    Q_OBJECT

protected:
    // Starts the application over a current database holding the small flight log (or no flights)
    // and takes the flight window the start-up opened, with its flight list.
    void openWindow(const QString &timeFormat = QStringLiteral("24"), bool withFlights = true);

    // The window's control with that objectName; a missing one is named in a warning.
    template <class T = QWidget>
    T *control(const char *name) const
    {
        T *found = w->findChild<T *>(QString::fromLatin1(name));
        if (!found)
            qWarning("no control %s", name);
        return found;
    }

    QPointer<VexaWindow> w;
    QPointer<ListBox> list;

private slots:
    void initTestCase();
};
