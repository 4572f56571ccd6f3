// Undo in the code windows' editors stays within the record shown: what was typed into a record
// can be undone there, and nothing of it can be undone once another record is shown, however alike
// the two are, nor once the editor is emptied (Add, Delete, a change that finds its record gone).

#include "apptest.h"
#include "codefixture.h"
#include "controls.h"
#include "data/common/loadedrecord.h"

#include <QPushButton>
#include <QTest>

namespace {

// The twin records the tests show, two of each table, alike in every column but their code.
const QStringList kTwins = {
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
};

struct Editor
{
    const char *window;
    const char *table;
    QStringList listed; // the first cells of the twins' rows
    QStringList fields; // the editor's fields
    QStringList typed;  // what a new record gets in its first fields
    QString free;       // a field that is no code nor name of the record
};

const QList<Editor> kEditors = {
    {"airportWindow",
     "airports",
     {"QQA", "QQB"},
     {"airportCodeFld", "airportNameFld", "cityNameFld", "latitudeFld", "longitudeFld", "GMToffsetFld"},
     {"QQC", "New Field", "New City", "1.5", "2.5"},
     "cityNameFld"},
    {"airlineWindow",
     "airlines",
     {"Twin Air", "Twin Air II"},
     {"airlineNameFld", "iataCodeFld", "icaoCodeFld", "boeingCodeFld", "callSignFld", "ticketCodeFld", "formerIataCodeFld",
      "airlineRemarksFld"},
     {"New Air"},
     "airlineRemarksFld"},
    {"aircraftWindow",
     "aircraft",
     {"QQ1", "QQ2"},
     {"aircraftTypeFld", "iataAircraftCodeFld", "icaoAircraftCodeFld", "aircraftRemarksFld"},
     {"New jet", "QQ3"},
     "aircraftRemarksFld"},
    {"classesWindow",
     "classes",
     {"Q", "R"},
     {"classCodeFld", "classNameFld", "classRemarksfld"},
     {"S", "New class"},
     "classRemarksfld"},
    {"categoryWindow", "categories", {"Twin A", "Twin B"}, {"categoryFld", "categoryNameFld"}, {"New C"}, "categoryNameFld"},
};

} // namespace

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

    // The window, open and active, with the twin records listed and the first one shown.
    CodeWindow *showFirstTwin(const Editor &editor)
    {
        alter(t->databasePath(), kTwins);
        CodeWindow *w = openCodeWindow(editor.window);
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            return nullptr;
        w->pushLookup();
        w->resultList->setListIndex(rowOf(w->resultList, editor.listed[0]));
        return w->hasRecord() ? w : nullptr;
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
        // The GMT offset field takes no typing over of two digits.
        for (const Editor &e : kEditors)
            for (const QString &field : e.fields)
                if (field != "GMToffsetFld")
                    QTest::addRow("%s %s", e.window, qPrintable(field)) << e.window << e.table << e.listed << field;
    }

    void nothingToUndoAfterARecordIsShown()
    {
        QFETCH(QString, window);
        QFETCH(QString, table);
        QFETCH(QStringList, listed);
        QFETCH(QString, field);
        alter(t->databasePath(), kTwins);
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

    // Each step that empties the editor: Add over a shown record, its Delete, and a "Change it"
    // that finds the record removed elsewhere. It leaves nothing to undo in any field: Ctrl+Z in
    // each brings back none of the record or of what was typed over it, and Save after Add stores
    // what is typed next alone, not a second row of the shown record.
    void nothingToUndoAfterTheEditorIsEmptied_data()
    {
        QTest::addColumn<int>("editor");
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("added"); // the row Save stores after Add
        const QStringList added = {"QQC|New Field|New City|1.5|2.5|<NULL>", "New Air|||||||", "QQ3||New jet|", "S|New class|",
                                   "New C|"};
        for (int i = 0; i < kEditors.size(); ++i)
            for (const char *step : {"Add", "Delete", "Change it, gone"})
                QTest::addRow("%s %s", kEditors[i].window, step) << i << step << added[i];
    }

    void nothingToUndoAfterTheEditorIsEmptied()
    {
        QFETCH(int, editor);
        QFETCH(QString, step);
        QFETCH(QString, added);
        const Editor &e = kEditors[editor];
        CodeWindow *w = showFirstTwin(e);
        QVERIFY(w);
        const QString held = QString(e.table) + " where rowid = " + QString::number(w->record()->rowid());
        auto field = [w](const QString &name) { return w->findChild<QWidget *>(name); };
        if (step == "Add") {
            w->addButton->click();
        } else if (step == "Delete") {
            t->prompts->answer("Delete it");
            w->deleteButton->click();
            QCOMPARE(rows(t->db(), "select count(*) from " + held), QStringList{"0"});
        } else {
            TextFields::retype(field(e.free), "typed");
            alter(t->databasePath(), {"delete from " + held});
            t->prompts->answer("Change it");
            w->saveButton->click();
            QCOMPARE(t->prompts->messages, QStringList{LoadedRecord::goneMessage()});
        }
        QVERIFY(t->prompts->allAnswersUsed());
        t->prompts->clear();
        QStringList withHistory;
        QStringList shown;
        for (const QString &name : e.fields) {
            QWidget *edit = field(name);
            QVERIFY2(edit, qPrintable(name));
            if (TextFields::hasHistory(edit))
                withHistory << name;
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
            if (!TextFields::text(edit).isEmpty())
                shown << name + "=" + TextFields::text(edit);
        }
        QCOMPARE(withHistory.join(", "), QString());
        QCOMPARE(shown.join(", "), QString());
        if (step != "Add")
            return;
        for (int i = 0; i < e.typed.size(); ++i)
            TextFields::retype(field(e.fields[i]), e.typed[i]);
        t->prompts->answer("Add it");
        QTest::mouseClick(w->saveButton, Qt::LeftButton);
        QVERIFY(t->prompts->allAnswersUsed());
        QCOMPARE(t->prompts->messages.join("\n"), QString());
        QCOMPARE(rows(t->db(), QString("select * from %1 where rowid = (select max(rowid) from %1)").arg(e.table)),
                 QStringList{added});
        QCOMPARE(rows(t->db(), "select count(*) from " + held), QStringList{"1"});
    }
};

QTEST_MAIN(TestCodeUndo)
#include "tst_codeundo.moc"
