// Saving twice in a code window: after an add the editor holds the row it added, also when rows
// were renumbered or replaced meanwhile; a code typed over the held row's is stored or, where it
// cannot change, added as a new row; a class's code can be respelt in other letters.

#include "apptest.h"
#include "codefixture.h"
#include "controls.h"
#include "data/flights/flightlookups.h"
#include "windows/general/appservices.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSignalSpy>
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

    // A row held by the window, added there or loaded from the list, whose name (the code; an
    // airline's name) is typed over and saved: the question names both, and the change stores the
    // name typed; where a stored code cannot change, Save says so and adds a new row. The flight
    // that names the held code keeps naming it.
    void nameTypedOverTheHeldRow_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("field"); // the objectName of the field typed into
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column"); // the field's column
        QTest::addColumn<QString>("flightColumn");
        QTest::addColumn<bool>("added"); // the row held was added in the window, else loaded
        QTest::addColumn<QString>("held");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QStringList>("after"); // the column's values of held and typed, by rowid
        QTest::addColumn<bool>("holds");        // the window holds the row saved
        // clang-format off
        QTest::newRow("airport code") << "airportWindow" << "airportCodeFld" << "airports" << "airportCode" << "fromCity" << true << "QQA" << "QQB" << "Change the airport code 'QQA' to 'QQB'?" << "Change it" << QStringList{"QQB"} << true;
        QTest::newRow("airport code respelt") << "airportWindow" << "airportCodeFld" << "airports" << "airportCode" << "fromCity" << false << "qqa" << "QQA" << "Change the airport code 'qqa' to 'QQA'?" << "Change it" << QStringList{"QQA"} << true;
        QTest::newRow("airline name") << "airlineWindow" << "airlineNameFld" << "airlines" << "airlineName" << "" << false << "Quick Air" << "Slow Air" << "Change the airline name 'Quick Air' to 'Slow Air'?" << "Change it" << QStringList{"Slow Air"} << false;
        QTest::newRow("airline name, long") << "airlineWindow" << "airlineNameFld" << "airlines" << "airlineName" << "" << false << QString(250, 'A') << QString(250, 'B') << "Change the airline name '" + QString(200, 'A') + "…' to '" + QString(200, 'B') + "…'?" << "Change it" << QStringList{QString(250, 'B')} << false;
        QTest::newRow("aircraft code") << "aircraftWindow" << "iataAircraftCodeFld" << "aircraft" << "iataAircraftCode" << "aircraftCode" << true << "T1X" << "T1Y" << "The aircraft IATA code 'T1X' cannot be changed.\n\nDo you wish to add the aircraft with IATA code\n\n'T1Y' to the database? " << "Add it" << QStringList{"T1X", "T1Y"} << true;
        QTest::newRow("aircraft code loaded") << "aircraftWindow" << "iataAircraftCodeFld" << "aircraft" << "iataAircraftCode" << "aircraftCode" << false << "T1X" << "T1Y" << "The aircraft IATA code 'T1X' cannot be changed.\n\nDo you wish to add the aircraft with IATA code\n\n'T1Y' to the database? " << "Add it" << QStringList{"T1X", "T1Y"} << true;
        QTest::newRow("aircraft code respelt") << "aircraftWindow" << "iataAircraftCodeFld" << "aircraft" << "iataAircraftCode" << "aircraftCode" << false << "ab7" << "AB7" << "Change the aircraft IATA code 'ab7' to 'AB7'?" << "Change it" << QStringList{"AB7"} << true;
        QTest::newRow("class code") << "classesWindow" << "classCodeFld" << "classes" << "class" << "fltClass" << true << "QQ" << "QR" << "The class code 'QQ' cannot be changed.\n\nDo you wish to add class \n\n'QR' to the database? " << "Add it" << QStringList{"QQ", "QR"} << true;
        QTest::newRow("class code of another class") << "classesWindow" << "classCodeFld" << "classes" << "class" << "fltClass" << true << "QQ" << "F" << "The class code 'QQ' cannot be changed.\n\nChange an existing class\n\n'F' - 'Filler' is already in the database. Do you want to change its entry?" << "Change it" << QStringList{"F", "QQ"} << false;
        QTest::newRow("class code respelt") << "classesWindow" << "classCodeFld" << "classes" << "class" << "fltClass" << false << "qq" << "QQ" << "Change the class code 'qq' to 'QQ'?" << "Change it" << QStringList{"QQ"} << true;
        QTest::newRow("category") << "categoryWindow" << "categoryFld" << "categories" << "category" << "fltCategory" << true << "Leisure" << "Holiday" << "The category code 'Leisure' cannot be changed.\n\nDo you wish to add category \n\n'Holiday' to the database? " << "Add it" << QStringList{"Leisure", "Holiday"} << true;
        QTest::newRow("category in other letters") << "categoryWindow" << "categoryFld" << "categories" << "category" << "fltCategory" << false << "leisure" << "Leisure" << "The category code 'leisure' cannot be changed.\n\nDo you wish to add category \n\n'Leisure' to the database? " << "Add it" << QStringList{"leisure", "Leisure"} << true;
        // clang-format on
    }

    void nameTypedOverTheHeldRow()
    {
        QFETCH(QString, window);
        QFETCH(QString, field);
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, flightColumn);
        QFETCH(bool, added);
        QFETCH(QString, held);
        QFETCH(QString, typed);
        QFETCH(QString, question);
        QFETCH(QString, action);
        QFETCH(QStringList, after);
        QFETCH(bool, holds);
        CodeWindow *w = openCodeWindow(window);
        // The other required columns get a value of their own.
        QList<QPair<QString, QString>> texts = {{column, held}};
        for (const CodeColumn &c : w->tableInfo().columns)
            if (c.name != column && (c.required || c.number))
                texts << qMakePair(c.name, QString(c.number ? "1" : "Filler"));
        if (added) {
            add(w, texts);
        } else {
            QStringList names, values;
            for (const auto &[name, text] : texts) {
                names << name;
                values << "'" + text + "'";
            }
            alter(t->databasePath(),
                  {QStringLiteral("insert into %1 (%2) values (%3)").arg(table, names.join(','), values.join(','))});
            w->pushLookup();
            const int listed = int(w->description().fields.indexOf(column));
            int row = -1;
            for (int r = 0; r < w->resultList->listCount() && row < 0; ++r)
                if (w->resultList->cell(r, listed) == held)
                    row = r;
            w->resultList->setListIndex(row);
        }
        QVERIFY(w->hasRecord());
        if (!flightColumn.isEmpty())
            alter(t->databasePath(),
                  {QStringLiteral("insert into flightlog (fltDate,fltAirline,%1) values ('2024-05-01','BA','%2')")
                       .arg(flightColumn, held)});

        auto *edit = w->findChild<QLineEdit *>(field);
        QVERIFY(edit);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, typed);
        QSignalSpy notices(&t->app->changes(), &ChangeNotice::codesReplaced);
        t->prompts->messages.clear();
        t->prompts->answer(action);
        QTest::mouseClick(w->saveButton, Qt::LeftButton);
        QVERIFY(t->prompts->allAnswersUsed());
        QCOMPARE(t->prompts->questions.last().message, question);
        QCOMPARE(t->prompts->questions.last().alternateCaption, action);
        QCOMPARE(t->prompts->messages.filter(QRegularExpression("Error|elsewhere|can be at most")), QStringList());

        const QString values =
            QStringLiteral("select %2 from %1 where %2 in ('%3', '%4') order by rowid").arg(table, column, held, typed);
        QCOMPARE(stored(values), after);
        QVERIFY(!notices.isEmpty());
        // The window holds the row with the name typed, as stored. The airline window empties its
        // editor after each save; a class changed under another code is not held.
        QCOMPARE(w->hasRecord(), holds);
        QCOMPARE(edit->text(), holds || window != "airlineWindow" ? typed : QString());
        if (holds) {
            QCOMPARE(stored(QStringLiteral("select %1 from %2 where rowid = %3").arg(column, table).arg(w->record()->rowid())),
                     QStringList(typed));
            // Held as stored now, the row is found again when the rows are replaced.
            t->app->changes().replaceAll();
            QVERIFY(w->hasRecord());
            QCOMPARE(edit->text(), typed);
        }
        if (!flightColumn.isEmpty())
            QCOMPARE(stored("select " + flightColumn + " from flightlog where fltDate = '2024-05-01'"), QStringList(held));
    }

    // Delete names the held record as stored, whatever was typed over it.
    void deleteNamesTheHeldRecord_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("listed"); // the text of the row's first cell
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("question");
        // clang-format off
        QTest::newRow("airport") << "airportWindow" << "LHR" << "airportCodeFld" << "Are you sure you want to delete airport 'Heathrow' with code 'LHR' from the database? ";
        QTest::newRow("airport name") << "airportWindow" << "LHR" << "airportNameFld" << "Are you sure you want to delete airport 'Heathrow' with code 'LHR' from the database? ";
        QTest::newRow("airline") << "airlineWindow" << "Qantas" << "airlineNameFld" << "Are you sure you want to delete 'Qantas' from the database? ";
        QTest::newRow("aircraft") << "aircraftWindow" << "320" << "iataAircraftCodeFld" << "Are you sure you want to delete the aircraft with IATA code '320' from the database? ";
        // clang-format on
    }

    void deleteNamesTheHeldRecord()
    {
        QFETCH(QString, window);
        QFETCH(QString, listed);
        QFETCH(QString, field);
        QFETCH(QString, question);
        CodeWindow *w = openCodeWindow(window);
        w->resultList->setListIndex(rowOf(w->resultList, listed));
        QVERIFY(w->hasRecord());
        auto *edit = w->findChild<QLineEdit *>(field);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, "ZZZ");
        t->prompts->answer("Cancel");
        QTest::mouseClick(w->deleteButton, Qt::LeftButton);
        QVERIFY(t->prompts->allAnswersUsed());
        QCOMPARE(t->prompts->questions.last().message, question);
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
    // loaded class is not respelt: Save says so, naming both spellings, and writes nothing.
    void classRespellingRefused_data()
    {
        QTest::addColumn<QString>("other");
        QTest::newRow("other letters") << "Zz";
        QTest::newRow("the letters typed") << "ZZ";
    }

    void classRespellingRefused()
    {
        QFETCH(QString, other);
        auto *w = static_cast<classesWindow *>(openCodeWindow("classesWindow"));
        alter(t->databasePath(),
              {"insert into classes values ('zz','Zed','')", "insert into classes values ('" + other + "','Zed too','')"});
        w->pushLookup();
        w->classListbox->setListIndex(rowOf(w->classListbox, "zz"));
        w->classCodeFld->setText("ZZ");
        QTest::mouseClick(w->SaveRec, Qt::LeftButton);
        QCOMPARE(t->prompts->messages, QStringList("The class code 'zz' cannot be changed to 'ZZ': the class code '" + other
                                                   + "' is already in the database. Codes that differ only in case name "
                                                     "the same class."));
        QVERIFY(t->prompts->questions.isEmpty());
        QCOMPARE(stored("select class from classes where class = 'zz' collate nocase order by rowid"),
                 QStringList({"zz", other}));
    }
};

QTEST_MAIN(TestCodeSaves)
#include "tst_codesaves.moc"
