// Every way the program turns the event loop during long work: while work runs apart, and between
// the steps of work done on the windows' thread (the fallbacks that run on the windows' connection,
// a long text put into a field). A window closed in a turn is deleted once the work has ended,
// never inside it.

#include "base/workapart.h"
#include "controls/multilinefield.h"
#include "controls/waitcursor.h"
#include "windows/utilities/buttonbusy.h"

#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <thread>

class TestEventLoopTurns : public QObject
{
    Q_OBJECT

private slots:
    // The window is asked to close in the work's first turn, made the way the row names; a plain
    // turn follows, as the work's next one. The work runs as a slot of the event loop (a button's
    // click) does.
    void aWindowClosedInATurnGoesOnceTheWorkHasEnded_data()
    {
        QTest::addColumn<QString>("turn");
        for (const char *turn : {"runApart", "turnEventLoop", "turnEventLoopWithInput", "PeriodicTurn", "WaitCursor",
                                 "ButtonBusy", "MultiLineField"})
            QTest::newRow(turn) << QString(turn);
    }
    void aWindowClosedInATurnGoesOnceTheWorkHasEnded()
    {
        QFETCH(QString, turn);
        auto *window = new QWidget;
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window));
        QPointer<QWidget> closed(window);
        QPushButton button;
        MultiLineField field;
        field.setRepaintInterval(0);
        const QString text = QString("Window seat. ").repeated(MultiLineField::stepPieces * MultiLineField::pieceLength / 4);
        bool closedInTheWork = false, closedInTheTurn = false, aliveAfterTheTurn = false, aliveAfterTheNext = false;
        const auto work = [&] {
            QMetaObject::invokeMethod(
                window, [&] { closedInTheWork = window->close(); }, Qt::QueuedConnection);
            if (turn == "runApart") {
                runApart([] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
            } else if (turn == "turnEventLoop") {
                QVERIFY(WorkApart::turnEventLoop());
            } else if (turn == "turnEventLoopWithInput") {
                QVERIFY(WorkApart::turnEventLoopWithInput());
            } else if (turn == "PeriodicTurn") {
                PeriodicTurn turns;
                turns.turn();
            } else if (turn == "WaitCursor") {
                WaitCursor wait;
                wait.turn();
            } else if (turn == "ButtonBusy") {
                ButtonBusy busy(&button);
                busy.turn();
            } else {
                field.setText(text);
                QCOMPARE(field.text(), text);
            }
            closedInTheTurn = closedInTheWork;
            aliveAfterTheTurn = closed;
            QVERIFY(WorkApart::turnEventLoop());
            aliveAfterTheNext = closed;
        };
        QEventLoop loop;
        QTimer::singleShot(0, &loop, [&] {
            work();
            loop.quit();
        });
        loop.exec();
        QVERIFY(closedInTheTurn);
        QVERIFY(aliveAfterTheTurn);
        QVERIFY(aliveAfterTheNext);
        QTRY_VERIFY(!closed);
    }
};

QTEST_MAIN(TestEventLoopTurns)
#include "tst_eventloopturns.moc"
