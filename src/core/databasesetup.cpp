// The start-up's database steps: reading the time format and upgrading an old flight log.
#include "core/schema.h"
#include "core/timeformat.h"
#include "core/vexa.h"
#include "platform/waitcursor.h"

bool Vexa::readTimeFormat()
{
    auto rs = VexaDB->select(QStringLiteral("Select timeformat from timePrefs"));
    if (rs && rs->recordCount() > 0) {
        tFormat = rs->idxField(1).stringValue();
        return true;
    }
    if (!rs && !VexaDB->execute(Schema::timePrefs)) {
        m_prompts->msgBox(QStringLiteral("Table could not be created. ") + VexaDB->errorMessage() + Schema::pleaseReport);
        Quit();
        return false;
    }
    const QString format = defaultTimeFormat();
    // The insert and the commit are tested each, so that a failed insert is not masked.
    if (!VexaDB->execute(Schema::insertTimeFormat(format)) || !VexaDB->commit()) {
        const QString error = VexaDB->errorMessage();
        VexaDB->rollback();
        m_prompts->msgBox(QStringLiteral("Time format could not be stored in table timePrefs. ") + error + Schema::pleaseReport);
        Quit();
        return false;
    }
    tFormat = format;
    return true;
}

bool Vexa::readFlightlogColumns(QStringList &columns)
{
    // The table's column list, read from the schema: no row of the log is read.
    auto info = VexaDB->select(QStringLiteral("pragma table_info(flightlog)"));
    if (!info) {
        m_prompts->msgBox(QStringLiteral("The VexaDB.rbd database could not be read. ") + VexaDB->errorMessage()
                          + Schema::pleaseReport);
        Quit();
        return false;
    }
    if (info->recordCount() == 0) {
        // The database's own words for what is missing.
        VexaDB->select(QStringLiteral("select * from flightlog limit 0"));
        m_prompts->msgBox(QStringLiteral("The VexaDB.rbd file in the folder with Vexa is not a Vexa database. ")
                          + VexaDB->errorMessage() + QStringLiteral("\n\n Please move it out of the folder with Vexa."));
        Quit();
        return false;
    }
    for (; !info->eof(); info->moveNext())
        columns << info->field(QStringLiteral("name")).stringValue();
    return true;
}

bool Vexa::upgradeArrivalDate(const QStringList &flightlogColumns)
{
    if (flightlogColumns.contains(QStringLiteral("toDate"), Qt::CaseInsensitive))
        return true;

    m_prompts->msgBox(QStringLiteral(
        "This VexaDB is an old version.\n\nThe new Arrival Date (toDate) column will be added to the flightlog table."));
    if (m_quitCalled)
        return false;
    // The new column is committed at once, so that a failed row or an empty log cannot undo it.
    if (!VexaDB->execute(QStringLiteral("alter table flightlog add column toDate date")) || !VexaDB->commit()) {
        const QString error = VexaDB->errorMessage();
        VexaDB->rollback();
        m_prompts->msgBox(QStringLiteral("Table flightlog could not be altered to add toDate column. ") + error
                          + Schema::pleaseReport);
        Quit();
        return false;
    }

    // One transaction for every row, with one commit; each row runs inside its own savepoint, so
    // that a row that cannot be filled costs only that row. The messages wait until the pointer
    // is back.
    QStringList failures;
    auto failed = [&](const QString &error) {
        failures << QStringLiteral("A new arrival date field could not be updated") + error + Schema::pleaseReport;
    };
    {
        WaitCursor wait;
        auto rows = VexaDB->select(QStringLiteral("select rowid, fltDate from flightLog"));
        if (!rows)
            failed(VexaDB->errorMessage());
        PreparedStatement savepoint = VexaDB->prepare(QStringLiteral("savepoint arrivalDate"));
        PreparedStatement release = VexaDB->prepare(QStringLiteral("release arrivalDate"));
        PreparedStatement undo = VexaDB->prepare(QStringLiteral("rollback to arrivalDate"));
        PreparedStatement fill = VexaDB->prepare(QStringLiteral("update flightlog set toDate = ? where rowid = ?"));
        const bool ready = rows && VexaDB->execute(QStringLiteral("begin"));
        QList<int> filled; // rows filled in the open transaction
        for (; ready && !rows->eof(); rows->moveNext()) {
            if (!savepoint.execute({})) {
                failed(VexaDB->errorMessage());
                break;
            }
            if (fill.execute({rows->idxField(2).value(), rows->idxField(1).integerValue()})) {
                filled << rows->position();
                release.execute({});
            } else if (failed(VexaDB->errorMessage()); VexaDB->inTransaction()) {
                undo.execute({});
                release.execute({});
            } else {
                // Some failures end the whole transaction: the rows filled before it are filled
                // again, so that the failed row still costs only itself.
                VexaDB->execute(QStringLiteral("begin"));
                for (int row : std::as_const(filled))
                    fill.execute({rows->value(row, 1), rows->value(row, 0).toLongLong()});
            }
            wait.yield();
        }
        if (!VexaDB->commit()) {
            failed(VexaDB->errorMessage());
            VexaDB->rollback();
        }
    }
    for (const QString &failure : std::as_const(failures)) {
        m_prompts->msgBox(failure);
        if (m_quitCalled)
            return false;
    }
    m_prompts->msgBox(QStringLiteral("Arrival dates have been assigned the value of the Departure date. "
                                     "You can manually update records where this is not the case."));
    return !m_quitCalled;
}
