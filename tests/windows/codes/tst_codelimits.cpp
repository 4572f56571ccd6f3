// The typing limits of the code windows' fields are their columns' limits: a stored value longer
// than the limit loads whole and lends its length to the record shown, and whatever empties the
// editor holds the field to its column's limit again. Save never stores a new value longer than
// its column allows.

#include "apptest.h"
#include "codefixture.h"
#include "controls/multilinefield.h"
#include "data/codes/codetables.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// The code window that keeps each table.
QString windowOf(CodeTable table)
{
    switch (table) {
    case CodeTable::Airports:
        return QStringLiteral("airportWindow");
    case CodeTable::Airlines:
        return QStringLiteral("airlineWindow");
    case CodeTable::Aircraft:
        return QStringLiteral("aircraftWindow");
    case CodeTable::Classes:
        return QStringLiteral("classesWindow");
    case CodeTable::Categories:
        break;
    }
    return QStringLiteral("categoryWindow");
}

// A value of that length, all capitals, unlike any fixture's code.
QString valueOf(int length)
{
    return QStringLiteral("KWXZVKWXZVKWXZVKWXZVKWXZVKWXZV").left(length);
}

void setText(QWidget *field, const QString &text)
{
    if (auto *line = qobject_cast<QLineEdit *>(field))
        line->setText(text);
    else if (auto *box = qobject_cast<QPlainTextEdit *>(field))
        box->setPlainText(text);
}

} // namespace

class TestCodeLimits : public AppTest
{
    Q_OBJECT

    CodeWindow *w = nullptr;

    QStringList stored(const QString &sql) { return committedRows(t->databasePath(), sql); }

    // A row of the table whose column holds text of that length, every other column a value that
    // fits; its rowid.
    qint64 insertRow(const CodeTableInfo &info, const QString &column, int length)
    {
        QStringList values;
        for (const CodeColumn &c : info.columns) {
            if (c.name == column)
                values << "'" + valueOf(length) + "'";
            else if (c.number)
                values << "1";
            else if (c.maxLength > 0)
                values << "'Q'";
            else
                values << "'Limit test'";
        }
        alter(t->databasePath(),
              {QStringLiteral("insert into %1 (%2) values (%3)").arg(info.name, info.recordColumns.join(','), values.join(','))});
        return stored("select max(rowid) from " + info.name).value(0).toLongLong();
    }

    // Selects the listed row with that rowid, as a click does.
    void selectRow(qint64 rowid)
    {
        w->pushLookup();
        for (int row = 0; row < w->resultList->listCount(); ++row)
            if (w->resultList->rowKey(row) == rowid)
                w->resultList->setListIndex(row);
    }

    // Types far past any limit into the field, key by key.
    static QString typeInto(QLineEdit *field)
    {
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, QStringLiteral("wxyzvwxyzvwxyzvwxyzvwxyzvw"));
        return field->text();
    }

private slots:
    void init() { startWithDatabase(); }

    // Every limited field of every code window (from the tables' description): a stored value two
    // characters longer than the limit loads whole and can be typed over to its length; after Add,
    // Delete, or the record going away elsewhere, typing stops at the column's limit, and after
    // Add, Save stores what was typed within it.
    void limitReturnsToTheColumn_data()
    {
        QTest::addColumn<CodeTable>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("emptying");
        for (CodeTable table : codeTables())
            for (const CodeColumn &c : codeTableInfo(table).columns)
                if (c.maxLength > 0)
                    for (const char *emptying : {"Add", "Delete", "gone elsewhere"})
                        QTest::addRow("%s %s, %s", qPrintable(codeTableInfo(table).name), qPrintable(c.name), emptying)
                            << table << c.name << QString::fromLatin1(emptying);
    }

    void limitReturnsToTheColumn()
    {
        QFETCH(CodeTable, table);
        QFETCH(QString, column);
        QFETCH(QString, emptying);
        const CodeTableInfo &info = codeTableInfo(table);
        const int limit = info.column(column)->maxLength;
        const qint64 rowid = insertRow(info, column, limit + 2);
        w = openCodeWindow(windowOf(table));
        auto *field = qobject_cast<QLineEdit *>(w->fieldFor(column));
        QVERIFY(field);

        selectRow(rowid);
        QCOMPARE(field->text(), valueOf(limit + 2));
        QCOMPARE(typeInto(field).size(), limit + 2);
        setText(field, valueOf(limit + 2));

        if (emptying == "Add") {
            QTest::mouseClick(w->addButton, Qt::LeftButton);
        } else if (emptying == "Delete") {
            t->prompts->answer("Delete it");
            QTest::mouseClick(w->deleteButton, Qt::LeftButton);
            QVERIFY(stored(QStringLiteral("select rowid from %1 where rowid = %2").arg(info.name).arg(rowid)).isEmpty());
        } else {
            alter(t->databasePath(), {QStringLiteral("delete from %1 where rowid = %2").arg(info.name).arg(rowid)});
            t->app->changes().replaceCodes(table);
        }
        QVERIFY(field->text().isEmpty());
        const QString typed = typeInto(field);
        QCOMPARE(typed.size(), limit);
        if (emptying != "Add")
            return;

        // Every other required column gets a value of its own; Save adds the row as typed.
        for (const CodeColumn &c : info.columns)
            if (c.required && c.name != column)
                setText(w->fieldFor(c.name), c.maxLength > 0 ? QStringLiteral("J") : QStringLiteral("Typed row"));
        t->prompts->answer("Add it");
        QTest::mouseClick(w->saveButton, Qt::LeftButton);
        QVERIFY(t->prompts->allAnswersUsed());
        const QString saved = stored(QStringLiteral("select %1 from %2 where rowid = (select max(rowid) from %2)")
                                         .arg(info.column(column)->name, info.name))
                                  .value(0);
        QCOMPARE(saved.size(), limit);
        QCOMPARE(saved.compare(typed, Qt::CaseInsensitive), 0);
    }

    // A record typed over and then removed elsewhere leaves its long code in the editor as a new
    // record: Save refuses it, naming the field, and stores nothing; shortened, it is added.
    void longNewCodeRefused()
    {
        const CodeTableInfo &info = codeTableInfo(CodeTable::Airports);
        const qint64 rowid = insertRow(info, "airportCode", 5);
        w = openCodeWindow("airportWindow");
        auto *a = static_cast<airportWindow *>(w);
        selectRow(rowid);
        a->cityNameFld->setText("Typed city");
        alter(t->databasePath(), {QStringLiteral("delete from airports where rowid = %1").arg(rowid)});
        t->app->changes().replaceCodes(CodeTable::Airports);
        QCOMPARE(t->prompts->messages.size(), 1);
        QCOMPARE(a->airportCodeFld->text(), valueOf(5));

        QTest::mouseClick(a->saveRec, Qt::LeftButton);
        QCOMPARE(t->prompts->messages.last(), QString("Airport Code can be at most 3 characters long."));
        QVERIFY(t->prompts->questions.isEmpty());
        QCOMPARE(a->focusWidget(), a->airportCodeFld);
        QVERIFY(stored("select airportCode from airports where cityName = 'Typed city'").isEmpty());

        // The over-long code can be shortened, not lengthened.
        a->airportCodeFld->setCursorPosition(5);
        QTest::keyClick(a->airportCodeFld, Qt::Key_Backspace);
        QTest::keyClicks(a->airportCodeFld, "Q");
        QCOMPARE(a->airportCodeFld->text(), valueOf(4));
        QTest::keyClick(a->airportCodeFld, Qt::Key_Backspace);
        t->prompts->answer("Add it");
        QTest::mouseClick(a->saveRec, Qt::LeftButton);
        QCOMPARE(stored("select airportCode from airports where cityName = 'Typed city'"), QStringList(valueOf(3)));
    }
};

QTEST_MAIN(TestCodeLimits)
#include "tst_codelimits.moc"
