// Each code window's editor against its table's description: a field for every column, look-ups
// and lists of the table's own columns, and a Save that writes what every field holds.

#include "apptest.h"
#include "controls/multilinefield.h"
#include "controls/windowregistry.h"
#include "data/codes/codetables.h"
#include "dbfixtures.h"
#include "fakeprompts.h"
#include "windows/codes/aircraftwindow.h"
#include "windows/codes/airlinewindow.h"
#include "windows/codes/airportwindow.h"
#include "windows/codes/categorywindow.h"
#include "windows/codes/classeswindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <QSet>

class TestCodeWindowColumns : public AppTest
{
    Q_OBJECT

    CodeWindow *open(const QString &name)
    {
        startWithDatabase();
        if (name == "aircraftWindow")
            return WindowRegistry::instance<aircraftWindow>();
        if (name == "classesWindow")
            return WindowRegistry::instance<classesWindow>();
        if (name == "airlineWindow")
            return WindowRegistry::instance<airlineWindow>();
        if (name == "airportWindow")
            return WindowRegistry::instance<airportWindow>();
        return WindowRegistry::instance<categoryWindow>();
    }

    // A value for the column as a user can type it: a number for a number column, else letters in
    // capitals (as codes are stored) up to the column's limit.
    static QString typedValue(const CodeColumn &column)
    {
        if (column.number)
            return QStringLiteral("12.5");
        const QString letters = QStringLiteral("Q") + column.name.toUpper().remove(QLatin1Char('_'));
        return column.maxLength > 0 ? letters.left(column.maxLength) : letters;
    }

    static void setText(QWidget *field, const QString &text)
    {
        if (auto *line = qobject_cast<QLineEdit *>(field))
            line->setText(text);
        else if (auto *box = qobject_cast<MultiLineField *>(field))
            box->setText(text);
    }

private slots:
    void window_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *name : {"airportWindow", "airlineWindow", "aircraftWindow", "classesWindow", "categoryWindow"})
            QTest::newRow(name) << name;
    }

    // Every column of the table has a field of its own, and every column the look-up searches, sorts
    // by, lists or re-sorts by is one of the table's.
    void window()
    {
        QFETCH(QString, window);
        CodeWindow *w = open(window);
        const CodeTableInfo &info = w->tableInfo();
        QSet<QWidget *> fields;
        for (const CodeColumn &column : info.columns) {
            QWidget *field = w->fieldFor(column.name);
            QVERIFY2(field, qPrintable(column.name));
            QVERIFY2(w->isAncestorOf(field), qPrintable(column.name));
            fields << field;
        }
        QCOMPARE(fields.size(), info.columns.size());
        const CodeWindowDescription &d = w->description();
        QStringList named = d.fields + d.headingSortColumns;
        for (const auto &items : {d.lookup.lookupItems, d.lookup.sortItems})
            for (const CodeLookup::Column &item : items)
                named << item.column;
        for (const QString &column : named)
            QVERIFY2(info.column(column), qPrintable(column));
    }

    // Save of a new record writes each field's value into its column, a number column's as a
    // number, and leaves a column that a new record does not take empty.
    void saveWritesEveryField_data() { window_data(); }

    void saveWritesEveryField()
    {
        QFETCH(QString, window);
        CodeWindow *w = open(window);
        const CodeTableInfo &info = w->tableInfo();
        w->addButton->click();
        QStringList expected;
        QStringList selected;
        for (const CodeColumn &column : info.columns) {
            const QString value = column.added ? typedValue(column) : QString();
            setText(w->fieldFor(column.name), value);
            selected << QStringLiteral("ifnull(%1,'<NULL>') || ':' || typeof(%1)").arg(column.name);
            expected << (value.isEmpty() ? QStringLiteral("<NULL>:null")
                                         : value + (column.number ? QStringLiteral(":real") : QStringLiteral(":text")));
        }
        t->prompts->answer(QStringLiteral("Add it"));
        w->saveButton->click();
        QVERIFY(t->prompts->allAnswersUsed());
        QCOMPARE(t->prompts->messages, QStringList());
        const QString codeColumn = info.codeColumn;
        const QStringList stored = committedRows(t->databasePath(), QStringLiteral("select %1 from %2 where %3 = '%4'")
                                                                        .arg(selected.join(QLatin1Char(',')), info.name,
                                                                             codeColumn, typedValue(*info.column(codeColumn))));
        QCOMPARE(stored, QStringList{expected.join(QLatin1Char('|'))});
    }
};

QTEST_MAIN(TestCodeWindowColumns)
#include "tst_codewindowcolumns.moc"
