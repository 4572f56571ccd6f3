// The first run: creates VexaDB.rbd and its tables and fills them from the shipped files.
#include "app/vexa.h"
#include "data/common/schema.h"

#include <QFile>

namespace {

struct TableStatement
{
    const QString &sql;
    const char *closing;
};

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
        m_prompts->msgBox(QStringLiteral("Database Creation Error\n\nCould not create the VexaDB.rbd database. "
                                         "Make sure you have write access to the folder containing Vexa."));
        Quit();
        return false;
    }
    return true;
}

bool Vexa::buildNewDatabase()
{
    auto abandon = [&](const QString &message) {
        m_prompts->msgBox(message);
        Quit();
        return false;
    };

    if (!database().createDatabaseFile()) {
        m_prompts->msgBox(QStringLiteral("Database Creation Error\n\nCould not create the VexaDB.rbd database. "
                                         "Make sure you have write access to the folder containing Vexa."));
        Quit();
        return false;
    }

    const TableStatement tables[] = {
        {Schema::flightlog, "\n\n Please move Vexa to a folder where you have write access."},
        {Schema::classes, nullptr},
        {Schema::categories, nullptr},
        {Schema::airports, nullptr},
        {Schema::airlines, nullptr},
        {Schema::aircraft, nullptr},
    };
    for (const TableStatement &table : tables) {
        if (!database().execute(table.sql)) {
            const QString closing = table.closing ? QString::fromLatin1(table.closing) : Schema::pleaseReport;
            return abandon(QStringLiteral("Table could not be created. ") + database().errorMessage() + closing);
        }
    }
    // The tables must survive a reload's rollback.
    if (!database().commit())
        return abandon(QStringLiteral("Table could not be created. ") + database().errorMessage()
                       + QStringLiteral("\n\n Please move Vexa to a folder where you have write access."));

    m_prompts->msgBox(QStringLiteral("In the next dialogs, choose the backup files that came with Vexa."));
    loadAirports();
    loadAirlines();
    loadAircraft();
    loadClasses();

    if (!database().execute(QStringLiteral("insert into categories (category, categoryName) values ('Business','Business')"))
        || !database().execute(QStringLiteral("insert into categories (category, categoryName) values ('Personal','Personal')")))
        return abandon(QStringLiteral("The default categories could not be stored. ") + database().errorMessage()
                       + Schema::pleaseReport);

    // The samples load only on an explicit "Yes".
    if (m_prompts->confirmDestructive(
            QStringLiteral("Do you want to load the Vexa sample flights?\n\n"
                           "To load your own data instead, click No.\n"
                           "To load the sample flights, click Yes."),
            QStringLiteral("The sample flights let you use Vexa right away without having to load your own flights. "
                           "You can delete them before you import your own data."))) {
        // The categories go in first, so that the flight window opened by the load lists them
        // and the reload's own rollback cannot undo them.
        if (!database().commit())
            return abandon(QStringLiteral("The new VexaDB.rbd database could not be saved. ") + database().errorMessage()
                           + Schema::pleaseReport);
        m_prompts->msgBox(QStringLiteral(
            "In the next dialogs, click Yes and then choose the 'Flightlog Sample.txt' file that came with Vexa."));
        loadFlightLog();
    }
    if (!database().commit())
        return abandon(QStringLiteral("The new VexaDB.rbd database could not be saved. ") + database().errorMessage()
                       + Schema::pleaseReport);
    return !m_quitCalled;
}
