// The multi-line field with long text, inside the process. Each time comes with its ratio to the
// previous size's, which stays near the ratio of the sizes where the work is linear.
// - The field alone: one word of 50,000 to 800,000 letters set, until painted.
// - A paragraph of 1 to 10 million characters set and pasted: how often the event loop ran
//   meanwhile (a 5 ms timer stands for it) and the longest wait between two of its turns.
// - A letter typed at the end of a text of words of 50,000 to 10 million characters, until painted.
// - The flight window: remarks of one word of 50,000 to 800,000 letters shown (Find All, the
//   flight selected, until painted) and saved (Save, until painted), against the sqlite3 shell's
//   own timer for the same UPDATE in the same run.

#include "benchprocess.h"

#include "controls/listbox.h"
#include "controls/multilinefield.h"
#include "controls/windowregistry.h"
#include "windows/flights/vexawindow.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

namespace {

double ratio(double now, double before)
{
    return before > 0 ? now / before : 0.0;
}

void require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "%s\n", what);
        std::exit(1);
    }
}

void longWords(MultiLineField &field)
{
    std::printf("\nOne word set with setPlainText, until painted\n%10s %16s\n", "letters", "ms (ratio)");
    double previous = 0;
    for (const qsizetype size : {50'000, 200'000, 800'000}) {
        const QString word(size, u'x');
        field.clear();
        QCoreApplication::processEvents();
        const double ms = Bench::untilPainted(field.viewport(), [&] { field.setPlainText(word); });
        std::printf("%10lld %9.1f (%4.2f)\n", static_cast<long long>(size), ms, ratio(ms, previous));
        previous = ms;
    }
}

// The turns of the event loop while `put` runs: how many, and the longest wait between two.
struct Turns
{
    int count = 0;
    double wholeMs = 0, longestMs = 0;
};

Turns turnsDuring(const std::function<void()> &put)
{
    QElapsedTimer clock;
    QVector<double> at;
    QTimer timer;
    timer.setInterval(5);
    QObject::connect(&timer, &QTimer::timeout, [&] { at << clock.nsecsElapsed() / 1e6; });
    timer.start();
    clock.start();
    put();
    Turns turns;
    turns.wholeMs = clock.nsecsElapsed() / 1e6;
    timer.stop();
    turns.count = int(at.size());
    double last = 0;
    for (double t : at << turns.wholeMs) {
        turns.longestMs = std::max(turns.longestMs, t - last);
        last = t;
    }
    return turns;
}

void megabytesGoingIn(MultiLineField &field)
{
    std::printf("\nA paragraph set and pasted: the whole call, the event loop's turns meanwhile and the longest wait\n"
                "%11s %22s %22s\n",
                "characters", "set: ms turns wait", "paste: ms turns wait");
    for (const qsizetype size : {1'000'000, 4'000'000, 10'000'000}) {
        const QString text(size, u'x');
        QGuiApplication::clipboard()->setText(text);
        field.clear();
        const Turns set = turnsDuring([&] { field.setText(text); });
        require(field.text().size() == text.size(), "the text set is not whole");
        field.clear();
        const Turns paste = turnsDuring([&] { field.paste(); });
        require(field.text().size() == text.size(), "the text pasted is not whole");
        std::printf("%11lld %9.1f %5d %6.1f %9.1f %5d %6.1f\n", static_cast<long long>(size), set.wholeMs, set.count,
                    set.longestMs, paste.wholeMs, paste.count, paste.longestMs);
    }
}

void typingIntoWords(MultiLineField &field)
{
    std::printf("\nA letter typed at the end of a text of words, until painted (best of 3)\n%11s %16s\n", "characters",
                "ms (ratio)");
    const QString words = QStringLiteral("Window seat over the wing, upgraded at the gate. ");
    double previous = 0;
    for (const int repeats : {1'000, 200'000}) {
        field.setText(words.repeated(repeats));
        field.moveCursor(QTextCursor::End);
        QCoreApplication::processEvents();
        double best = -1;
        for (int i = 0; i < 3; ++i) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
            const double ms = Bench::untilPainted(field.viewport(), [&] { QCoreApplication::sendEvent(&field, &press); });
            best = best < 0 ? ms : std::min(best, ms);
        }
        std::printf("%11lld %9.1f (%4.2f)\n", static_cast<long long>(words.size()) * repeats, best, ratio(best, previous));
        previous = best;
    }
}

void remarksInTheFlightWindow(Bench::Application &application)
{
    const QString path = application.path(QStringLiteral("VexaDB-longfields.rbd"));
    std::unique_ptr<Vexa> app = Bench::flightLogApp(application.dir.path(), path, 1000);
    require(bool(app), "the flight log could not be made");
    VexaWindow *window = WindowRegistry::instance<VexaWindow>();
    window->show();
    window->TabPanel1->setCurrentIndex(1); // the page with the remarks
    QCoreApplication::processEvents();
    const qint64 rowid =
        app->database().select(QStringLiteral("select min(rowid) from flightlog"))->idxField(1).value().toLongLong();

    std::printf("\nFlight window, remarks of one word: shown and saved, until painted; the shell's UPDATE\n"
                "%10s %16s %16s %12s\n",
                "letters", "show (ratio)", "save (ratio)", "sqlite3");
    double previousShow = 0, previousSave = 0;
    for (const qsizetype size : {50'000, 200'000, 800'000}) {
        const QString update =
            QStringLiteral("update flightlog set remarks = replace(hex(zeroblob(%1)), '0', 'w') where rowid = %2")
                .arg(size / 2)
                .arg(rowid);
        require(app->database().execute(update) && app->database().commit(), "the remarks could not be stored");
        const double show = Bench::untilPainted(window->Remarks->viewport(), [&] {
            window->FindAll_Action();
            int row = 0;
            while (row < window->queryListing->listCount() && window->queryListing->rowKey(row) != rowid)
                ++row;
            window->queryListing->setListIndex(row);
        });
        require(window->Remarks->text().size() == size, "the remarks shown are not whole");
        // Save lists the flights again: the list's painting ends it.
        const double save = Bench::untilPainted(window->queryListing->viewport(), [&] { window->SaveRec->click(); });
        const double shell = Bench::shellStatementMs(path, application.path(QStringLiteral("shell-output.txt")), update);
        std::printf("%10lld %9.1f (%4.2f) %9.1f (%4.2f) %12.1f\n", static_cast<long long>(size), show, ratio(show, previousShow),
                    save, ratio(save, previousSave), shell);
        previousShow = show;
        previousSave = save;
    }
    delete window;
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::Application application(argc, argv);
    {
        MultiLineField field;
        field.resize(407, 104);
        field.show();
        QCoreApplication::processEvents();
        longWords(field);
        megabytesGoingIn(field);
        typingIntoWords(field);
    }
    remarksInTheFlightWindow(application);
    return 0;
}
