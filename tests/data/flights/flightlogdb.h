#pragma once

// A flight log for the flight data layer's tests, without an application or a window: the current
// tables in a temporary folder holding the small flight log and the categories "Business" and
// "Personal", and a connection to it.

#include "base/database.h"
#include "data/common/schema.h"
#include "dbfixtures.h"

#include <QTemporaryDir>
#include <QTest>

class FlightLogDb
{
public:
    FlightLogDb()
    {
        db.setDatabaseFile(path());
        QVERIFY(db.createDatabaseFile());
        for (const QString &sql : {Schema::flightlog, Schema::classes, Schema::categories, Schema::airports, Schema::airlines,
                                   Schema::aircraft, Schema::timePrefs})
            QVERIFY2(db.execute(sql), qPrintable(db.errorMessage()));
        QVERIFY(db.execute(QStringLiteral("insert into categories values ('Business','Business')")));
        QVERIFY(db.execute(QStringLiteral("insert into categories values ('Personal','Personal')")));
        QVERIFY(db.commit());
        loadFixture(path());
    }

    QString path() const { return dir.filePath(QStringLiteral("VexaDB.rbd")); }
    // Runs the statements through a connection of its own, committed, as another window would.
    void elsewhere(const QStringList &statements) const { alter(path(), statements); }
    // What another connection sees: only what was committed.
    QStringList committed(const QString &sql) const { return committedRows(path(), sql); }

    QTemporaryDir dir;
    Database db;
};
