// The real dialogs of the prompts service, driven offscreen as a user would.
#include "controls/prompts.h"
#include "testfiles.h"

#include <QApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <functional>

namespace {

// Per the rows below, Escape, closing and Return all answer "No" (the action caption), and only a
// click on the button captioned "Yes" (the alternate caption) answers "Yes".
Question destructive()
{
    Question q;
    q.message = "Reload Classes Table\n\nThe classes table will be recreated from a backup file. Do you want to do this?";
    q.actionCaption = "No";
    q.alternateCaption = "Yes";
    q.escapeCaption = "No";
    return q;
}

// Return answers the action caption "Continue", while Escape and closing answer "Quit", which is
// both the cancel and the escape caption.
Question missingFile()
{
    Question q;
    q.message = "The VexaDB.rbd file is not in the folder with Vexa.";
    q.actionCaption = "Continue";
    q.cancelCaption = "Quit";
    q.escapeCaption = "Quit";
    return q;
}

// "Yes" is the cancel caption here, yet Escape answers the escape caption "No", so these rows tell
// the cancel and escape captions apart.
Question sampleFlights()
{
    Question q;
    q.message = "Do you want to load the Vexa sample flights?";
    q.actionCaption = "No";
    q.cancelCaption = "Yes";
    q.escapeCaption = "No";
    return q;
}

// Runs the action on the modal dialog once it is up.
void whenShown(std::function<void(QWidget *)> action)
{
    // The zero timer fires only once an event loop runs, and the modal dialog's own loop is that
    // loop, so whenShown must be called before the prompt call that blocks. A failed QVERIFY
    // returns from this lambda only.
    QTimer::singleShot(0, qApp, [action] {
        QWidget *dialog = QApplication::activeModalWidget();
        QVERIFY(dialog);
        action(dialog);
    });
}

// Answers the dialog as a user would: a key, closing it, or a click on the button of that caption.
void press(QWidget *dialog, const QString &how)
{
    // The caption must equal the button text exactly; every button with that text is clicked.
    if (how == "Escape")
        QTest::keyClick(dialog, Qt::Key_Escape);
    else if (how == "Return")
        QTest::keyClick(dialog, Qt::Key_Return);
    else if (how == "close")
        dialog->close();
    else
        for (QPushButton *button : dialog->findChildren<QPushButton *>())
            if (button->text() == how)
                button->click();
}

} // namespace

class TestPrompts : public QObject
{
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<Question>("question");
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("answer");
        // clang-format off
        QTest::newRow("destructive, Escape") << destructive() << "Escape" << "No";
        QTest::newRow("destructive, closed") << destructive() << "close" << "No";
        QTest::newRow("destructive, Return") << destructive() << "Return" << "No";
        QTest::newRow("destructive, Yes clicked") << destructive() << "Yes" << "Yes";
        QTest::newRow("missing file, Escape") << missingFile() << "Escape" << "Quit";
        QTest::newRow("missing file, closed") << missingFile() << "close" << "Quit";
        QTest::newRow("missing file, Return") << missingFile() << "Return" << "Continue";
        QTest::newRow("sample flights, Escape") << sampleFlights() << "Escape" << "No";
        QTest::newRow("sample flights, closed") << sampleFlights() << "close" << "No";
        QTest::newRow("sample flights, Yes clicked") << sampleFlights() << "Yes" << "Yes";
        // clang-format on
    }

    void answers()
    {
        QFETCH(Question, question);
        QFETCH(QString, how);
        QFETCH(QString, answer);
        // The action is queued here because ask() does not return until the dialog is answered.
        whenShown([how](QWidget *dialog) { press(dialog, how); });
        QtPrompts prompts;
        QCOMPARE(prompts.ask(question), answer);
    }

    // The destructive question through the real dialog: only a click on Yes confirms.
    void confirmDestructive_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<bool>("confirmed");
        // clang-format off
        QTest::newRow("Escape") << "Escape" << false;
        QTest::newRow("closed") << "close" << false;
        QTest::newRow("Return") << "Return" << false;
        QTest::newRow("No clicked") << "No" << false;
        QTest::newRow("Yes clicked") << "Yes" << true;
        // clang-format on
    }

    void confirmDestructive()
    {
        QFETCH(QString, how);
        QFETCH(bool, confirmed);
        // These are captured by reference and filled inside confirmDestructive's dialog loop,
        // before that call returns, so they are ready for the checks below.
        QString shown;
        QStringList buttons;
        whenShown([how, &shown, &buttons](QWidget *dialog) {
            auto *box = static_cast<QMessageBox *>(dialog);
            // Joining both texts with "|" checks in one compare that the first argument became the
            // main text and the second the informative text.
            shown = box->text() + "|" + box->informativeText();
            for (QAbstractButton *button : box->buttons())
                buttons << button->text();
            press(dialog, how);
        });
        QtPrompts prompts;
        QCOMPARE(prompts.confirmDestructive("Erase all the queries?", "You will have to retype them."), confirmed);
        QCOMPARE(shown, QString("Erase all the queries?|You will have to retype them."));
        // The sort makes the check independent of the order in which the box lays out its buttons.
        buttons.sort();
        QCOMPARE(buttons, QStringList({"No", "Yes"}));
    }

    void messageBoxShowsItsText()
    {
        QString shown;
        whenShown([&shown](QWidget *dialog) {
            shown = static_cast<QMessageBox *>(dialog)->text();
            // Return closes the box; without it msgBox would never return.
            QTest::keyClick(dialog, Qt::Key_Return);
        });
        QtPrompts().msgBox("Classes\n\nTable load complete.");
        QCOMPARE(shown, QString("Classes\n\nTable load complete."));
    }

    // The file dialogs show every column of their list whole: headings and entries.
    void fileDialogsShowTheirColumnsWhole_data()
    {
        QTest::addColumn<bool>("save");
        // clang-format off
        QTest::newRow("open") << false;
        QTest::newRow("save") << true;
        // clang-format on
    }

    void fileDialogsShowTheirColumnsWhole()
    {
        QFETCH(bool, save);
        QTemporaryDir dir;
        // A long file name makes the name column need more width than a short default would give.
        writeFile(dir.filePath("FlightlogBackup-2026-12-14 with a rather long name.txt"), "x\n");
        // Measured inside the dialog, which is always closed afterwards; judged once it is gone.
        QString problem = "not shown";
        whenShown([&problem](QWidget *dialog) {
            // The immediately called lambda turns each failed check into an early return with its
            // reason, so the reject below always runs and the dialog closes.
            problem = [dialog]() -> QString {
                auto *view = dialog->findChild<QTreeView *>("treeView");
                if (!view || !view->isVisible())
                    return "no detailed list";
                // The folder's entries arrive after the dialog shows, so qWaitFor keeps processing
                // events until the root has a row or it times out.
                if (!QTest::qWaitFor([view] { return view->model()->rowCount(view->rootIndex()) > 0; }))
                    return "the folder was never listed";
                QHeaderView *header = view->header();
                int total = 0;
                for (int column = 0; column < header->count(); ++column) {
                    if (header->isSectionHidden(column))
                        continue;
                    const int size = header->sectionSize(column);
                    // Each visible column must be at least as wide as both its heading's hint and
                    // its widest entry. The cast reaches QAbstractItemView's public
                    // sizeHintForColumn, which QTreeView overrides as protected. Example: widths
                    // 250, 80 and 100 sum to 430, which in a 400-wide viewport fails the total
                    // check.
                    if (size < header->sectionSizeHint(column)
                        || size < static_cast<QAbstractItemView *>(view)->sizeHintForColumn(column))
                        return QString("column %1 is cut").arg(column);
                    total += size;
                }
                if (total > view->viewport()->width())
                    return QString("columns %1 wide in a list %2 wide").arg(total).arg(view->viewport()->width());
                return QString();
            }();
            static_cast<QDialog *>(dialog)->reject();
        });
        QtPrompts prompts;
        // Rejecting the dialog makes either prompt return an empty string, which is checked below.
        const QString chosen =
            save ? prompts.saveFile(dir.filePath("ClassesBackup-2026-12-14.txt"), kTextFileFilter)
                 : prompts.openFile("Load Classes", "Select a valid classes file you wish to load.", dir.path(), kTextFileFilter);
        // Judged only after the dialog has closed, so a failure here never leaves a modal dialog
        // open.
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
        QCOMPARE(chosen, QString());
    }
};

QTEST_MAIN(TestPrompts)
#include "tst_prompts.moc"
