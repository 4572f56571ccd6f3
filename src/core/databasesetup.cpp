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

bool Vexa::upgradeArrivalDate()
{
    if (VexaDB->select(QStringLiteral("select toDate from flightLog")))
        return true;

    m_prompts->msgBox(QStringLiteral("This VexaDB is an old version.\n\nThe new Arrival Date (toDate) column will be added to the flightlog table."));
    if (m_quitCalled)
        return false;
    // The new column is committed at once, so that a failed row or an empty log cannot undo it.
    if (!VexaDB->execute(QStringLiteral("alter table flightlog add column toDate date")) || !VexaDB->commit()) {
        const QString error = VexaDB->errorMessage();
        VexaDB->rollback();
        m_prompts->msgBox(QStringLiteral("Table flightlog could not be altered to add toDate column. ") + error + Schema::pleaseReport);
        Quit();
        return false;
    }

    // Each row is committed by itself, so that a row that cannot be filled costs only that row.
    auto rows = VexaDB->select(QStringLiteral("select rowid, fltDate from flightLog"));
    PreparedStatement fill = VexaDB->prepare(QStringLiteral("update flightlog set toDate = ? where rowid = ?"));
    WaitCursor wait;
    for (; rows && !rows->eof() && !m_quitCalled; rows->moveNext()) {
        const bool ok = fill.execute({rows->field(QStringLiteral("fltDate")).value(), rows->idxField(1).integerValue()})
            && VexaDB->commit();
        if (!ok) {
            const QString error = VexaDB->errorMessage();
            VexaDB->rollback();
            m_prompts->msgBox(QStringLiteral("A new arrival date field could not be updated") + error + Schema::pleaseReport);
        }
        wait.yield();
    }
    if (m_quitCalled)
        return false;
    m_prompts->msgBox(QStringLiteral("Arrival dates have been assigned the value of the Departure date. "
                                     "You can manually update records where this is not the case."));
    return true;
}
