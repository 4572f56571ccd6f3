// Undo in the code windows' editors stays within the record shown: what was typed into a record
// can be undone there, and nothing of it can be undone once another record is shown, however alike
// the two are.

#include "apptest.h"
#include "codefixture.h"
#include "controls.h"

#include <QPushButton>
#include <QTest>

class TestCodeUndo : public AppTest
{
    Q_OBJECT

    QStringList table(const QString &name) const { return rows(t->db(), "select rowid, * from " + name + " order by rowid"); }

    // Save, answering the question whether to change the record shown ("" declines).
    void save(CodeWindow *w, const QString &answer)
    {
        t->prompts->answer(answer);
        QTest::mouseClick(w->saveButton, Qt::LeftButton);
        QVERIFY(t->prompts->allAnswersUsed());
        QCOMPARE(t->prompts->messages, QStringList());
    }

private slots:
    void init() { startWithDatabase(); }

    // Each field a record's load sets: typing in it undoes within the record; typed over, put back
    // as it was and Save declined, the next record shown (alike in every column but its code) leaves nothing
    // to undo or redo in it, Ctrl+Z there changes nothing, and Save stores nothing new.
    void nothingToUndoAfterARecordIsShown_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("listed"); // the first cells of the two records' rows
        QTest::addColumn<QString>("field");
        const QList<std::tuple<const char *, const char *, QStringList, QStringList>> windows = {
            {"airportWindow",
             "airports",
             {"QQA", "QQB"},
             {"airportCodeFld", "airportNameFld", "cityNameFld", "latitudeFld", "longitudeFld"}},
            {"airlineWindow",
             "airlines",
             {"Twin Air", "Twin Air II"},
             {"airlineNameFld", "iataCodeFld", "icaoCodeFld", "boeingCodeFld", "callSignFld", "ticketCodeFld",
              "formerIataCodeFld", "airlineRemarksFld"}},
            {"aircraftWindow",
             "aircraft",
             {"QQ1", "QQ2"},
             {"aircraftTypeFld", "iataAircraftCodeFld", "icaoAircraftCodeFld", "aircraftRemarksFld"}},
            {"classesWindow", "classes", {"Q", "R"}, {"classCodeFld", "classNameFld", "classRemarksfld"}},
            {"categoryWindow", "categories", {"Twin A", "Twin B"}, {"categoryFld", "categoryNameFld"}},
        };
        for (const auto &[window, name, listed, fields] : windows)
            for (const QString &field : fields)
                QTest::addRow("%s %s", window, qPrintable(field)) << window << name << listed << field;
    }

    void nothingToUndoAfterARecordIsShown()
    {
        QFETCH(QString, window);
        QFETCH(QString, table);
        QFETCH(QStringList, listed);
        QFETCH(QString, field);
        alter(t->databasePath(),
              {
                  "insert into airports values ('QQA','Twin Field','Twin City',10.5,20.25,2)",
                  "insert into airports values ('QQB','Twin Field','Twin City',10.5,20.25,2)",
                  "insert into airlines values ('Twin Air','QA','QAA','777','TWIN','QB','QC','Same remarks')",
                  "insert into airlines values ('Twin Air II','QD','QDD','777','TWIN','QB','QC','Same remarks')",
                  "insert into aircraft values ('QQ1','QQ11','Twin jet','Same remarks')",
                  "insert into aircraft values ('QQ2','QQ22','Twin jet','Same remarks')",
                  "insert into classes values ('Q','Twin class','Same remarks')",
                  "insert into classes values ('R','Twin class','Same remarks')",
                  "insert into categories values ('Twin A','Twin trips')",
                  "insert into categories values ('Twin B','Twin trips')",
              });
        CodeWindow *w = openCodeWindow(window);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->pushLookup();
        w->resultList->setListIndex(rowOf(w->resultList, listed[0]));
        QVERIFY(w->hasRecord());
        QWidget *edit = w->findChild<QWidget *>(field);
        QVERIFY(edit);
        TextFields::typeOverAndBack(edit);
        if (QTest::currentTestFailed())
            return;
        // Saved, the airline window empties its editor: the change declined, the editor stays.
        save(w, "");
        w->resultList->setListIndex(rowOf(w->resultList, listed[1]));
        QVERIFY(w->hasRecord());
        const QStringList before = this->table(table);
        TextFields::checkNothingToUndo(edit);
        if (QTest::currentTestFailed())
            return;
        save(w, "Change it");
        QCOMPARE(this->table(table), before);
    }
};

QTEST_MAIN(TestCodeUndo)
#include "tst_codeundo.moc"
