// The date entry fields' conversion of a typed date.

#include "windows/general/datefield.h"

#include "base/dateforms.h"
#include "testapp.h"

#include <QLineEdit>
#include <QLocale>
#include <QTest>

class TstDateField : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // A date field reads two-digit years against today on the application's clock.
    void dateFieldTakesTodayFromTheClock()
    {
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        TestApp t;
        QLineEdit field;
        t.clock->current = QDateTime(QDate(2026, 12, 31), QTime(12, 0));
        field.setText(QStringLiteral("3/4/41"));
        QVERIFY(DateField::convert(&field, DateForms::sqlDate));
        QCOMPARE(field.text(), QStringLiteral("2041-03-04"));
        t.clock->current = QDateTime(QDate(2025, 1, 1), QTime(12, 0));
        field.setText(QStringLiteral("3/4/41"));
        QVERIFY(DateField::convert(&field, DateForms::sqlDate));
        QCOMPARE(field.text(), QStringLiteral("1941-03-04"));
    }
};

QTEST_MAIN(TstDateField)
#include "tst_datefield.moc"
