// The first run: creates VexaDB.rbd and its tables and fills them from the shipped files.
#include "app/vexa.h"
#include "base/database.h"
#include "data/common/schema.h"
#include "data/setup/newlog.h"

#include <QFile>

namespace {

const QString kCannotCreate = QStringLiteral("Database Creation Error\n\nCould not create the VexaDB.rbd database. "
                                             "Make sure you have write access to the folder containing Vexa.");

void removeDatabaseFiles(const QString &path)
{
    QFile::remove(path);
    QFile::remove(path + QStringLiteral("-journal"));
}

} // namespace

bool Vexa::firstRun()
{
    Question question;
    question.message = QStringLiteral("The VexaDB.rbd file is not in the folder with Vexa.\n"
                                      "If it is your first run, click Continue and follow the instructions.\n"
                                      "If you moved it by mistake, click Quit and move it back to the Vexa folder.");
    question.explanation = QStringLiteral("The VexaDB.rbd database must be in the folder with Vexa for the program to operate.");
    question.actionCaption = QStringLiteral("Continue");
    question.cancelCaption = QStringLiteral("Quit");
    question.escapeCaption = question.cancelCaption;
    if (m_prompts->ask(question) == question.cancelCaption) {
        Quit();
        return false;
    }

    // The database is built under another name and renamed into place only when the first run has
    // ended, so that a run stopped at any point leaves no VexaDB.rbd: the next start asks again.
    const QString finalPath = database().databaseFile();
    const QString newPath = newDatabasePath();
    removeDatabaseFiles(newPath);
    database().setDatabaseFile(newPath);
    const bool built = buildNewDatabase();
    database().close();
    if (!built || m_quitCalled) {
        removeDatabaseFiles(newPath);
        database().setDatabaseFile(finalPath);
        return false;
    }
    database().setDatabaseFile(finalPath);
    if (!QFile::rename(newPath, finalPath)) {
        removeDatabaseFiles(newPath);
        return quitWith(kCannotCreate);
    }
    return true;
}

bool Vexa::buildNewDatabase()
{
    const QString writeAccess = QStringLiteral("\n\n Please move Vexa to a folder where you have write access.");

    const NewLogOutcome created = createNewLog(database());
    switch (created.result) {
    case NewLogOutcome::Created:
        break;
    case NewLogOutcome::FileFailed:
        return quitWith(kCannotCreate);
    case NewLogOutcome::TableFailed:
        return quitWith(QStringLiteral("Table could not be created. ") + created.error
                        + (created.table == QLatin1String("flightlog") ? writeAccess : Schema::pleaseReport));
    case NewLogOutcome::CommitFailed:
        return quitWith(QStringLiteral("Table could not be created. ") + created.error + writeAccess);
    }

    m_prompts->msgBox(QStringLiteral("In the next dialogs, choose the backup files that came with Vexa."));
    loadAirports();
    loadAirlines();
    loadAircraft();
    loadClasses();

    const SetupOutcome categories = storeDefaultCategories(database());
    if (!categories.ok)
        return quitWith(QStringLiteral("The default categories could not be stored. ") + categories.error + Schema::pleaseReport);

    auto save = [&] {
        const SetupOutcome saved = saveNewLog(database());
        return saved.ok
               || quitWith(QStringLiteral("The new VexaDB.rbd database could not be saved. ") + saved.error
                           + Schema::pleaseReport);
    };
    // The samples load only on an explicit "Yes".
    if (m_prompts->confirmDestructive(
            QStringLiteral("Do you want to load the Vexa sample flights?\n\n"
                           "To load your own data instead, click No.\n"
                           "To load the sample flights, click Yes."),
            QStringLiteral("The sample flights let you use Vexa right away without having to load your own flights. "
                           "You can delete them before you import your own data."))) {
        // The categories go in first, so that the flight window opened by the load lists them
        // and the reload's own rollback cannot undo them.
        if (!save())
            return false;
        m_prompts->msgBox(QStringLiteral(
            "In the next dialogs, click Yes and then choose the 'Flightlog Sample.txt' file that came with Vexa."));
        loadFlightLog();
    }
    return save() && !m_quitCalled;
}
