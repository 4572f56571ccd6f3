#include "base/listrows.h"

#include <QRandomGenerator>
#include <QtTest>

#include <numeric>

// ListRows keeps keys and check boxes apart from the rows, and only once a row has one: every
// change to the rows must carry them along. Each case runs random changes on a ListRows and on a
// plain list of the same rows, and compares the two.
class TestListRows : public QObject
{
    Q_OBJECT

    struct Row
    {
        QStringList cells;
        qint64 key = 0;
        quint64 checks = 0;
    };

    static void compare(const ListRows &rows, const std::vector<Row> &expected)
    {
        QCOMPARE(rows.size(), qsizetype(expected.size()));
        for (size_t r = 0; r < expected.size(); ++r) {
            QCOMPARE(rows.cells(qsizetype(r)), expected[r].cells);
            QCOMPARE(rows.key(qsizetype(r)), expected[r].key);
            QCOMPARE(rows.checks(qsizetype(r)), expected[r].checks);
        }
    }

private slots:
    // A row's cell count grows in place as cells are added, up to the most cells a row holds;
    // the rows around it keep theirs.
    void rowsOfManyCells_data()
    {
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("kept");
        for (const int n : {0, 1, 127, 128, 16383, 16384, 65535})
            QTest::newRow(qPrintable(QString::number(n))) << n << n;
        // clang-format off
        QTest::newRow("beyond the most") << 70000 << 65535;
        // clang-format on
    }
    void rowsOfManyCells()
    {
        QFETCH(int, added);
        QFETCH(int, kept);
        ListRows rows;
        rows.addRow(1);
        rows.addCell(QStringView(u"before"));
        rows.addRow(2);
        for (int c = 0; c < added; ++c)
            rows.addCell(QByteArrayView(QByteArray::number(c)));
        rows.addRow(3);
        rows.addCell(QStringView(u"after"));
        QCOMPARE(rows.cellCount(1), kept);
        for (const int c : {0, 127, 128, 16383, 16384, kept - 1})
            if (c >= 0 && c < kept)
                QCOMPARE(rows.cell(1, c), QString::number(c));
        QCOMPARE(rows.cell(1, kept), QString());
        QCOMPARE(rows.cells(0), QStringList{"before"});
        QCOMPARE(rows.cells(2), QStringList{"after"});
        QCOMPARE(rows.key(1), qint64(2));
        // The same rows written whole, each in one go, hold the same.
        QList<QByteArray> texts;
        for (int c = 0; c < added; ++c)
            texts << QByteArray::number(c);
        const std::vector<QByteArrayView> cells(texts.cbegin(), texts.cend());
        const QByteArrayView before("before"), after("after");
        ListRows whole;
        whole.addRow(1, &before, 1);
        whole.addRow(2, cells.data(), qsizetype(cells.size()));
        whole.addRow(3, &after, 1);
        for (qsizetype r = 0; r < 3; ++r) {
            QCOMPARE(whole.cells(r), rows.cells(r));
            QCOMPARE(whole.key(r), rows.key(r));
        }
    }

    // Rows only added at the end are found by stepping from their group's first row: any order
    // of reading gives each row its own cells, before and after the first other change.
    void rowsAddedAtTheEndReadInAnyOrder_data()
    {
        QTest::addColumn<int>("rowCount");
        for (const int n : {1, 15, 16, 17, 33, 1000})
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    void rowsAddedAtTheEndReadInAnyOrder()
    {
        QFETCH(int, rowCount);
        QRandomGenerator random{quint32(rowCount)};
        ListRows rows;
        std::vector<Row> expected;
        for (int r = 0; r < rowCount; ++r) {
            // Rows of different lengths, some built cell by cell and some inserted whole.
            Row row{{QString::number(r), QString(r % 5 * 40, QChar(0xE9))}, r % 3 ? 0 : r + 1, 0};
            if (r % 2) {
                rows.insert(r, row.cells, row.key);
            } else {
                rows.addRow(row.key);
                for (const QString &cell : row.cells)
                    rows.addCell(QStringView(cell));
            }
            expected.push_back(row);
        }
        auto readAt = [&](int r) {
            QCOMPARE(rows.cell(r, 0), expected[size_t(r)].cells.at(0));
            QCOMPARE(rows.cell(r, 1), expected[size_t(r)].cells.at(1));
        };
        for (int r = rowCount - 1; r >= 0; --r)
            readAt(r);
        for (int i = 0; i < 3 * rowCount; ++i)
            readAt(random.bounded(rowCount));
        compare(rows, expected);

        // A cell is added to the last row after the others were read.
        rows.addCell(QStringView(u"last"));
        expected.back().cells.append(QStringLiteral("last"));
        compare(rows, expected);

        rows.setCell(0, 0, QStringLiteral("changed"));
        expected[0].cells[0] = QStringLiteral("changed");
        for (int i = 0; i < rowCount; ++i)
            readAt(random.bounded(rowCount));
        compare(rows, expected);
    }

    // A list read, cleared and filled again with rows of other lengths reads its new rows, not
    // from a place remembered in the old ones.
    void readAgainAfterClearAndRefill()
    {
        ListRows rows;
        auto fill = [&](int width) {
            for (int r = 0; r < 20; ++r) {
                rows.addRow(0);
                rows.addCell(QStringView(QString(width * (r + 1), QChar(u'a' + r))));
            }
        };
        fill(3);
        QCOMPARE(rows.cell(10, 0), QString(33, QChar(u'k')));
        rows.clear();
        fill(1);
        QCOMPARE(rows.cell(12, 0), QString(13, QChar(u'm')));
    }

    void changesCarryKeysAndChecks_data()
    {
        QTest::addColumn<int>("rowCount");
        QTest::addColumn<int>("keyedEvery"); // every n-th row starts with a key (0: none)
        QTest::addColumn<int>("changes");
        // clang-format off
        QTest::newRow("no keys, few rows") << 12 << 0 << 400;
        QTest::newRow("keys on every row") << 12 << 1 << 400;
        QTest::newRow("keys on some rows") << 40 << 7 << 800;
        // Large enough for the row and text storage to move between the heap and their own pages.
        QTest::newRow("many rows") << 150000 << 3 << 300;
        // clang-format on
    }
    void changesCarryKeysAndChecks()
    {
        QFETCH(int, rowCount);
        QFETCH(int, keyedEvery);
        QFETCH(int, changes);
        QRandomGenerator random(uint(rowCount * 31 + keyedEvery));
        ListRows rows;
        std::vector<Row> expected;
        for (int r = 0; r < rowCount; ++r) {
            const qint64 key = keyedEvery > 0 && r % keyedEvery == 0 ? r + 1 : 0;
            Row row{{QString::number(r), QStringLiteral("é%1").arg(r % 13), QString()}, key, 0};
            rows.addRow(key);
            for (const QString &cell : row.cells)
                rows.addCell(QStringView(cell));
            expected.push_back(row);
        }
        rows.squeeze();
        compare(rows, expected);

        const auto pick = [&] { return qsizetype(random.bounded(int(expected.size()))); };
        for (int change = 0; change < changes; ++change) {
            switch (random.bounded(8)) {
            case 0: {
                const qsizetype at = qsizetype(random.bounded(int(expected.size()) + 1));
                const Row row{{QStringLiteral("new %1").arg(change)}, random.bounded(2) ? change + 100000 : 0, 0};
                rows.insert(at, row.cells, row.key);
                expected.insert(expected.begin() + at, row);
                break;
            }
            case 1:
                if (expected.size() > 1) {
                    const qsizetype at = pick();
                    rows.remove(at);
                    expected.erase(expected.begin() + at);
                }
                break;
            case 2: {
                const qsizetype from = pick(), to = pick();
                rows.move(from, to);
                const Row row = expected[size_t(from)];
                expected.erase(expected.begin() + from);
                expected.insert(expected.begin() + to, row);
                break;
            }
            case 3: {
                const qsizetype at = pick();
                const quint64 checks = random.bounded(3) == 0 ? 0 : random.generate64();
                rows.setChecks(at, checks);
                expected[size_t(at)].checks = checks;
                break;
            }
            case 4: {
                const qsizetype at = pick();
                const qint64 key = random.bounded(2) ? 0 : qint64(random.generate64());
                rows.setKey(at, key);
                expected[size_t(at)].key = key;
                break;
            }
            case 5: {
                const qsizetype at = pick();
                const int column = random.bounded(4);
                const QString text = QStringLiteral("set %1").arg(change);
                rows.setCell(at, column, text);
                QStringList &cells = expected[size_t(at)].cells;
                while (cells.size() <= column)
                    cells.append(QString());
                cells[column] = text;
                break;
            }
            case 6: {
                std::vector<int> order(expected.size());
                std::iota(order.begin(), order.end(), 0);
                std::shuffle(order.begin(), order.end(), random);
                rows.reorder(order);
                std::vector<Row> sorted;
                for (const int old : order)
                    sorted.push_back(expected[size_t(old)]);
                expected = std::move(sorted);
                break;
            }
            case 7:
                rows.squeeze();
                break;
            }
        }
        compare(rows, expected);

        // A copy holds the same rows, and so does a list moved to, leaving the one moved from
        // empty; clearing leaves nothing behind.
        const ListRows copy = rows;
        compare(copy, expected);
        ListRows moved = std::move(rows);
        compare(moved, expected);
        QCOMPARE(rows.size(), qsizetype(0));
        rows = std::move(moved);
        compare(rows, expected);
        rows.clear();
        QCOMPARE(rows.size(), qsizetype(0));
        rows.addRow();
        rows.addCell(QStringView(u"again"));
        QCOMPARE(rows.key(0), qint64(0));
        QCOMPARE(rows.checks(0), quint64(0));
        QCOMPARE(rows.cell(0, 0), QString("again"));
    }
};

QTEST_GUILESS_MAIN(TestListRows)
#include "tst_listrows.moc"
