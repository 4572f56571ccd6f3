// Saving a changed flight, saving a new flight and deleting a flight in the flight window, each with
// the refresh of the list that follows it, the refresh alone (Find All), Find by an airline, and
// the next and previous flight, at 20,000, 100,000 and 500,000 flights (or the counts given as
// arguments). Each is a step inside a running program, so each is compared with the same
// statements' own times in the sqlite3 shell (its timer, rows written to a file): the INSERT,
// UPDATE or DELETE and then the list's SELECT; the find's SELECT; the flight's SELECT by rowid. The
// window's and the shell's runs alternate, so that both meet the same load. VEXA_BENCH_RUNS sets
// the runs (default 3); the medians are printed.

#include "benchprocess.h"

#include "base/dateforms.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "data/common/sqltextfunctions.h"
#include "data/flights/flightlisting.h"
#include "data/flights/flightstatements.h"
#include "windows/flights/vexawindow.h"

#include <QLineEdit>

#include <cstdio>

namespace {

struct Figures
{
    QVector<double> save, add, remove, refresh, find, next, previous, write;
    QVector<double> shellSave, shellAdd, shellRemove, shellSelect, shellFind, shellRow, shellWrite, stepSelect;
};

// The statement with its values written in, for the shell.
QString expanded(const FlightStatements::Statement &statement)
{
    QString sql;
    qsizetype value = 0;
    for (const QChar c : statement.sql) {
        if (c == u'?' && value < statement.values.size())
            sql += u'\'' + SQLTextFunctions::reQuote(statement.values.at(value++).toString()) + u'\'';
        else
            sql += c;
    }
    return sql;
}

// One round in the window: Find All, Save of a changed flight number,
// Save of a new flight, Delete, Find by an airline, next and previous, and the write alone. False,
// with the reason on stderr, when a step did not do its work.
bool windowRound(Vexa &vexa, VexaWindow *window, Bench::QuietPrompts *prompts, int run, Figures &f, QString &findSql)
{
    f.refresh << Bench::millis([&] {
        window->FindAll_Action();
        QCoreApplication::processEvents();
    });
    const int listed = window->queryListing->listCount();
    // A flight in the middle of the list, its number changed, then Save.
    window->queryListing->setListIndex(listed / 2 + run);
    window->fltNum->setText(QStringLiteral("B%1").arg(run));
    f.save << Bench::millis([&] {
        window->SaveRec_Action();
        QCoreApplication::processEvents();
    });
    if (window->statusMsg->text() != QStringLiteral("%1 records found").arg(listed)) {
        std::fprintf(stderr, "save failed: %s\n", qPrintable(window->statusMsg->text()));
        return false;
    }
    // A new flight, as typed into the form.
    window->AddRec_Action();
    window->fltAirline->setText(QStringLiteral("BA"));
    window->fltNum->setText(QStringLiteral("N%1").arg(run));
    window->FromCity->setText(QStringLiteral("LHR"));
    window->ToCity->setText(QStringLiteral("JFK"));
    f.add << Bench::millis([&] {
        window->SaveRec_Action();
        QCoreApplication::processEvents();
    });
    if (window->queryListing->listCount() != listed + 1) {
        std::fprintf(stderr, "save of a new flight failed: %s\n", qPrintable(prompts->lastMessage));
        return false;
    }
    window->queryListing->setListIndex(listed / 3 + run);
    f.remove << Bench::millis([&] {
        window->DeleteRec_Action();
        QCoreApplication::processEvents();
    });
    if (window->queryListing->listCount() != listed) {
        std::fprintf(stderr, "delete failed: %s\n", qPrintable(prompts->lastMessage));
        return false;
    }
    // Find: the flights of the airline of the flight in the middle.
    window->queryListing->setListIndex(listed / 2);
    const QString airline = window->fltAirline->text();
    window->findRecs_Action();
    window->fltAirline->setText(airline);
    FlightStatements::FlightForm form;
    form.fltAirline = airline;
    findSql = expanded(FlightListing::statement(
        FlightListing::foundFlights(form, window->CatList->text(), window->listOrder(), QDate::currentDate())));
    f.find << Bench::millis([&] {
        window->doFind_Action();
        QCoreApplication::processEvents();
    });
    if (window->queryListing->listCount() == 0 || window->queryListing->listCount() == listed) {
        std::fprintf(stderr, "find listed %d flights\n", window->queryListing->listCount());
        return false;
    }
    window->FindAll_Action();
    window->queryListing->setListIndex(listed / 2);
    QCoreApplication::processEvents();
    f.next << Bench::millis([&] {
        window->FlightNextFlight_Action();
        QCoreApplication::processEvents();
    });
    f.previous << Bench::millis([&] {
        window->FlightPreviousFlight_Action();
        QCoreApplication::processEvents();
    });
    // The write alone: one UPDATE and its commit, which waits for the disk. Each run stores a value
    // the row does not hold: SQLite skips writing a row that would not change.
    f.write << Bench::millis([&] {
        Database &db = vexa.database();
        Bench::require(db.execute(QStringLiteral("update flightlog set fltSeat = ? where rowid = ?"),
                                  {QStringLiteral("V%1").arg(run), run + 1})
                           && db.commit(),
                       db, "the update");
    });
    return true;
}

// The same statements in the shell, on a copy of the log, so that the window's log stays its own.
void shellRound(const QString &path, const QString &output, int flights, int run, const QString &findSql, Figures &f)
{
    const QString select = Bench::kFlightListSelect;
    f.stepSelect << Bench::sqliteStepMillis(path, select);
    f.shellSelect << Bench::shellStatementMillis(path, select, output);
    f.shellSave << Bench::shellStatementMillis(
        path, QStringLiteral("update flightlog set fltNum = 'S%1' where rowid = %2;\n").arg(run).arg(run + 1) + select, output);
    f.shellAdd << Bench::shellStatementMillis(
        path,
        QStringLiteral("insert into flightlog (fltDate, fltAirline, fltNum, fromCity, toCity, fltMiles) values ('%1', 'BA', "
                       "'N%2', 'LHR', 'JFK', 3451);\n"
                       "update flightlog set fltMiles = 3451 where fltDate = '%1' and fltAirline = 'BA' and fromCity = 'LHR' "
                       "and toCity = 'JFK';\n")
                .arg(QDate::currentDate().toString(Qt::ISODate))
                .arg(run)
            + select,
        output);
    f.shellRemove << Bench::shellStatementMillis(
        path, QStringLiteral("delete from flightlog where rowid = %1;\n").arg(flights / 4 + run) + select, output);
    f.shellFind << Bench::shellStatementMillis(path, findSql + QStringLiteral(";\n"), output);
    f.shellRow << Bench::shellStatementMillis(path,
                                              QStringLiteral("select %1 from flightlog where rowid = %2;\n")
                                                  .arg(FlightStatements::columns().join(QLatin1Char(',')))
                                                  .arg(flights / 2),
                                              output);
    f.shellWrite << Bench::shellStatementMillis(
        path, QStringLiteral("update flightlog set fltSeat = 'S%1' where rowid = %2;\n").arg(run).arg(run + 1), output);
}

int benchmark(Bench::Application &application, const QList<int> &sizes, int runs)
{
    std::printf("Flight editing: steps in the window against the same statements' times in the shell "
                "(medians of %d runs)\n",
                runs);
    for (int flights : sizes) {
        const QString folder = application.path(QStringLiteral("log%1").arg(flights));
        QDir().mkpath(folder);
        const QString path = QDir(folder).filePath(QStringLiteral("VexaDB.rbd"));
        const QString shellPath = application.path(QStringLiteral("shell%1.rbd").arg(flights));
        if (!Bench::makeFlightLog(path, flights))
            return 1;
        Figures f;
        const QString output = application.path(QStringLiteral("shell-output.txt"));
        {
            auto owned = std::make_unique<Bench::QuietPrompts>();
            Bench::QuietPrompts *prompts = owned.get();
            prompts->echo = true;
            prompts->answer = QStringLiteral("Delete it");
            Vexa vexa(folder, std::move(owned), std::make_unique<Clock>());
            vexa.Event_Open();
            QCoreApplication::processEvents();
            VexaWindow *window = WindowRegistry::existing<VexaWindow>();
            if (!window || window->queryListing->listCount() != flights) {
                std::fprintf(stderr, "the window did not list %d flights\n", flights);
                return 1;
            }
            // The shell's copy carries what the start-up gave the log (its indexes).
            QFile::remove(shellPath);
            if (!QFile::copy(path, shellPath))
                return 1;
            for (int run = 0; run < runs; ++run) {
                QString findSql;
                if (!windowRound(vexa, window, prompts, run, f, findSql))
                    return 1;
                shellRound(shellPath, output, flights, run, findSql, f);
            }
            window->close();
            QCoreApplication::processEvents();
        }
        QFile::remove(output);
        using Bench::median;
        Bench::printRatio("Save with refresh / UPDATE+SELECT", flights, median(f.save), median(f.shellSave));
        Bench::printRatio("Save new / INSERT+UPDATE+SELECT", flights, median(f.add), median(f.shellAdd));
        Bench::printRatio("Delete with refresh / DELETE+SELECT", flights, median(f.remove), median(f.shellRemove));
        Bench::printRatio("Find All / SELECT", flights, median(f.refresh), median(f.shellSelect));
        std::printf("%-34s %7d flights  the SELECT stepped in-process by SQLite %.1f ms: ratio %.2f\n", "", flights,
                    median(f.stepSelect), median(f.refresh) / std::max(0.001, median(f.stepSelect)));
        Bench::printRatio("Find (an airline) / its SELECT", flights, median(f.find), median(f.shellFind));
        Bench::printRatio("next flight / its row's SELECT", flights, median(f.next), median(f.shellRow));
        Bench::printRatio("previous flight / its row's SELECT", flights, median(f.previous), median(f.shellRow));
        Bench::printRatio("one UPDATE and commit / UPDATE", flights, median(f.write), median(f.shellWrite));
        QFile::remove(path);
        QFile::remove(shellPath);
    }
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return Bench::benchMain(argc, argv, benchmark);
}
