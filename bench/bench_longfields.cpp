// The multi-line field with long text, inside the process. Each time comes with its ratio to the
// previous size's, which stays near the ratio of the sizes where the work is linear.
// - The field alone: one word of 50,000 to 800,000 letters set, until painted.
// - A paragraph of 1 to 10 million characters set and pasted: how often the event loop ran
//   meanwhile (a 5 ms timer stands for it) and the longest wait between two of its turns.
// - A letter typed at the end of a text of words of 50,000 to 10 million characters, until painted.
// - The flight window: remarks of one word of 50,000 to 800,000 letters shown (Find All, the
//   flight selected, until painted; beside a plain QPlainTextEdit set to the word, up to 200,000
//   letters, past which it takes minutes), saved (Save, until painted) and saved after a letter
//   typed at the end, each against the sqlite3 shell's own timer for the same step, in the same
//   run. Each pair compares like with like (shellSave): Save of unchanged remarks only compares
//   the row with the flight loaded, and the shell selects the row where it holds the text; Save
//   after a letter typed stores a text one character longer over the row holding the text, and
//   so does the shell. Both then list the flights.
// - Text of lines of 100 characters, 1, 4 and 10 million characters (or the counts given): set,
//   read back, pasted into the field alone, each beside a plain QPlainTextEdit doing the same; in
//   the flight window's remarks shown again (beside the plain edit set to the same text), saved
//   and saved after a letter typed at the end (each beside the shell doing the same step, as
//   above). Rounds (VEXA_BENCH_RUNS, 3 by default) run every size and both sides in turn; each figure is the median, with its ratio to the previous
//   size's and the growth of the peak memory against the text's size; "own" is our peak less the
//   plain edit's for the same step (set, read, paste; show against the plain edit set to the
//   text), our own share of it; Save has no plain step (a plain edit holding the text does
//   nothing to save it), so its own share is its whole peak.

#include "benchprocess.h"
#include "benchreports.h"

#include "controls/listbox.h"
#include "controls/multilinefield.h"
#include "controls/windowregistry.h"
#include "data/common/sqltextfunctions.h"
#include "windows/flights/vexawindow.h"

#include <QClipboard>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <map>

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

// A generated flight log of 1,000 flights at `path`, the flight window open at the remarks' page,
// and the rowid of the flight whose remarks are measured.
struct RemarksPage
{
    std::unique_ptr<Vexa> app;
    VexaWindow *window = nullptr;
    qint64 rowid = 0;
};

RemarksPage openRemarksPage(Bench::Application &application, const QString &path)
{
    RemarksPage page;
    page.app = Bench::flightLogApp(application.dir.path(), path, 1000);
    require(bool(page.app), "the flight log could not be made");
    page.window = WindowRegistry::instance<VexaWindow>();
    page.window->show();
    page.window->TabPanel1->setCurrentIndex(1); // the page with the remarks
    QCoreApplication::processEvents();
    page.rowid =
        page.app->database().select(QStringLiteral("select min(rowid) from flightlog"))->idxField(1).value().toLongLong();
    return page;
}

// A "y" typed at the end of the field's text.
void typeAtTheEnd(MultiLineField *field)
{
    field->moveCursor(QTextCursor::End);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
    QCoreApplication::sendEvent(field, &press);
    QCoreApplication::processEvents();
}

// A file holding `text` in UTF-8, for the shell to read with readfile(); its path as an SQL literal.
QString textFile(const QString &path, const QString &text)
{
    QFile file(path);
    require(file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(text.toUtf8()) >= 0,
            "the text could not be written for the shell");
    return u'\'' + SQLTextFunctions::reQuote(path) + u'\'';
}

// The shell's side of a Save, like with like. Save compares the row with the flight as loaded,
// rewrites the row only when a field changed, and lists the flights again. With the remarks left
// alone it only looks at the row: the shell selects the row where it holds `stored`. After a letter
// typed it stores a text one character longer where the row still holds the text loaded: the shell
// updates the row to `saved` where it holds `stored`, which SQLite writes anew. The shell takes
// each text whole from a file that the page cache holds (readfile(), as the window hands Save its
// text) and then runs the list's SELECT. The row is put back to `stored` first, outside the
// shell's time, so that the shell starts from the row Save started from and ends with the row
// Save left.
double shellSave(Vexa &app, qint64 rowid, const QString &stored, const QString &saved, const QString &path, const QString &output)
{
    require(app.database().execute(QStringLiteral("update flightlog set remarks = ? where rowid = ?"), {stored, rowid})
                && app.database().commit(),
            "the remarks could not be put back");
    const QString folder = QFileInfo(output).absolutePath();
    const QString where = QStringLiteral(" where rowid = %1 and remarks = cast(readfile(%2) as text);\n")
                              .arg(QString::number(rowid), textFile(folder + QStringLiteral("/stored.txt"), stored));
    const QString step = saved == stored ? QStringLiteral("select 1 from flightlog") + where
                                         : QStringLiteral("update flightlog set remarks = cast(readfile(%1) as text)")
                                                   .arg(textFile(folder + QStringLiteral("/saved.txt"), saved))
                                               + where;
    const double ms = Bench::shellStatementMillis(path, step + Bench::kFlightListSelect, output);
    require(app.database().holdsText(QStringLiteral("flightlog"), QStringLiteral("remarks"), rowid, saved),
            "the shell did not store the text");
    return ms;
}

// Find All, then the flight selected: the form shows it.
void showFlight(VexaWindow *window, qint64 rowid)
{
    window->FindAll_Action();
    int row = 0;
    while (row < window->queryListing->listCount() && window->queryListing->rowKey(row) != rowid)
        ++row;
    window->queryListing->setListIndex(row);
}

void remarksInTheFlightWindow(Bench::Application &application)
{
    const QString path = application.path(QStringLiteral("VexaDB-longfields.rbd"));
    const RemarksPage page = openRemarksPage(application, path);
    Vexa *app = page.app.get();
    VexaWindow *window = page.window;
    const qint64 rowid = page.rowid;
    QPlainTextEdit plain;
    plain.setFont(window->Remarks->font());
    plain.resize(window->Remarks->size());
    plain.show();
    QCoreApplication::processEvents();

    std::printf("\nFlight window, remarks of one word: shown (beside a plain edit set to it), saved, and saved after\n"
                "a letter typed at the end, until painted; beside each Save the shell doing the same to the same row\n"
                "(comparing it with the text; storing the typed text where it holds the text) with the list's SELECT\n"
                "%10s %16s %9s %16s %9s %16s %9s\n",
                "letters", "show (ratio)", "plain", "save (ratio)", "sqlite3", "typed (ratio)", "sqlite3");
    double previousShow = 0, previousSave = 0, previousTyped = 0;
    const QString output = application.path(QStringLiteral("shell-output.txt"));
    for (const qsizetype size : {50'000, 200'000, 800'000}) {
        const QString word = QStringLiteral("replace(hex(zeroblob(%1)), '0', 'w')").arg(size / 2);
        const QString update = QStringLiteral("update flightlog set remarks = %1 where rowid = %2").arg(word).arg(rowid);
        require(app->database().execute(update) && app->database().commit(), "the remarks could not be stored");
        const double show = Bench::untilPainted(window->Remarks->viewport(), [&] { showFlight(window, rowid); });
        require(window->Remarks->text().size() == size, "the remarks shown are not whole");
        const QString text = window->Remarks->text();
        // The plain edit looks for the end of the word once for every line it fills: past 200,000
        // letters it takes minutes, and is left out.
        double plainShow = -1;
        if (size <= 200'000) {
            plain.clear();
            QCoreApplication::processEvents();
            plainShow = Bench::untilPainted(plain.viewport(), [&] { plain.setPlainText(text); });
            plain.clear();
        }
        // Save lists the flights again: the list's painting ends it.
        const double save = Bench::untilPainted(window->queryListing->viewport(), [&] { window->SaveRec->click(); });
        const double shell = shellSave(*app, rowid, text, text, path, output);
        typeAtTheEnd(window->Remarks);
        const double typed = Bench::untilPainted(window->queryListing->viewport(), [&] { window->SaveRec->click(); });
        require(app->database().holdsText(QStringLiteral("flightlog"), QStringLiteral("remarks"), rowid, text + u'y'),
                "the remarks typed into are not the text saved");
        const double shellTyped = shellSave(*app, rowid, text, text + u'y', path, output);
        std::printf("%10lld %9.1f (%4.2f) %9s %9.1f (%4.2f) %9.1f %9.1f (%4.2f) %9.1f\n", static_cast<long long>(size), show,
                    ratio(show, previousShow), plainShow < 0 ? "-" : qPrintable(QString::number(plainShow, 'f', 1)), save,
                    ratio(save, previousSave), shell, typed, ratio(typed, previousTyped), shellTyped);
        previousShow = show;
        previousSave = save;
        previousTyped = typed;
    }
    std::printf("load average %.2f\n", Bench::loadAverage());
    delete window;
}

// The line the many-lines case repeats: 99 characters and a line end.
const QString kLine =
    QStringLiteral("Window seat over the wing, upgraded at the gate, the crew kind and the landing soft after the night")
        .leftJustified(99, u'.', true)
    + u'\n';

QString linesOf(qsizetype size)
{
    return kLine.repeated(size / kLine.size());
}

// One measured step: its time until painted and the growth of the peak memory meanwhile.
struct Step
{
    double ms = 0;
    long kb = 0;
};

template <class Work>
Step step(QWidget *painted, Work &&work)
{
    Step s;
    s.kb = Bench::peakGrowthKb([&] { s.ms = Bench::untilPainted(painted, work); });
    return s;
}

// The same for a step that paints nothing.
template <class Work>
Step timed(Work &&work)
{
    Step s;
    s.kb = Bench::peakGrowthKb([&] { s.ms = Bench::millis(work); });
    return s;
}

// The figures of one size, each a list over the rounds.
struct Samples
{
    std::map<QString, QVector<double>> ms, kb;
    void add(const QString &what, const Step &s)
    {
        ms[what] << s.ms;
        kb[what] << double(s.kb);
    }
    void addMs(const QString &what, double value) { ms[what] << value; }
};

// The field alone and a plain QPlainTextEdit of the same size and font, each emptied first.
void fieldBesidePlain(MultiLineField &field, QPlainTextEdit &plain, const QString &text, Samples &samples)
{
    field.clear();
    plain.clear();
    QCoreApplication::processEvents();
    samples.add("set", step(field.viewport(), [&] { field.setText(text); }));
    samples.add("plain set", step(plain.viewport(), [&] { plain.setPlainText(text); }));

    // Read back from the document: after a paste, which the field does not hold as a string.
    QGuiApplication::clipboard()->setText(text);
    field.clear();
    plain.clear();
    QCoreApplication::processEvents();
    samples.add("paste", step(field.viewport(), [&] { field.paste(); }));
    samples.add("plain paste", step(plain.viewport(), [&] { plain.paste(); }));
    QString back;
    samples.add("read", timed([&] { back = field.text(); }));
    require(back == text, "the text pasted does not read back exactly");
    back.clear();
    samples.add("plain read", timed([&] { back = plain.toPlainText(); }));
    require(back.size() == text.size(), "the plain edit's text is not whole");
    back.clear();
    QGuiApplication::clipboard()->clear();
    field.clear();
    plain.clear();
}

// The flight's remarks stored as `text`, shown again (Find All, the flight selected) and saved,
// beside the plain edit set to the same text and the shell's UPDATE with the list's SELECT.
void remarksBesidePlain(Vexa &app, VexaWindow *window, qint64 rowid, QPlainTextEdit &plain, const QString &text,
                        const QString &path, const QString &output, Samples &samples)
{
    require(app.database().execute(QStringLiteral("update flightlog set remarks = ? where rowid = ?"), {text, rowid})
                && app.database().commit(),
            "the remarks could not be stored");
    window->clearFields();
    plain.clear();
    QCoreApplication::processEvents();
    samples.add("show", step(window->Remarks->viewport(), [&] { showFlight(window, rowid); }));
    require(window->Remarks->text() == text, "the remarks shown are not the text stored");
    samples.add("plain show", step(plain.viewport(), [&] { plain.setPlainText(text); }));
    plain.clear();
    // Save lists the flights again: the list's painting ends it.
    samples.add("save", step(window->queryListing->viewport(), [&] { window->SaveRec->click(); }));
    require(window->Remarks->text() == text, "the remarks saved are not the text shown");
    samples.addMs("sqlite3", shellSave(app, rowid, text, text, path, output));
    // One letter typed at the end, then Save: the changed text is written and the flight shown again.
    typeAtTheEnd(window->Remarks);
    samples.add("typed save", step(window->queryListing->viewport(), [&] { window->SaveRec->click(); }));
    require(window->Remarks->text().size() == text.size() + 1
                && app.database().holdsText(QStringLiteral("flightlog"), QStringLiteral("remarks"), rowid, text + u'y'),
            "the remarks typed into are not the text saved");
    samples.addMs("sqlite3 typed", shellSave(app, rowid, text, text + u'y', path, output));
}

void manyLines(Bench::Application &application, const QList<qsizetype> &sizes)
{
    const QString path = application.path(QStringLiteral("VexaDB-manylines.rbd"));
    const RemarksPage page = openRemarksPage(application, path);
    VexaWindow *window = page.window;
    // Both alone at the remarks' size and font.
    MultiLineField field;
    QPlainTextEdit plain;
    for (QPlainTextEdit *edit : {static_cast<QPlainTextEdit *>(&field), &plain}) {
        edit->setFont(window->Remarks->font());
        edit->resize(window->Remarks->size());
        edit->show();
    }
    QPlainTextEdit plainRemarks;
    plainRemarks.setFont(window->Remarks->font());
    plainRemarks.resize(window->Remarks->size());
    plainRemarks.show();
    QCoreApplication::processEvents();

    const QString output = application.path(QStringLiteral("shell-output.txt"));
    std::map<qsizetype, Samples> samples;
    for (int round = 0; round < Bench::runCount(); ++round)
        for (const qsizetype size : sizes) {
            const QString text = linesOf(size);
            fieldBesidePlain(field, plain, text, samples[size]);
            remarksBesidePlain(*page.app, window, page.rowid, plainRemarks, text, path, output, samples[size]);
        }

    std::printf("\nText of lines of 100 characters: medians of %d rounds in ms, (x) the ratio to the previous size's, "
                "[x] ours against the plain edit's (the shell's for Save); peak: the growth of the peak memory against "
                "the text's size (one byte a character: the edits hold two); own: ours less the plain edit's\n",
                Bench::runCount());
    std::printf("load average %.2f\n", Bench::loadAverage());
    std::printf("%11s %-11s %9s %8s %9s %8s %7s %7s %7s %7s\n", "characters", "step", "ours", "(x)", "plain", "(x)", "[x]",
                "peak", "plain", "own");
    const std::pair<const char *, const char *> rows[] = {{"set", "plain set"},     {"read", "plain read"},
                                                          {"paste", "plain paste"}, {"show", "plain show"},
                                                          {"save", "sqlite3"},      {"typed save", "sqlite3 typed"}};
    const Samples *previous = nullptr;
    for (const qsizetype size : sizes) {
        Samples &now = samples[size];
        for (const auto &[ours, theirs] : rows) {
            const double ms = Bench::median(now.ms[ours]), other = Bench::median(now.ms[theirs]);
            const auto before = [&](const char *what) { return previous ? Bench::median(previous->ms.at(what)) : 0.0; };
            // Peak growth against the text's size; a step without one (the shell's) counts as none.
            const auto growth = [&](const char *what) {
                return now.kb.count(what) ? Bench::median(now.kb[what]) * 1024 / double(size) : 0.0;
            };
            const auto peak = [&](const char *what) {
                return now.kb.count(what) ? QString::number(growth(what), 'f', 2) : QStringLiteral("-");
            };
            std::printf("%11lld %-11s %9.1f (%5.2f) %9.1f (%5.2f) [%5.2f] %7s %7s %7.2f\n", static_cast<long long>(size), ours,
                        ms, ratio(ms, before(ours)), other, ratio(other, before(theirs)), ratio(ms, other),
                        qPrintable(peak(ours)), qPrintable(peak(theirs)), growth(ours) - growth(theirs));
        }
        previous = &now;
    }
    delete window;
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::Application application(argc, argv);
    QList<qsizetype> sizes;
    for (const QString &a : application.arguments().mid(1))
        sizes << a.toLongLong();
    if (!sizes.isEmpty()) {
        manyLines(application, sizes);
        return 0;
    }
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
    manyLines(application, {1'000'000, 4'000'000, 10'000'000});
    return 0;
}
