// Saving twice in a code window: after an add the editor holds the row it added, also when rows
// were renumbered or replaced meanwhile; and a class's code can be respelt in other letters.

#include "apptest.h"
#include "codefixture.h"
#include "controls.h"
#include "data/flights/flightlookups.h"
#include "windows/general/appservices.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

class TestCodeSaves : public AppTest
{
    Q_OBJECT

    QStringList stored(const QString &sql) { return committedRows(t->databasePath(), sql); }

    static void setText(QWidget *field, const QString &text)
    {
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->setText(text);
        else if (auto *box = qobject_cast<QPlainTextEdit *>(field))
            box->setPlainText(text);
    }

    // Adds a record in the window: Add, the fields' texts by column, Save, "Add it".
    void add(CodeWindow *w, const QList<QPair<QString, QString>> &texts)
    {
        QTest::mouseClick(w->addButton, Qt::LeftButton);
        for (const auto &[column, text] : texts)
            setText(w->fieldFor(column), text);
        t->prompts->answer("Add it");
        QTest::mouseClick(w->saveButton, Qt::LeftButton);
        QVERIFY(t->prompts->allAnswersUsed());
    }

    // Changes the column's text and saves, answering "Change it": the question must offer it.
    void change(CodeWindow *w, const QString &column, const QString &text)
    {
        setText(w->fieldFor(column), text);
        t->prompts->answer("Change it");
        QTest::mouseClick(w->saveButton, Qt::LeftButton);
        QVERIFY(t->prompts->allAnswersUsed());
        QCOMPARE(t->prompts->questions.last().alternateCaption, QString("Change it"));
    }

private slots:
    void init()
    {
        startWithDatabase();
        loadCodeFixture(t->databasePath());
        loadTypeFixture(t->databasePath());
    }

    // Add, Save, change a field, Save again: the second Save changes the row the first added.
    void secondSaveChangesTheAddedRow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("code"); // the code column and the value added
        QTest::addColumn<QString>("renamed");
        QTest::addColumn<QString>("value"); // the code added
        QTest::addColumn<QString>("name");  // a required column besides the code, or ""
        // clang-format off
        QTest::newRow("airport") << "airportWindow" << "airports" << "airportCode" << "airportName" << "QQA" << "cityName";
        QTest::newRow("aircraft") << "aircraftWindow" << "aircraft" << "iataAircraftCode" << "aircraftType" << "QQA" << "";
        QTest::newRow("class") << "classesWindow" << "classes" << "class" << "className" << "QQ" << "";
        QTest::newRow("category") << "categoryWindow" << "categories" << "category" << "categoryName" << "Leisure" << "";
        // clang-format on
    }

    void secondSaveChangesTheAddedRow()
    {
        QFETCH(QString, window);
        QFETCH(QString, table);
        QFETCH(QString, code);
        QFETCH(QString, renamed);
        QFETCH(QString, value);
        QFETCH(QString, name);
        CodeWindow *w = openCodeWindow(window);
        QList<QPair<QString, QString>> texts = {{code, value}, {renamed, "First name"}};
        if (!name.isEmpty())
            texts << qMakePair(name, QString("Somewhere"));
        add(w, texts);
        const QString query = QStringLiteral("select %1 from %2 where %3 = '%4'").arg(renamed, table, code, value);
        QCOMPARE(stored(query), QStringList("First name"));
        QVERIFY(w->hasRecord());
        QVERIFY(w->deleteButton->isEnabled());

        change(w, renamed, "Second name");
        QCOMPARE(stored(query), QStringList("Second name"));
        QCOMPARE(t->prompts->messages.filter("Error").size(), 0);
    }

    // The added row is found again when Compress renumbers the rows and when a reload writes it
    // back as it was; a reload that changes it lets it go, and the next Save adds.
    void addedRowAfterRenumbering()
    {
        auto *w = static_cast<airportWindow *>(openCodeWindow("airportWindow"));
        add(w, {{"airportCode", "QQA"}, {"airportName", "Added"}, {"cityName", "Qtown"}, {"latitude", "1"}, {"longitude", "2"}});
        const QString before = stored("select rowid from airports where airportCode = 'QQA'").value(0);
        alter(t->databasePath(), {"delete from airports where airportCode = 'LHR'"});
        alter(t->databasePath(), {"vacuum"});
        QVERIFY(stored("select rowid from airports where airportCode = 'QQA'").value(0) != before);
        t->app->changes().replaceAll();
        change(w, "airportName", "Renamed");
        QCOMPARE(stored("select airportName from airports where airportCode = 'QQA'"), QStringList("Renamed"));
        QCOMPARE(stored("select count(*) from airports"), QStringList("6"));

        // Changed behind the window's back: the record is let go, what the editor shows stays.
        alter(t->databasePath(), {"update airports set cityName = 'Elsewhere' where airportCode = 'QQA'"});
        t->app->changes().replaceCodes(CodeTable::Airports);
        QVERIFY(!w->hasRecord());
        QVERIFY(w->airportCodeFld->text().isEmpty());
    }

    // A class stored in small letters, loaded and typed in capitals, is stored in capitals; the
    // flights that carry it in small letters still name it.
    void classRespelt()
    {
        auto *w = static_cast<classesWindow *>(openCodeWindow("classesWindow"));
        alter(t->databasePath(), {"insert into classes values ('zz','Zed','')",
                                  "insert into flightlog (fltDate,fltAirline,fromCity,toCity,fltClass) "
                                  "values ('2024-03-01','BA','LHR','JFK','zz')"});
        w->pushLookup();
        w->classListbox->setListIndex(rowOf(w->classListbox, "zz"));
        w->classCodeFld->setFocus();
        w->classCodeFld->selectAll();
        QTest::keyClicks(w->classCodeFld, "ZZ");
        change(w, "className", "Zed class");
        QCOMPARE(stored("select class, className from classes where class in ('zz', 'ZZ')"), QStringList("ZZ|Zed class"));
        QCOMPARE(w->classCodeFld->text(), QString("ZZ"));
        QVERIFY(t->prompts->messages.isEmpty());
        QCOMPARE(FlightLookups::className(App()->database(), "zz").value_or(QString()), QString("Zed class"));
        QCOMPARE(stored("select class from classes where class = 'ZZ' collate nocase"), QStringList("ZZ"));
    }

    // Typed in the letters of another stored class (the same code under the code rule), the
    // loaded class is not respelt: Save says so and writes nothing.
    void classRespellingRefused()
    {
        auto *w = static_cast<classesWindow *>(openCodeWindow("classesWindow"));
        alter(t->databasePath(),
              {"insert into classes values ('zz','Zed','')", "insert into classes values ('Zz','Zed too','')"});
        w->pushLookup();
        w->classListbox->setListIndex(rowOf(w->classListbox, "zz"));
        w->classCodeFld->setText("ZZ");
        QTest::mouseClick(w->SaveRec, Qt::LeftButton);
        QCOMPARE(t->prompts->messages,
                 QStringList("The class code 'ZZ' is already in the database as 'Zz'. Codes that differ only in case name "
                             "the same class."));
        QVERIFY(t->prompts->questions.isEmpty());
        QCOMPARE(stored("select class from classes where class = 'zz' collate nocase order by rowid"), QStringList({"zz", "Zz"}));
    }
};

QTEST_MAIN(TestCodeSaves)
#include "tst_codesaves.moc"
