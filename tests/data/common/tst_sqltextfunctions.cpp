/*
 * Tests reQuote and multiQuote. reQuote doubles each ASCII single quote and leaves typographic
 * quotes alone. multiQuote turns a comma-separated list into a list of single-quoted SQL literals.
 */
#include "data/common/sqltextfunctions.h"

#include <QTest>

using namespace SQLTextFunctions;

class TstSqlTextFunctions : public QObject
{
    Q_OBJECT

private slots:
    void reQuoteDoublesQuotes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("one quote") << "O'Hare" << "O''Hare";
        QTest::newRow("two quotes") << "''" << "''''";
        QTest::newRow("empty") << "" << "";
        QTest::newRow("no quote") << "Heathrow" << "Heathrow";
        QTest::newRow("typographic quote untouched") << "O\u2019Hare" << "O\u2019Hare";
        // clang-format on
    }
    void reQuoteDoublesQuotes()
    {
        QFETCH(QString, text);
        QTEST(reQuote(text), "expected");
    }

    void multiQuote_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("expected");
        // clang-format off
        QTest::newRow("blanks around commas") << "AA, UA,DL" << "'AA','UA','DL'";
        QTest::newRow("one code") << "LHR" << "'LHR'";
        QTest::newRow("empty") << "" << "''";
        QTest::newRow("trailing comma") << "JFK," << "'JFK',''";
        QTest::newRow("doubled comma") << "JFK,,LHR" << "'JFK','','LHR'";
        QTest::newRow("blank inside a code") << "New York , Boston" << "'NewYork','Boston'";
        QTest::newRow("tab kept") << "AA,\tUA" << "'AA','\tUA'";
        QTest::newRow("quote doubled inside item") << "O'H, AA" << "'O''H','AA'";
        // Quotes are doubled and spaces dropped, so the whole input stays inside one literal.
        QTest::newRow("break-out attempt stays a literal") << "x') or ('1'='1" << "'x'')or(''1''=''1'";
        // clang-format on
    }
    void multiQuote()
    {
        QFETCH(QString, list);
        QTEST(SQLTextFunctions::multiQuote(list), "expected");
    }
};

QTEST_MAIN(TstSqlTextFunctions)
#include "tst_sqltextfunctions.moc"
