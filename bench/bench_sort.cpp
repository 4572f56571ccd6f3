// The free query page's heading sort as a user meets it: a query's rows listed, then a press of the
// heading, to the rows sorted. Short texts (names of 8 to 20 letters) at 100,000 and 500,000 rows
// (or the counts given), plain ASCII and the same texts each with one accented letter, against
// the sqlite3 shell's own time (its timer) for "select t from … order by t collate nocase" with
// its rows to a file, in one run, rounds alternating which goes first; medians. Then long values
// of 2 MB with accents: 40 that differ from their start, 40 that share all but their last 100 kB,
// and 145: the sort's time, and the longest the windows went without a paint during a second sort
// with something asking the list to repaint at every turn of the event loop (as a window dragged
// over it would). Last, the free query "select b from (select randomblob(2000000) b from flightlog
// limit 200) order by b" and a heading sort of its rows, the same way, and then the same blobs in
// eight columns. The machine's load is
// printed beside the figures. VEXA_BENCH_RUNS sets the rounds.

#include "benchreports.h"
#include "benchwindow.h"

#include "controls/listbox.h"
#include "controls/multilinefield.h"
#include "windows/reports/reportswindow.h"

#include <QPushButton>
#include <QRandomGenerator>

#include <cstdio>

namespace {

constexpr qsizetype kLongBytes = 2'000'000;
const QString kBlobQuery = QStringLiteral("select b from (select randomblob(2000000) b from flightlog limit 200) order by b");
// The same blobs, eight to a row: a screen full of huge cells.
const QString kBlobColumnsQuery =
    QStringLiteral("select b, b, b, b, b, b, b, b from (select randomblob(2000000) b from flightlog limit 200) order by b");

// A name of 8 to 20 letters; with an accent, one of its letters (not the first) is "é".
QByteArray shortText(QRandomGenerator &random, bool accent)
{
    QByteArray text;
    const int length = 8 + int(random.bounded(13));
    for (int i = 0; i < length; ++i)
        text += char((i == 0 ? 'A' : 'a') + random.bounded(26));
    if (accent)
        text.replace(1 + int(random.bounded(length - 1)), 1, "\xc3\xa9");
    return text;
}

// About `bytes` bytes of words with accents and a euro sign now and then.
QByteArray longText(QRandomGenerator &random, qsizetype bytes)
{
    static const QList<QByteArray> words = {"caf\u00e9",   "na\u00efve", "Z\u00fcrich", "\u20ac",
                                            "fa\u00e7ade", "flight",     "Stra\u00dfe", "log"};
    QByteArray text;
    text.reserve(bytes + 16);
    while (text.size() < bytes) {
        text += words.at(random.bounded(int(words.size())));
        text += char('a' + random.bounded(26));
        text += ' ';
    }
    return text;
}

// Fills table `name` (one text column t) with the values.
bool fillTable(Database &db, const QString &name, const std::function<QByteArray(int)> &value, int count)
{
    bool ok = db.execute(QStringLiteral("create table %1 (t text)").arg(name));
    sqlite3_stmt *insert = nullptr;
    ok = ok
         && sqlite3_prepare_v2(db.handle(), qPrintable(QStringLiteral("insert into %1 values (?)").arg(name)), -1, &insert,
                               nullptr)
                == SQLITE_OK;
    for (int i = 0; ok && i < count; ++i) {
        const QByteArray text = value(i);
        sqlite3_reset(insert);
        ok = sqlite3_bind_text(insert, 1, text.constData(), int(text.size()), SQLITE_TRANSIENT) == SQLITE_OK
             && sqlite3_step(insert) == SQLITE_DONE;
    }
    sqlite3_finalize(insert);
    return ok && db.commit();
}

struct Page
{
    std::unique_ptr<Vexa> app;
    reportsWindow *window = nullptr;
    Bench::Painted painted;

    // Runs a statement on the query page, to its rows painted.
    int run(const QString &sql)
    {
        window->userQueryFld->setText(sql);
        painted.arm();
        window->runUserQuery->click();
        painted.wait();
        return window->userdefList->listCount();
    }
    void pressHeading() { emit window->userdefList->headerPressed(0, false); }
    double sortMs()
    {
        return Bench::millis([&] { pressHeading(); });
    }
    double sortGapMs()
    {
        return Bench::longestUnpaintedMs(window->userdefList->viewport(), [&] { pressHeading(); });
    }
};

int benchmark(Bench::Application &application, QList<int> sizes, int runs)
{
    if (application.arguments().size() < 2)
        sizes = {100000, 500000};
    const QString database = application.databasePath();
    if (!Bench::makeFlightLog(database, 1000))
        return 1;
    {
        Database db;
        db.setDatabaseFile(database);
        if (!db.connect())
            return 1;
        QRandomGenerator random(7);
        bool ok = true;
        for (const int n : sizes) {
            // The same names, plain and with an accent.
            QRandomGenerator plain(n), accented(n);
            ok = ok
                 && fillTable(
                     db, QStringLiteral("plain%1").arg(n), [&](int) { return shortText(plain, false); }, n)
                 && fillTable(
                     db, QStringLiteral("accented%1").arg(n), [&](int) { return shortText(accented, true); }, n);
        }
        const QByteArray base = longText(random, kLongBytes);
        ok = ok
             && fillTable(
                 db, QStringLiteral("long40"), [&](int) { return longText(random, kLongBytes); }, 40)
             && fillTable(
                 db, QStringLiteral("shared40"), [&](int) { return base.left(kLongBytes - 100'000) + longText(random, 100'000); },
                 40)
             && fillTable(
                 db, QStringLiteral("long145"), [&](int) { return longText(random, kLongBytes); }, 145);
        Bench::require(ok, db, "the tables of texts");
    }

    Page page;
    Bench::ChildPrompts *prompts = nullptr;
    page.app = Bench::connectedApp(application.dir.path(), database, prompts);
    if (!page.app)
        return 1;
    prompts->echo = true;
    page.window = WindowRegistry::instance<reportsWindow>();
    page.window->TabPanel1->setCurrentIndex(2);
    page.window->show();
    page.window->userdefList->viewport()->installEventFilter(&page.painted);

    std::printf("Heading sort of the free query page, from the press to the rows sorted; medians of %d rounds\n", runs);
    std::printf("load average before: %.1f\n", Bench::loadAverage());
    for (const int n : sizes) {
        QVector<double> plain, accented, shellPlain, shellAccented;
        for (int r = 0; r < runs; ++r) {
            for (const bool accent : {r % 2 == 0, r % 2 != 0}) {
                const QString table = QStringLiteral("%1%2").arg(accent ? "accented" : "plain").arg(n);
                if (page.run(QStringLiteral("select t from %1").arg(table)) != n) {
                    std::fprintf(stderr, "the query of %s did not list %d rows\n", qPrintable(table), n);
                    return 1;
                }
                (accent ? accented : plain) << page.sortMs();
                (accent ? shellAccented : shellPlain) << Bench::shellStatementMillis(
                    database, QStringLiteral("select t from %1 order by t collate nocase;").arg(table),
                    application.path(QStringLiteral("shell-%1.txt").arg(table)));
            }
        }
        std::printf("%-34s %7d rows  ours %8.1f ms  sqlite3 %8.1f ms  ratio %.2f\n", "plain ASCII", n, Bench::median(plain),
                    Bench::median(shellPlain), Bench::median(plain) / Bench::median(shellPlain));
        std::printf("%-34s %7d rows  ours %8.1f ms  sqlite3 %8.1f ms  ratio %.2f\n", "one accent each", n,
                    Bench::median(accented), Bench::median(shellAccented),
                    Bench::median(accented) / Bench::median(shellAccented));
        std::printf("%-34s %7d rows  accented / plain %.2f (target 1.5)   load %.1f\n", "", n,
                    Bench::median(accented) / Bench::median(plain), Bench::loadAverage());
    }
    for (const char *table : {"long40", "shared40", "long145"}) {
        const int listed = page.run(QStringLiteral("select t from %1").arg(table));
        const double ms = page.sortMs();
        const double shell =
            Bench::shellStatementMillis(database, QStringLiteral("select t from %1 order by t collate nocase;").arg(table),
                                        application.path(QStringLiteral("shell-%1.txt").arg(table)));
        const double gap = page.sortGapMs();
        std::printf("%-34s %7d rows  ours %8.1f ms  sqlite3 %8.1f ms  ratio %.2f  longest without a paint %.1f ms  "
                    "load %.1f\n",
                    qPrintable(QStringLiteral("2 MB values (%1)").arg(table)), listed, ms, shell, ms / shell, gap,
                    Bench::loadAverage());
    }
    for (const QString &query : {kBlobQuery, kBlobColumnsQuery}) {
        page.window->userQueryFld->setText(query);
        const double queryGap =
            Bench::longestUnpaintedMs(page.window->userdefList->viewport(), [&] { page.window->runUserQuery->click(); });
        const int listed = page.window->userdefList->listCount();
        const double gap = page.sortGapMs();
        // A gap is measured up to the start of the paint that ends it: the paint itself is timed apart.
        QWidget *viewport = page.window->userdefList->viewport();
        const double paintMs = Bench::millis([&] { viewport->repaint(); });
        std::printf("%-34s %7d rows  longest without a paint: the query %.1f ms, its heading sort %.1f ms (limit 250 ms); "
                    "one paint of the list %.1f ms  load %.1f\n",
                    query == kBlobQuery ? "randomblob(2000000), 1 column" : "randomblob(2000000), 8 columns", listed, queryGap,
                    gap, paintMs, Bench::loadAverage());
    }
    std::printf("load average after: %.1f\n", Bench::loadAverage());
    delete page.window;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    return Bench::benchMain(argc, argv, benchmark);
}
