// Generated sessions in each code window: rows selected, codes and names typed (small and capital
// letters, apostrophes, wildcards, numbers, empty), Add, Save and Delete answered either way. After
// every step what the user sees and what the file holds agree: the list shows the table's rows, a
// record the editor holds is stored, a question answered "Cancel" changed nothing, a Save that went
// through stored what every field shows (codes that cannot change included) and touched no other
// row, no code came to be held by two rows but by a new record the user chose to add, and the
// change notice was heard exactly when the table changed.

#include "apptest.h"
#include "codefixture.h"
#include "controls.h"
#include "controls/listbox.h"
#include "controls/multilinefield.h"
#include "windows/general/appservices.h"

#include <QRandomGenerator>
#include <QTest>

class TestCodeSessions : public FlightWindowTest
{
    Q_OBJECT

    QStringList stored(const QString &sql) { return committedRows(t->databasePath(), sql); }

    static QString fieldText(QWidget *field)
    {
        if (auto *line = qobject_cast<QLineEdit *>(field))
            return line->text();
        return qobject_cast<MultiLineField *>(field)->text();
    }

    // A stored value (as committedRows gives it) is the text of its field: a number column's as
    // the same number, or NULL for an empty field.
    static bool storedAsShown(const QString &value, const QString &text, bool number)
    {
        if (!number || value == text)
            return value == text;
        if (text.isEmpty())
            return value == "<NULL>";
        bool isNumber = false;
        const double typed = text.toDouble(&isNumber);
        return isNumber && value.toDouble() == typed;
    }

    // One step: select a row, type into a field, or press Add, Save or Delete (a question then
    // answered with its action or with "Cancel"). Returns what was done, for the failure message.
    QString step(CodeWindow *w, QRandomGenerator &random, const QStringList &columns, bool yes)
    {
        static const QStringList texts = {"",    "a",    "ab", "AB",       "x'y", "y",  "Y", "C",    "c",
                                          "1.5", "Work", "%",  "Business", "é",   "zz", "_", "ab c", "51.2"};
        switch (random.bounded(6)) {
        case 0: {
            if (w->resultList->listCount() == 0)
                return QStringLiteral("nothing");
            const int row = random.bounded(w->resultList->listCount());
            w->resultList->setListIndex(row);
            return QStringLiteral("select ") + w->resultList->cell(row, 0);
        }
        case 1:
        case 2: {
            // The code column, where one record's code meets another's, half the time.
            const QString column = random.bounded(2) ? w->tableInfo().codeColumn : columns.at(random.bounded(columns.size()));
            QString text = texts.at(random.bounded(texts.size()));
            // Half the time what a listed row shows in that column, as listed or in small letters.
            const int listed = int(w->description().fields.indexOf(column));
            if (listed >= 0 && w->resultList->listCount() > 0 && random.bounded(2)) {
                text = w->resultList->cell(random.bounded(w->resultList->listCount()), listed);
                if (random.bounded(2))
                    text = text.toLower();
            }
            QWidget *field = w->fieldFor(column);
            field->setFocus();
            if (auto *line = qobject_cast<QLineEdit *>(field)) {
                line->selectAll();
                line->insert(text);
            } else {
                qobject_cast<MultiLineField *>(field)->setText(text);
            }
            // Leaving the field runs its own handling (capitals, apostrophes).
            w->lookupValue->setFocus();
            return QStringLiteral("type %1 '%2'").arg(column, text);
        }
        case 3:
            QTest::mouseClick(w->addButton, Qt::LeftButton);
            return QStringLiteral("Add");
        case 4:
            QTest::mouseClick(w->saveButton, Qt::LeftButton);
            return QStringLiteral("Save, ") + (yes ? "yes" : "Cancel");
        default:
            QTest::mouseClick(w->deleteButton, Qt::LeftButton);
            return QStringLiteral("Delete, ") + (yes ? "yes" : "Cancel");
        }
    }

private slots:
    void sessions_data()
    {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("codeColumns"); // the codes held by one row each
        // clang-format off
        QTest::newRow("airports") << "airportWindow" << "airports" << QStringList{"airportCode"};
        QTest::newRow("airlines") << "airlineWindow" << "airlines" << QStringList{"iataCode", "icaoCode"};
        QTest::newRow("aircraft") << "aircraftWindow" << "aircraft" << QStringList{"iataAircraftCode"};
        QTest::newRow("classes") << "classesWindow" << "classes" << QStringList{};
        QTest::newRow("categories") << "categoryWindow" << "categories" << QStringList{};
        // clang-format on
    }

    void sessions()
    {
        QFETCH(QString, window);
        QFETCH(QString, table);
        QFETCH(QStringList, codeColumns);
        for (quint32 seed = 1; seed <= 8; ++seed) {
            openWindow();
            loadCodeFixture(t->databasePath());
            loadTypeFixture(t->databasePath());
            alter(t->databasePath(),
                  {"insert into classes values ('y','Economy small','')", "insert into categories values ('work',NULL)"});
            CodeWindow *w = openCodeWindow(window);
            w->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(w));
            QStringList columns;
            for (const CodeColumn &column : w->tableInfo().columns)
                if (QWidget *field = w->fieldFor(column.name); field && field->isVisible())
                    columns << column.name;
            const QString listed = w->description().lookup.lookupItems.first().column;
            int heard = 0;
            connect(&t->app->changes(), &ChangeNotice::codesReplaced, this, [&heard] { ++heard; });

            QRandomGenerator random(seed);
            QString session;
            for (int i = 0; i < 20; ++i) {
                const QStringList before = stored("select rowid,* from " + table + " order by rowid");
                const QStringList sharedBefore = sharedCodes(t->databasePath(), table, codeColumns);
                const bool heldBefore = w->hasRecord();
                const int heardBefore = heard;
                const qsizetype asked = t->prompts->questions.size();
                const bool yes = random.bounded(2);
                qsizetype answered = asked;
                t->prompts->whileShown = [&](const QString &) {
                    for (; answered < t->prompts->questions.size(); ++answered)
                        t->prompts->answer(yes ? t->prompts->questions.at(answered).alternateCaption : "Cancel");
                };
                const QString done = step(w, random, columns, yes);
                t->prompts->whileShown = nullptr;
                session += QStringLiteral("%1: %2\n").arg(i).arg(done);
                const QString where = QStringLiteral("seed %1\n%2").arg(seed).arg(session);

                const QStringList after = stored("select rowid,* from " + table + " order by rowid");
                const bool changed = after != before;
                QVERIFY2((heard > heardBefore) == changed, qPrintable(where));
                QVERIFY2(yes || !changed, qPrintable(where));
                QVERIFY2(!changed || done.startsWith("Save") || done.startsWith("Delete"), qPrintable(where));
                // A Save that went through: its question was answered with its action, and nothing
                // was shown after it.
                const bool saved = done == "Save, yes" && t->prompts->questions.size() > asked
                                   && t->prompts->shown.last() == t->prompts->questions.last().message;
                // A code comes to be held by two rows only by a record the user chose to add after
                // Add, never by a stored record typed over.
                const bool added = saved && !heldBefore && t->prompts->questions.last().alternateCaption == "Add it";
                for (const QString &code : sharedCodes(t->databasePath(), table, codeColumns))
                    QVERIFY2(added || sharedBefore.contains(code), qPrintable(where + "shared: " + code));

                QStringList keys;
                for (int row = 0; row < w->resultList->listCount(); ++row)
                    keys << QString::number(w->resultList->rowKey(row));
                std::sort(keys.begin(), keys.end(),
                          [](const QString &a, const QString &b) { return a.toLongLong() < b.toLongLong(); });
                QVERIFY2(keys == stored("select rowid from " + table + " where " + listed + " is not null order by rowid"),
                         qPrintable(where));
                if (auto *airports = qobject_cast<airportWindow *>(w))
                    QVERIFY2(airports->recCount->text() == QString::number(keys.size()) + " records found", qPrintable(where));

                if (!w->hasRecord())
                    continue;
                const qint64 rowid = w->record()->rowid();
                const QString row = QStringLiteral(" from %1 where rowid = %2").arg(table).arg(rowid);
                QVERIFY2(stored("select count(*)" + row) == QStringList("1"), qPrintable(where));
                if (!saved)
                    continue;
                // The Save stored the text of every field in the held row...
                for (const CodeColumn &column : w->tableInfo().columns) {
                    if (QWidget *field = w->fieldFor(column.name))
                        QVERIFY2(storedAsShown(stored("select " + column.name + row).value(0), fieldText(field), column.number),
                                 qPrintable(where + column.name));
                }
                // ...and changed no other row, but a class's rows, which share their code.
                if (table == "classes")
                    continue;
                const QString key = QString::number(rowid) + '|';
                for (const auto &[from, to] : {std::pair{before, after}, std::pair{after, before}})
                    for (const QString &line : from)
                        QVERIFY2(line.startsWith(key) || to.contains(line), qPrintable(where + "row " + line));
            }
            t.reset();
        }
    }
};

QTEST_MAIN(TestCodeSessions)
#include "tst_codesessions.moc"
