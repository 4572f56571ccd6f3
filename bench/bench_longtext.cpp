// The free query page with one long line and no blank in its editor, "select(length('xx…x'))" of
// 1, 2, 4, 8 and 10 million characters (or the counts given), inside the process:
// - the text set, until the editor has painted it; scrolled to its end, the longest step until the
//   editor painted; the growth of the peak memory during both against the text's size;
// - a character typed at the end, until painted;
// - the text pasted into the empty editor, until painted;
// - Run Query, until the result is painted, against the sqlite3 shell's own timer for the same
//   statement in the same run.
// Each time with its ratio to the previous size's, which stays near the ratio of the sizes where
// the work is linear.

#include "benchreports.h"

#include "controls/multilinefield.h"
#include "controls/windowregistry.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>

namespace {

struct Figures
{
    double setMs = 0, scrollMs = 0, typeMs = 0, pasteMs = 0, runMs = 0, shellMs = 0;
    long growthKb = 0;
};

// Scrolls the editor to its end, each step until painted, until the end stays where it is; gives
// the longest step.
double scrollToEnd(MultiLineField *field)
{
    QScrollBar *bar = field->verticalScrollBar();
    double longest = 0;
    for (int i = 0; i < 20; ++i) {
        const int end = bar->maximum();
        longest = std::max(longest, Bench::untilPainted(field->viewport(), [&] { bar->setValue(end); }));
        if (bar->maximum() == end)
            break;
    }
    return longest;
}

void require(bool ok, const char *what)
{
    if (!ok) {
        std::fprintf(stderr, "%s\n", what);
        std::exit(1);
    }
}

Figures measure(reportsWindow *window, const QString &database, const QString &output, const QString &text)
{
    MultiLineField *field = window->userQueryFld;
    Figures f;
    field->clear();
    QCoreApplication::processEvents();
    f.growthKb = Bench::peakGrowthKb([&] {
        f.setMs = Bench::untilPainted(field->viewport(), [&] { field->setText(text); });
        f.scrollMs = scrollToEnd(field);
    });
    require(field->text() == text, "the text read back is not the text set");

    field->moveCursor(QTextCursor::End);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Y, Qt::NoModifier, QStringLiteral("y"));
    f.typeMs = Bench::untilPainted(field->viewport(), [&] { QCoreApplication::sendEvent(field, &press); });
    require(field->text() == text + u'y', "the typed character is not at the end");

    field->clear();
    QCoreApplication::processEvents();
    QGuiApplication::clipboard()->setText(text);
    f.pasteMs = Bench::untilPainted(field->viewport(), [&] { field->paste(); });
    require(field->text() == text, "the text pasted is not the text read back");

    window->userdefList->deleteAllRows();
    QCoreApplication::processEvents();
    f.runMs = Bench::untilPainted(window->userdefList->viewport(), [&] { window->runUserQuery->click(); });
    const QString length = QString::number(text.size() - QStringLiteral("select(length(''))").size());
    require(window->userdefList->listCount() == 1 && window->userdefList->cell(0, 0) == length, "the query did not run whole");
    f.shellMs = Bench::shellStatementMs(database, output, text);
    return f;
}

} // namespace

int main(int argc, char *argv[])
{
    Bench::Application application(argc, argv);
    QList<qsizetype> sizes = Bench::textSizes(application.arguments().mid(1));
    if (sizes.isEmpty())
        sizes = {1'000'000, 2'000'000, 4'000'000, 8'000'000, 10'000'000};
    const QString path = application.path(QStringLiteral("VexaDB-longtext.rbd"));
    std::unique_ptr<Vexa> app = Bench::flightLogApp(application.dir.path(), path, 1000);
    if (!app)
        return 1;
    reportsWindow *window = WindowRegistry::instance<reportsWindow>();
    window->show();
    window->TabPanel1->setCurrentIndex(2);
    QCoreApplication::processEvents();

    std::printf("Query page, one line with no blank: each time in ms, (x) its ratio to the previous size's\n");
    std::printf("%11s %15s %13s %13s %15s %15s %9s %14s\n", "characters", "set+paint", "scroll step", "type", "paste+paint",
                "run+paint", "sqlite3", "peak/text");
    Figures previous;
    qsizetype previousSize = 0;
    for (const qsizetype size : sizes) {
        const QString text =
            QStringLiteral("select(length('") + QString(size - QStringLiteral("select(length(''))").size(), u'x') + "'))";
        const Figures f = measure(window, path, application.path(QStringLiteral("shell-output.txt")), text);
        const auto ratio = [&](double now, double before) { return previousSize && before > 0 ? now / before : 0.0; };
        std::printf("%11lld %8.1f (%4.2f) %13.1f %6.1f (%4.2f) %8.1f (%4.2f) %8.1f (%4.2f) %9.1f %9.1f MB %.2f\n",
                    static_cast<long long>(size), f.setMs, ratio(f.setMs, previous.setMs), f.scrollMs, f.typeMs,
                    ratio(f.typeMs, previous.typeMs), f.pasteMs, ratio(f.pasteMs, previous.pasteMs), f.runMs,
                    ratio(f.runMs, previous.runMs), f.shellMs, f.growthKb / 1024.0, f.growthKb * 1024.0 / double(text.size()));
        previous = f;
        previousSize = size;
    }
    std::printf("peak/text: the growth of the peak memory while the text is set and scrolled, against its size in UTF-8 "
                "(the editor holds it as UTF-16, two bytes a character)\n");
    delete window;
    app.reset();
    return 0;
}
