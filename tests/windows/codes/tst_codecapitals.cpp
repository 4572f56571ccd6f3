// Code fields put what is typed in capitals, as codes are stored, without ever making a code longer
// than its field takes: every letter whose capital is longer than itself ("ß" gives "SS"), typed to
// the limit into each code field that goes into capitals, is stored within the limit.

#include "apptest.h"
#include "codefixture.h"
#include "controls/multilinefield.h"
#include "controls/windowregistry.h"
#include "data/common/codecase.h"
#include "dbfixtures.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class TestCodeCapitals : public AppTest
{
    Q_OBJECT

    // Every character whose QString::toUpper is longer than itself, found by scanning the code points.
    static QStringList lengthening()
    {
        QStringList letters;
        for (char32_t c = 0; c <= 0x10FFFF; ++c) {
            if (c >= 0xD800 && c <= 0xDFFF)
                continue;
            const QString letter = QString::fromUcs4(&c, 1);
            if (letter.toUpper().size() > letter.size())
                letters << letter;
        }
        return letters;
    }

    // The table's backup and reload.
    static std::pair<void (Vexa::*)(), void (Vexa::*)()> backupOf(const QString &table)
    {
        if (table == "airports")
            return {&Vexa::backupAirports, &Vexa::loadAirports};
        if (table == "airlines")
            return {&Vexa::backupAirlines, &Vexa::loadAirlines};
        if (table == "aircraft")
            return {&Vexa::backupAircraft, &Vexa::loadAircraft};
        return {&Vexa::backupClasses, &Vexa::loadClasses};
    }

    // Types the text as keys: one key event for each character (a surrogate pair is one).
    static void type(QWidget *field, const QString &text)
    {
        for (const uint c : text.toUcs4())
            QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown,
                                QString::fromUcs4(reinterpret_cast<const char32_t *>(&c), 1), Qt::NoModifier);
    }

    // The field loses the focus to another field of the window, as by Tab.
    static void leave(QWidget *field)
    {
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }

private slots:
    // A window, its table, its code fields that go into capitals ("field:column:limit") and the
    // other fields that Save needs ("field=text").
    void codesStayWithinTheirLimits_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("codes");
        QTest::addColumn<QStringList>("others");
        // clang-format off
        QTest::newRow("airports") << "airportWindow" << "airports"
                                  << QStringList{"airportCodeFld:airportCode:3"}
                                  << QStringList{"airportNameFld=Field", "cityNameFld=Town", "latitudeFld=1", "longitudeFld=2"};
        QTest::newRow("airlines") << "airlineWindow" << "airlines"
                                  << QStringList{"iataCodeFld:iataCode:2", "icaoCodeFld:icaoCode:3", "boeingCodeFld:boeingCode:2",
                                                 "formerIataCodeFld:formerIataCode:2"}
                                  << QStringList{"airlineNameFld=Air"};
        QTest::newRow("aircraft") << "aircraftWindow" << "aircraft"
                                  << QStringList{"iataAircraftCodeFld:iataAircraftCode:3", "icaoAircraftCodeFld:icaoAircraftCode:4"}
                                  << QStringList{"aircraftTypeFld=Plane"};
        QTest::newRow("classes") << "classesWindow" << "classes"
                                 << QStringList{"classCodeFld:class:2"}
                                 << QStringList{"classNameFld=Class"};
        // clang-format on
    }

    void codesStayWithinTheirLimits()
    {
        QFETCH(QString, window);
        QFETCH(QString, table);
        QFETCH(QStringList, codes);
        QFETCH(QStringList, others);
        startWithDatabase();
        CodeWindow *w = openCodeWindow(window);
        const QStringList letters = lengthening();
        QVERIFY(letters.contains("ß"));
        for (const QString &letter : letters) {
            w->addButton->click();
            for (const QString &other : others) {
                QWidget *field = w->findChild<QWidget *>(other.section('=', 0, 0));
                if (auto *line = qobject_cast<QLineEdit *>(field))
                    line->setText(other.section('=', 1));
                else
                    qobject_cast<MultiLineField *>(field)->setText(other.section('=', 1));
            }
            QStringList typed;
            QStringList columns;
            for (const QString &code : codes) {
                auto *field = w->findChild<QLineEdit *>(code.section(':', 0, 0));
                const int limit = code.section(':', 2).toInt();
                type(field, letter.repeated(limit + 1));
                QVERIFY(field->text().size() <= limit);
                typed << field->text();
                columns << code.section(':', 1, 1);
                leave(field);
            }
            // Two letters can share a capital ("ᾀ" and "ᾈ"): the code is new each time, so that
            // Save adds it.
            QVERIFY(t->db().execute("delete from " + table + " where " + columns[0] + " = ?", {CodeCase::capitals(typed[0])})
                    && t->db().commit());
            t->prompts->answer("Add it");
            w->saveButton->click();
            QVERIFY(t->prompts->allAnswersUsed());

            // Stored as typed, each letter in capitals, no longer than typed.
            auto rs = t->db().select("select " + columns.join(',') + " from " + table + " order by rowid desc limit 1");
            QVERIFY(rs && !rs->eof());
            for (int i = 0; i < columns.size(); ++i) {
                const QString stored = rs->idxField(i + 1).stringValue();
                const QString what =
                    QString("U+%1 in %2: %3").arg(letter.toUcs4().first(), 4, 16, QChar('0')).arg(columns[i], stored);
                QVERIFY2(stored.size() == typed[i].size(), qPrintable(what));
                QVERIFY2(stored.compare(typed[i], Qt::CaseInsensitive) == 0, qPrintable(what));
            }
        }

        // The table's backup reloads to the same rows.
        QStringList before = rows(t->db(), "select * from " + table);
        const QString path = t->path("backup.txt");
        t->prompts->clear();
        t->prompts->chooseFile(path);
        (t->app.get()->*backupOf(table).first)();
        t->prompts->answer("Yes");
        t->prompts->chooseFile(path);
        (t->app.get()->*backupOf(table).second)();
        QVERIFY(t->prompts->allAnswersUsed());
        QVERIFY2(t->prompts->messages.last().endsWith("Table load complete."), qPrintable(t->prompts->messages.join('\n')));
        QStringList after = rows(t->db(), "select * from " + table);
        before.sort();
        after.sort();
        QCOMPARE(after, before);
    }

    // Putting a code in capitals is one edit that Undo takes back.
    void capitalsCanBeUndone()
    {
        startWithDatabase();
        auto *w = WindowRegistry::instance<airportWindow>();
        w->addRec->click();
        type(w->airportCodeFld, "lhß");
        leave(w->airportCodeFld);
        QCOMPARE(w->airportCodeFld->text(), QString("LHß"));
        w->airportCodeFld->undo();
        QCOMPARE(w->airportCodeFld->text(), QString("lhß"));
    }
};

QTEST_MAIN(TestCodeCapitals)
#include "tst_codecapitals.moc"
