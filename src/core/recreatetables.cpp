// Table re-creation: drops the five main tables and timePrefs, creates them anew, reloads each main
// table from a backup file the user picks, stores the default time format and compacts the file.
#include "core/schema.h"
#include "core/timeformat.h"
#include "core/vexa.h"

namespace {

struct MainTable
{
    const char *name;
    const QString &create;
    const char *dropMessage;
    const char *createTail;
    void (Vexa::*reload)();
};

const char *const kWriteAccess = " Make sure you have write access to the folder containing Vexa.";
const char *const kReport = " Please report this error to the developer.";

} // namespace

void Vexa::recreateTables()
{
    Question question;
    question.message =
        QStringLiteral("Recreate main tables\n\n"
                       "The main database tables will be deleted and recreated. Are you sure you want to do this?");
    question.explanation = QStringLiteral("All data in them will be lost. (If you have any data, you should back up first)");
    question.actionCaption = QStringLiteral("No");
    question.alternateCaption = QStringLiteral("Yes");
    question.escapeCaption = question.actionCaption;
    if (m_prompts->ask(question) != question.alternateCaption)
        return;

    // However the routine ends, an open flight window lists what the table holds now, never
    // flights that no longer exist.
    struct RefreshFlightWindow
    {
        Vexa *app;
        ~RefreshFlightWindow()
        {
            if (!app->quitCalled())
                app->changes().replaceAll();
        }
    } refresh{this};

    // Each table's drop and create stay pending until its reload commits or rolls back; a reload
    // that fails therefore brings the old table back.
    const MainTable tables[] = {
        {"flightlog", Schema::flightlog, "Flightlog table could not be dropped.", kWriteAccess, &Vexa::loadFlightLog},
        {"classes", Schema::classes, "Classes table could not be dropped.", kReport, &Vexa::loadClasses},
        {"airports", Schema::airports, "Airports table could not be dropped.", kReport, &Vexa::loadAirports},
        {"airlines", Schema::airlines, "Airlines table could not be dropped.", kReport, &Vexa::loadAirlines},
        {"aircraft", Schema::aircraft, "Aircraft table could not be dropped.", kReport, &Vexa::loadAircraft},
    };
    for (const MainTable &table : tables) {
        const QString name = QString::fromLatin1(table.name);
        if (!VexaDB->execute(QStringLiteral("drop table ") + name)) {
            m_prompts->msgBox(QString::fromLatin1(table.dropMessage));
            VexaDB->rollback();
            return;
        }
        if (!VexaDB->execute(table.create)) {
            m_prompts->msgBox(QStringLiteral("Table %1 could not be created. ").arg(name) + VexaDB->errorMessage()
                              + QStringLiteral("\n\n") + QString::fromLatin1(table.createTail));
            VexaDB->rollback();
            Quit();
            return;
        }
        (this->*table.reload)();
    }

    if (!VexaDB->execute(QStringLiteral("drop table timePrefs"))) {
        m_prompts->msgBox(QStringLiteral("timePrefs table could not be dropped."));
        VexaDB->rollback();
        return;
    }
    if (!VexaDB->execute(Schema::timePrefs)) {
        m_prompts->msgBox(QStringLiteral("Table could not be created. ") + VexaDB->errorMessage() + Schema::pleaseReport);
        Quit();
        return;
    }
    tFormat = defaultTimeFormat();
    if (!VexaDB->execute(Schema::insertTimeFormat(tFormat))) {
        m_prompts->msgBox(QStringLiteral("Time format could not be stored in table timePrefs. ") + VexaDB->errorMessage()
                          + Schema::pleaseReport);
        Quit();
        return;
    }
    if (!VexaDB->commit()) {
        const QString error = VexaDB->errorMessage();
        VexaDB->rollback();
        m_prompts->msgBox(QStringLiteral("The recreated tables could not be saved. ") + error + Schema::pleaseReport);
        return;
    }
    // Compaction runs only outside a transaction, so it comes after the commit.
    VexaDB->execute(QStringLiteral("vacuum"));

    m_prompts->msgBox(QStringLiteral("Finished\n\nTable recreation and load complete."));
}
