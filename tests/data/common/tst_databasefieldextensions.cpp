/*
 * Data-driven tests of timeQuote, which turns time text into an SQL literal, and of timeValue and
 * timeFormatted, which give a DatabaseField's backup form and its shown form.
 */
#include "data/common/databasefieldextensions.h"

#include <QTest>

using namespace databaseFieldExtensions;

class TstDatabaseFieldExtensions : public QObject
{
    Q_OBJECT

private slots:
    void timeQuoteGivesSqlValue_data()
    {
        QTest::addColumn<QString>("time");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("time") << "14:05:00" << "'14:05:00'";
        // Empty text and "null" in any letter case all give the bare keyword NULL, never a quoted
        // string.
        QTest::newRow("empty") << "" << "NULL";
        QTest::newRow("null lower case") << "null" << "NULL";
        QTest::newRow("Null mixed case") << "Null" << "NULL";
        QTest::newRow("NULL") << "NULL" << "NULL";
        QTest::newRow("not checked as a time") << "soon" << "'soon'";
        // A single quote inside the text is doubled, as SQL escapes it: 9'05 becomes '9''05'.
        QTest::newRow("quote doubled") << "9'05" << "'9''05'";
        // clang-format on
    }
    void timeQuoteGivesSqlValue()
    {
        QFETCH(QString, time);
        QTEST(timeQuote(time), "expected");
    }

    void fieldForms_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("backup");
        QTest::addColumn<QString>("shown");
        // clang-format off
        QTest::newRow("SQL time") << QVariant(QStringLiteral("14:05:00")) << "14:05:00" << "14:05";
        // An invalid QVariant backs up as the word NULL but is shown empty, while an empty string
        // backs up as empty text.
        QTest::newRow("NULL, or no field") << QVariant() << "NULL" << "";
        QTest::newRow("short text kept whole") << QVariant(QStringLiteral("9:05")) << "9:05" << "9:05";
        QTest::newRow("empty text is not NULL") << QVariant(QStringLiteral("")) << "" << "";
        // clang-format on
    }
    void fieldForms()
    {
        QFETCH(QVariant, value);
        const DatabaseField field(value);
        QTEST(timeValue(field), "backup");
        QTEST(timeFormatted(field), "shown");
    }
};

QTEST_MAIN(TstDatabaseFieldExtensions)
#include "tst_databasefieldextensions.moc"
