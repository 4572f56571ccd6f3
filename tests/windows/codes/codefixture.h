#pragma once

#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "dbfixtures.h"
#include "windows/codes/aircraftwindow.h"
#include "windows/codes/airlinewindow.h"
#include "windows/codes/airportwindow.h"
#include "windows/codes/categorywindow.h"
#include "windows/codes/classeswindow.h"
#include "windows/codes/codewindow.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>
#include <QStringList>
#include <QTest>

// Small code tables for the code windows' tests, written into a test database.
inline void loadCodeFixture(const QString &databasePath)
{
    alter(databasePath,
          {
              QStringLiteral("delete from airports"),
              QStringLiteral("delete from airlines"),
              QStringLiteral("insert into airports values ('LHR','Heathrow','London',51.4775,-0.461389,0)"),
              QStringLiteral("insert into airports values ('LGW','Gatwick','London',51.148056,-0.190278,0)"),
              QStringLiteral("insert into airports values ('ORD','O''Hare International','Chicago',41.9786,-87.9048,-6)"),
              QStringLiteral("insert into airports values ('SYD','Kingsford Smith','Sydney',-33.946111,151.177222,10)"),
              QStringLiteral("insert into airports values ('JFK','John F Kennedy','New York',40.639751,-73.778925,-5)"),
              QStringLiteral("insert into airports values ('XYZ','Field 100% Grass','Nowhere',NULL,NULL,NULL)"),
              QStringLiteral("insert into airlines values ('British Airways','BA','BAW','125','SPEEDBIRD','','','')"),
              QStringLiteral("insert into airlines values ('Qantas','QF','QFA','081','QANTAS','','','Flying kangaroo')"),
              QStringLiteral("insert into airlines values ('Aer Lingus','EI','EIN','053','SHAMROCK','','','')"),
              QStringLiteral("insert into airlines values ('O''Connor Air','OC','OCA','','O''CONNOR','','','')"),
              QStringLiteral("insert into airlines values ('Pan Am','','PAA','026','CLIPPER','PA','PA','100% gone')"),
          });
}

// The codes that two or more rows of the table hold in each of the columns, empty codes aside, as
// "<column> <CODE>".
inline QStringList sharedCodes(const QString &databasePath, const QString &table, const QStringList &columns)
{
    QStringList shared;
    for (const QString &column : columns)
        shared << committedRows(databasePath, QStringLiteral("select '%1 ' || upper(%1) from %2 where %1 <> '' "
                                                             "group by upper(%1) having count(*) > 1")
                                                  .arg(column, table));
    return shared;
}

// A table of controls: name, rectangle, caption and help tag.
inline void formColumns()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("tag");
}

inline void formRow(const char *name, const QRect &rect, const char *caption, const char *tag)
{
    // clang-format off
    QTest::newRow(name) << QString::fromLatin1(name) << rect << QString::fromUtf8(caption) << QString::fromUtf8(tag);
    // clang-format on
}

// A table of look-ups: the popups' texts, the value, and the codes found (first column).
inline void lookupColumns()
{
    QTest::addColumn<QString>("item");
    QTest::addColumn<QString>("condition");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("found");
}

// The window's control with that objectName stands at its rectangle with its caption (a button's,
// a label's, a popup's chosen row or a field's text) and its help tag.
inline void checkControl(QWidget *window, const QString &name, const QRect &rect, const QString &caption, const QString &tag)
{
    auto *control = window->findChild<QWidget *>(name);
    QVERIFY2(control, qPrintable(name));
    QCOMPARE(control->geometry(), rect);
    QCOMPARE(control->toolTip(), tag);
    QString text;
    if (auto *button = qobject_cast<QPushButton *>(control))
        text = button->text();
    else if (auto *label = qobject_cast<QLabel *>(control))
        text = label->text();
    else if (auto *combo = qobject_cast<QComboBox *>(control))
        text = combo->currentText();
    else if (auto *field = qobject_cast<QLineEdit *>(control))
        text = field->text();
    QCOMPARE(text, caption);
}

// Aircraft types, classes (the code C stored twice) and a category used by flights.
inline void loadTypeFixture(const QString &databasePath)
{
    alter(databasePath, {
                            QStringLiteral("delete from aircraft"),
                            QStringLiteral("delete from classes"),
                            QStringLiteral("insert into aircraft values ('77W','B77W','Boeing 777-300ER','')"),
                            QStringLiteral("insert into aircraft values ('320','A320','Airbus A320','Short haul')"),
                            QStringLiteral("insert into aircraft values ('DH8','DH8D','De Havilland''s Dash 8',NULL)"),
                            QStringLiteral("insert into aircraft values ('XXX','XLONG','Test_type 100%','')"),
                            QStringLiteral("insert into classes values ('F','First','')"),
                            QStringLiteral("insert into classes values ('Y','Economy','Back of the plane')"),
                            QStringLiteral("insert into classes values ('C','Business','Old')"),
                            QStringLiteral("insert into classes values ('C','Club','Duplicate')"),
                            QStringLiteral("insert into classes values ('Q','Tom''s fare','50% off')"),
                            QStringLiteral("delete from categories"),
                            QStringLiteral("insert into categories values ('Business','Business')"),
                            QStringLiteral("insert into categories values ('Personal','Personal')"),
                            QStringLiteral("insert into categories values ('Tom''s','Tom''s trips')"),
                            QStringLiteral("insert into flightlog (fltDate,fltAirline,fromCity,toCity,fltCategory,fltClass) "
                                           "values ('2024-01-01','BA','LHR','JFK','Business','C')"),
                            QStringLiteral("insert into flightlog (fltDate,fltAirline,fromCity,toCity,fltCategory,fltClass) "
                                           "values ('2024-02-01','BA','JFK','LHR','Tom''s','Y')"),
                        });
}

// The first row of the list whose first cell is text, or -1.
inline int rowOf(const ListBox *list, const QString &text)
{
    for (int row = 0; row < list->listCount(); ++row)
        if (list->cell(row, 0) == text)
            return row;
    return -1;
}

// Checks the current row of a form table (formColumns) on the window.
inline void checkFormRow(QWidget *window)
{
    QFETCH(QString, name);
    QFETCH(QRect, rect);
    QFETCH(QString, caption);
    QFETCH(QString, tag);
    checkControl(window, name, rect, caption, tag);
}

// Runs the current row of a look-up table (lookupColumns) as the user does, with the Lookup
// button, and checks the codes listed, that no row is selected and the value's text selected.
inline void checkLookupRow(CodeWindow *window)
{
    QFETCH(QString, item);
    QFETCH(QString, condition);
    QFETCH(QString, value);
    QFETCH(QStringList, found);
    window->lookupItem->setCurrentText(item);
    window->lookupCondition->setCurrentText(condition);
    window->lookupValue->setText(value);
    QTest::mouseClick(window->lookupButton, Qt::LeftButton);
    QStringList codes;
    for (int row = 0; row < window->resultList->listCount(); ++row)
        codes << window->resultList->cell(row, 0);
    QCOMPARE(codes, found);
    QCOMPARE(window->resultList->listIndex(), -1);
    QCOMPARE(window->lookupValue->selectedText(), window->description().focusAfterLookup ? value : QString());
}

// The code window with that objectName, opened and listing its rows as the user finds it (the
// airport window lists them as it becomes active).
inline CodeWindow *openCodeWindow(const QString &name)
{
    if (name == QLatin1String("airportWindow")) {
        auto *w = WindowRegistry::instance<airportWindow>();
        w->activated();
        return w;
    }
    if (name == QLatin1String("airlineWindow"))
        return WindowRegistry::instance<airlineWindow>();
    if (name == QLatin1String("aircraftWindow"))
        return WindowRegistry::instance<aircraftWindow>();
    if (name == QLatin1String("classesWindow"))
        return WindowRegistry::instance<classesWindow>();
    return WindowRegistry::instance<categoryWindow>();
}
