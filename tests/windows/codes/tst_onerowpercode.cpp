// One row per code in the airport, airline and aircraft windows: a code typed over the held
// record's that another row holds, in any letters, is refused naming both codes, and nothing is
// stored; an empty code, the held record's own code respelt and a code two rows held already are
// no such code. A change of an airline's codes names the old and the new ones in its question.

#include "apptest.h"
#include "codefixture.h"
#include "controls.h"
#include "windows/general/appservices.h"

#include <QLineEdit>
#include <QTest>

// Drives the airport, airline and aircraft code windows through one Save each. init rebuilds the
// database for every data row, adding rows whose codes are stored in small letters and two
// airlines that share one ICAO code. Each row picks a listed record, retypes some fields as a user
// would, then clicks Save. A refusal must leave the table, the held record and the set of codes
// shared by several rows as they were. Otherwise exactly one question must come, and once it is
// answered the typed texts are found in the held row.
class TestOneRowPerCode : public AppTest
{
    Q_OBJECT

    QStringList stored(const QString &sql) { return committedRows(t->databasePath(), sql); }

private slots:
    // Qt Test calls init before each data row, so every row starts from the same fixture and no
    // Save carries over.
    void init()
    {
        startWithDatabase();
        loadCodeFixture(t->databasePath());
        loadTypeFixture(t->databasePath());
        // 'cdg', 'lw' and 'lwa' are stored in small letters to test matching in any case, and both
        // Sky Regional rows hold ICAO 'SKV'.
        alter(t->databasePath(), {"insert into airports values ('FRA','Frankfurt Main','Frankfurt',50.0333,8.5706,1)",
                                  "insert into airports values ('cdg','Charles de Gaulle','Paris',49.0128,2.55,1)",
                                  "insert into airlines values ('Iberia','IB','IBE','075','IBERIA','','','')",
                                  "insert into airlines values ('Lower Air','lw','lwa','','','','','')",
                                  "insert into airlines values ('Sky Regional','RS','SKV','','','','','')",
                                  "insert into airlines values ('Sky Regional Airlines','','SKV','','MAPLE','','','')"});
    }

    // Fields typed over a listed row's ("field=text"), then Save: a refusal, or the question
    // answered "Change it" and the texts stored in the held row.
    void typedOverTheHeldRecord_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("listed"); // the first cell of the row selected
        QTest::addColumn<QStringList>("typed");
        // An empty refusal means no message is expected, and the Save goes on to its question.
        QTest::addColumn<QString>("refusal"); // "": the Save goes on to its question
        QTest::addColumn<QString>("question");
        // clang-format off
        QTest::newRow("airport onto another's") << "airportWindow" << "FRA" << QStringList{"airportCodeFld=LHR"} << "The airport code 'FRA' cannot be changed to 'LHR': the airport code 'LHR' is already in the database." << "";
        // 'lhr' typed is named as 'LHR' in the refusal, so the code is compared and shown in
        // capitals.
        QTest::newRow("airport in small letters") << "airportWindow" << "FRA" << QStringList{"airportCodeFld=lhr"} << "The airport code 'FRA' cannot be changed to 'LHR': the airport code 'LHR' is already in the database." << "";
        // The stored row is named as it is spelt in the table ('cdg'), while the typed code is
        // shown in capitals.
        QTest::newRow("airport stored in small letters") << "airportWindow" << "FRA" << QStringList{"airportCodeFld=CDG"} << "The airport code 'FRA' cannot be changed to 'CDG': the airport code 'cdg' is already in the database." << "";
        QTest::newRow("airline IATA onto another's") << "airlineWindow" << "Iberia" << QStringList{"iataCodeFld=BA"} << "The IATA code 'IB' cannot be changed to 'BA': the IATA code 'BA' is already in the database." << "";
        QTest::newRow("airline IATA stored in small letters") << "airlineWindow" << "Iberia" << QStringList{"iataCodeFld=LW"} << "The IATA code 'IB' cannot be changed to 'LW': the IATA code 'lw' is already in the database." << "";
        QTest::newRow("airline ICAO onto another's") << "airlineWindow" << "Iberia" << QStringList{"airlineNameFld=Iberia Express", "icaoCodeFld=BAW"} << "The ICAO code 'IBE' cannot be changed to 'BAW': the ICAO code 'BAW' is already in the database." << "";
        // Pan Am's IATA code is empty, so the refusal says "cannot be set to" and names no old
        // code.
        QTest::newRow("airline without IATA code given another's") << "airlineWindow" << "Pan Am" << QStringList{"iataCodeFld=QF"} << "The IATA code cannot be set to 'QF': the IATA code 'QF' is already in the database." << "";
        QTest::newRow("aircraft onto another's") << "aircraftWindow" << "320" << QStringList{"iataAircraftCodeFld=77W"} << "The aircraft IATA code '320' cannot be changed to '77W': the aircraft IATA code '77W' is already in the database." << "";
        QTest::newRow("airport to a free code") << "airportWindow" << "FRA" << QStringList{"airportCodeFld=FRB"} << "" << "Change the airport code 'FRA' to 'FRB'?";
        QTest::newRow("airport respelt") << "airportWindow" << "cdg" << QStringList{"airportCodeFld=CDG"} << "" << "Change the airport code 'cdg' to 'CDG'?";
        QTest::newRow("airline IATA to a free code") << "airlineWindow" << "Iberia" << QStringList{"iataCodeFld=XY"} << "" << "Change the IATA code of 'Iberia' from 'IB' to 'XY'?";
        QTest::newRow("airline both codes") << "airlineWindow" << "Iberia" << QStringList{"iataCodeFld=XY", "icaoCodeFld=XYZ"} << "" << "Change the IATA code of 'Iberia' from 'IB' to 'XY' and the ICAO code from 'IBE' to 'XYZ'?";
        QTest::newRow("airline name and code") << "airlineWindow" << "Iberia" << QStringList{"airlineNameFld=Iberia Express", "iataCodeFld=XY"} << "" << "Change the airline name 'Iberia' to 'Iberia Express' and the IATA code from 'IB' to 'XY'?";
        QTest::newRow("airline code emptied") << "airlineWindow" << "Iberia" << QStringList{"iataCodeFld="} << "" << "Change the IATA code of 'Iberia' from 'IB' to none?";
        QTest::newRow("airline code given") << "airlineWindow" << "Pan Am" << QStringList{"iataCodeFld=PN"} << "" << "Change the IATA code of 'Pan Am' from none to 'PN'?";
        QTest::newRow("airline codes respelt") << "airlineWindow" << "Lower Air" << QStringList{"iataCodeFld=LW", "icaoCodeFld=LWA"} << "" << "Change the IATA code of 'Lower Air' from 'lw' to 'LW' and the ICAO code from 'lwa' to 'LWA'?";
        // Changing another field of a row whose IATA code is empty brings no refusal, only the
        // plain question about changing the entry.
        QTest::newRow("airline without IATA code beside another") << "airlineWindow" << "Pan Am" << QStringList{"callSignFld=CLIPPER TOO"} << "" << "Change an existing airline\n\n'Pan Am' is already in the database. Do you want to change its entry?";
        // 'SKV' is held by two rows before the test, so a Save of that record must not be refused
        // over it.
        QTest::newRow("airline of an ICAO code two rows hold") << "airlineWindow" << "Sky Regional Airlines" << QStringList{"callSignFld=MAPLE LEAF"} << "" << "Change an existing airline\n\n'Sky Regional Airlines' is already in the database. Do you want to change its entry?";
        // The aircraft window offers to add a new aircraft rather than change the code; the
        // question's "add" picks the answer below.
        QTest::newRow("aircraft to a free code") << "aircraftWindow" << "320" << QStringList{"iataAircraftCodeFld=321"} << "" << "The aircraft IATA code '320' cannot be changed.\n\nDo you wish to add the aircraft with IATA code\n\n'321' to the database? ";
        // clang-format on
    }

    void typedOverTheHeldRecord()
    {
        QFETCH(QString, window);
        QFETCH(QString, listed);
        QFETCH(QStringList, typed);
        QFETCH(QString, refusal);
        QFETCH(QString, question);
        CodeWindow *w = openCodeWindow(window);
        const QString table = w->tableInfo().name;
        // Airlines are checked on both their IATA and ICAO codes, other tables on their one code
        // column.
        const QStringList codes =
            table == "airlines" ? QStringList{"iataCode", "icaoCode"} : QStringList{w->tableInfo().codeColumn};
        const QString all = "select rowid,* from " + table + " order by rowid";
        const QStringList before = stored(all);
        // Snapshot of the codes several rows share; it must read the same after the Save, so no
        // Save may add a duplicate.
        const QStringList shared = sharedCodes(t->databasePath(), table, codes);
        w->resultList->setListIndex(rowOf(w->resultList, listed));
        QVERIFY(w->hasRecord());
        // Kept to check that a refusal keeps the same record and to read the held row's columns
        // after a change.
        const qint64 rowid = w->record()->rowid();

        for (const QString &entry : typed) {
            const QString name = entry.section('=', 0, 0);
            auto *field = w->findChild<QLineEdit *>(name);
            QVERIFY2(field, qPrintable(name));
            // Select all and Delete, then keystrokes, so the field changes as a user's typing
            // would; text after '=' may be empty, which leaves the field blank.
            field->setFocus();
            field->selectAll();
            QTest::keyClick(field, Qt::Key_Delete);
            QTest::keyClicks(field, entry.section('=', 1));
        }
        if (refusal.isEmpty())
            t->prompts->answer(question.contains("add") ? "Add it" : "Change it");
        QTest::mouseClick(w->saveButton, Qt::LeftButton);
        QVERIFY(t->prompts->allAnswersUsed());
        QCOMPARE(sharedCodes(t->databasePath(), table, codes), shared);
        if (!refusal.isEmpty()) {
            // The refusal is the only message and comes word for word; no question may follow.
            QCOMPARE(t->prompts->messages, QStringList(refusal));
            QVERIFY(t->prompts->questions.isEmpty());
            QCOMPARE(stored(all), before);
            // The editor keeps the held record and what was typed, to be mended.
            QVERIFY(w->hasRecord());
            QCOMPARE(w->record()->rowid(), rowid);
            return;
        }
        QCOMPARE(t->prompts->messages, QStringList());
        // Exactly one question, matched word for word, including its line breaks.
        QCOMPARE(t->prompts->questions.size(), 1);
        QCOMPARE(t->prompts->questions.first().message, question);
        // An add question keeps the held row out of the column checks below.
        if (question.contains("add"))
            return;
        // The held row stores each text typed, in its column (the field's name less "Fld").
        for (const QString &entry : typed) {
            const QString name = entry.section('=', 0, 0);
            // The column is the field name with its last three letters, "Fld", removed:
            // iataCodeFld reads column iataCode, which must hold the typed text, e.g. 'LW'.
            QCOMPARE(stored(QStringLiteral("select %1 from %2 where rowid = %3").arg(name.chopped(3), table).arg(rowid)),
                     QStringList(entry.section('=', 1)));
        }
    }
};

QTEST_MAIN(TestOneRowPerCode)
#include "tst_onerowpercode.moc"
