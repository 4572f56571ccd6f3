// The start-up probe of the benchmarks: with VEXA_EXIT_AFTER_PAINT naming a list, the event loop
// ends once that list has been painted, and the program says so.

#include "controls/exitafterpaint.h"
#include "controls/listbox.h"

#include <QTemporaryFile>
#include <QTest>

#include <cstdio>
#include <unistd.h>

class TestExitAfterPaint : public QObject
{
    Q_OBJECT

private slots:
    void quitsOnceTheNamedListIsPainted()
    {
        qputenv("VEXA_EXIT_AFTER_PAINT", "probe");
        ListBox other;
        ListBox list;
        list.setObjectName("probe");
        list.addRow({"a row"});
        list.show();
        QVERIFY(QTest::qWaitForWindowExposed(&list));
        bool painted = false;
        struct Watch : QObject
        {
            bool *painted;
            bool eventFilter(QObject *o, QEvent *e) override
            {
                if (e->type() == QEvent::Paint)
                    *painted = true;
                return QObject::eventFilter(o, e);
            }
        } watch;
        watch.painted = &painted;
        list.viewport()->installEventFilter(&watch);
        ExitAfterPaint::install();
        // What the probe writes to standard output goes to a file meanwhile: a benchmark stops its
        // clock at "list painted".
        QTemporaryFile out;
        QVERIFY(out.open());
        std::fflush(stdout);
        const int savedOut = dup(STDOUT_FILENO);
        QVERIFY(savedOut >= 0 && dup2(out.handle(), STDOUT_FILENO) >= 0);
        // Returns only when the probe quits (a probe that never quits fails by the test's timeout).
        const int status = QCoreApplication::exec();
        std::fflush(stdout);
        dup2(savedOut, STDOUT_FILENO);
        close(savedOut);
        QCOMPARE(status, 0);
        QVERIFY(painted);
        out.seek(0);
        QCOMPARE(out.readAll(), QByteArray("list painted\n"));
        qunsetenv("VEXA_EXIT_AFTER_PAINT");
    }

    void quitsWhenNoListHasTheName()
    {
        qputenv("VEXA_EXIT_AFTER_PAINT", "missing");
        ExitAfterPaint::install();
        QCOMPARE(QCoreApplication::exec(), 0);
        qunsetenv("VEXA_EXIT_AFTER_PAINT");
    }
};

QTEST_MAIN(TestExitAfterPaint)
#include "tst_exitafterpaint.moc"
