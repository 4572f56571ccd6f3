// The keys of the fields that ask a code window for a code, and the comma rule of the fields that
// hold a list of codes.

#include "windows/codes/codepickback.h"
#include "windows/codes/pickkey.h"

#include <QTest>

class TestPickRules : public QObject
{
    Q_OBJECT

private slots:
    // The caller text a code window holds names the key of the field that asked.
    void callers_data()
    {
        QTest::addColumn<QString>("caller");
        QTest::addColumn<int>("key"); // -1: none
        // clang-format off
        QTest::newRow("exact") << "ToCity" << int(PickKey::ToCity);
        QTest::newRow("case ignored") << "fromcity" << int(PickKey::FromCity);
        QTest::newRow("map field") << "FROMCITY MAPWINDOW" << int(PickKey::MapFromCity);
        QTest::newRow("flight aircraft type") << "aircraftType" << int(PickKey::AircraftType);
        QTest::newRow("empty") << "" << -1;
        QTest::newRow("no field") << "resultList" << -1;
        QTest::newRow("no partial match") << "FromCity " << -1;
        // clang-format on
    }

    void callers()
    {
        QFETCH(QString, caller);
        QFETCH(int, key);
        const std::optional<PickKey> found = pickKeyForCaller(caller);
        QCOMPARE(found ? int(*found) : -1, key);
    }

    // Every key is told by its caller text.
    void callerTextsDistinct()
    {
        for (PickKey key : allPickKeys)
            QCOMPARE(pickKeyForCaller(pickKeyCaller(key)), std::optional<PickKey>(key));
    }

    void commaRule_data()
    {
        QTest::addColumn<QString>("list");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("result");
        // clang-format off
        QTest::newRow("empty list") << "" << "LHR" << "LHR";
        QTest::newRow("one code") << "LHR" << "JFK" << "LHR,JFK";
        QTest::newRow("ends with a comma") << "LHR," << "JFK" << "LHR,JFK";
        QTest::newRow("blank after the comma") << "LHR, " << "JFK" << "LHR, ,JFK";
        QTest::newRow("empty code") << "LHR" << "" << "LHR,";
        QTest::newRow("empty code, empty list") << "" << "" << "";
        // clang-format on
    }

    void commaRule()
    {
        QFETCH(QString, list);
        QFETCH(QString, code);
        QFETCH(QString, result);
        QCOMPARE(CodePickBack::appendCode(list, code), result);
    }
};

QTEST_APPLESS_MAIN(TestPickRules)
#include "tst_pickrules.moc"
