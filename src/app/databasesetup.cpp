// The start-up's database steps: reading the time format and upgrading an old flight log.
#include "app/vexa.h"
#include "controls/waitcursor.h"
#include "data/common/schema.h"
#include "data/common/timeformat.h"
#include "data/setup/arrivaldate.h"
#include "data/setup/logschema.h"

namespace {

// What the user is told after a write of the start-up failed: a full disk is theirs to mend;
// otherwise is told for any other failure.
QString adviceAfterFailure(bool diskFull, const QString &otherwise = Schema::pleaseReport)
{
    if (diskFull)
        return QStringLiteral("\n\nThe disk that holds the flight log is full. Nothing was changed: free some space on "
                              "it, then start Vexa again.");
    return otherwise;
}

} // namespace

bool Vexa::readTimeFormat(bool upgradeFollows)
{
    // An old log commits a newly stored setting with its upgrade.
    const TimeFormatOutcome outcome = readOrStoreTimeFormat(database(), defaultTimeFormat(clock().now().time()), !upgradeFollows);
    switch (outcome.result) {
    case TimeFormatOutcome::Read:
    case TimeFormatOutcome::Stored:
        setTimeFormat(outcome.format);
        return true;
    case TimeFormatOutcome::CreateFailed:
        return quitWith(QStringLiteral("Table could not be created. ") + outcome.error + adviceAfterFailure(outcome.diskFull));
    case TimeFormatOutcome::StoreFailed:
        return quitWith(QStringLiteral("Time format could not be stored in table timePrefs. ") + outcome.error
                        + adviceAfterFailure(outcome.diskFull));
    }
    return false;
}

bool Vexa::readLogColumns(QStringList &columns)
{
    const FlightlogColumns read = readFlightlogColumns(database());
    switch (read.result) {
    case FlightlogColumns::Read:
        columns = read.columns;
        return true;
    case FlightlogColumns::Unreadable:
        return quitWith(QStringLiteral("The VexaDB.rbd database could not be read. ") + read.error + Schema::pleaseReport);
    case FlightlogColumns::NoFlightlog:
        return quitWith(QStringLiteral("The VexaDB.rbd file in the folder with Vexa is not a Vexa database. ") + read.error
                        + QStringLiteral("\n\n Please move it out of the folder with Vexa."));
    }
    return false;
}

bool Vexa::upgradeArrivalDate(const QStringList &flightlogColumns)
{
    if (!lacksArrivalDate(flightlogColumns))
        return true;

    m_prompts->msgBox(QStringLiteral(
        "This VexaDB is an old version.\n\nThe new Arrival Date (toDate) column will be added to the flightlog table."));
    if (m_quitCalled)
        return false;

    // The column, the time format stored before it and the dates commit together or not at all:
    // a file left by a failure, a kill or a full disk is still the old version, and the next start
    // upgrades it again.
    ArrivalDateOutcome outcome;
    {
        WaitCursor wait;
        outcome = addArrivalDate(database(), [&wait] { wait.turn(); });
    }
    switch (outcome.result) {
    case ArrivalDateOutcome::Added:
        break;
    case ArrivalDateOutcome::AlterFailed:
        return quitWith(QStringLiteral("Table flightlog could not be altered to add toDate column. ") + outcome.error
                        + adviceAfterFailure(outcome.diskFull));
    case ArrivalDateOutcome::FileFailed:
        return quitWith(QStringLiteral("The flight log could not be upgraded: ") + outcome.error
                        + adviceAfterFailure(outcome.diskFull, QStringLiteral("\n\nNothing was changed. Vexa will try the "
                                                                              "upgrade again at its next start.")));
    }
    // The messages wait until the pointer is back.
    for (const QString &error : std::as_const(outcome.rowErrors)) {
        m_prompts->msgBox(QStringLiteral("A new arrival date field could not be updated") + error + Schema::pleaseReport);
        if (m_quitCalled)
            return false;
    }
    m_prompts->msgBox(QStringLiteral("Arrival dates have been assigned the value of the Departure date. "
                                     "You can manually update records where this is not the case."));
    return !m_quitCalled;
}
