#include "controls/listbox.h"

#include "controls.h"
#include "peakmemory.h"

#include <QBrush>
#include <QHeaderView>
#include <QImage>
#include <QLocale>
#include <QProxyStyle>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QStyledItemDelegate>
#include <QTest>

#include <cctype>
#include <cmath>
#include <numeric>

class TestListBox : public QObject
{
    Q_OBJECT

private:
    // A shown list with the flight list's ten columns and three rows.
    struct FlightList
    {
        ListBox list;
        FlightList()
        {
            list.setColumnCount(10);
            list.setHeadings(
                {"Date", "Airline", "Flight", "From", "To", "Actual Depart", "Actual Arrival", "Aircraft", "Reg. Number", ""});
            list.setColumnWidths("78,43,48,38,38,80,80,65,135*,0");
            list.resize(700, 227);
            for (int r = 0; r < 3; ++r)
                list.addRow({QString("2024-01-0%1").arg(r + 1), "LH", QString::number(400 + r)}, 1000 + r);
            list.show();
            QVERIFY(QTest::qWaitForWindowExposed(&list));
        }
    };

private slots:
    void fillKeysAndClear();
    void cellsAreSetOneByOne();
    void columnWidths_data();
    void columnWidths();
    void widthsFollowTheListsSize();
    void shading_data();
    void shading();
    void headerPress_data();
    void headerPress();
    void listIndexAndChange();
    void emptyingTheListRemovesTheSelection();
    void clickBelowRowsClearsSelectionUnlessRequired();
    void checkCells();
    void dragReordersRowsOnlyWhenAllowed();
    void bulkFillKeepsEveryRow();
    void fillInStepsShowsItsFirstRowsOnly();
    void sortByColumn_data();
    void sortByColumn();
    void sortKeepsKeysChecksSelectionAndShading();
    void sortFormattedColumnAsShown();
    void sortHoldsNoCopyOfTheColumn_data();
    void sortHoldsNoCopyOfTheColumn();
    void sortMatchesQStringOrderOverGeneratedTexts();
    void columnAlignment();
    void draggedWidthsSurviveRefillsAndResizes();
    void editsKeepEveryCell();
    void hugeCellShowsItsStart();
    void longCellsPaintAsTheirWholeText();
};

void TestListBox::fillKeysAndClear()
{
    ListBox list;
    list.setColumnCount(3);
    list.addRow({"a", "b", "c"}, 7);
    list.addRow({"d"}, Q_INT64_C(9000000000));
    list.insertRow(0, {"first"}, 1);
    QCOMPARE(list.listCount(), 3);
    QCOMPARE(list.cell(0, 0), QString("first"));
    QCOMPARE(list.cell(1, 2), QString("c"));
    QCOMPARE(list.cell(2, 1), QString()); // a row holds the cells it was given
    QCOMPARE(list.rowKey(1), qint64(7));
    QCOMPARE(list.rowKey(2), Q_INT64_C(9000000000));
    QCOMPARE(list.cell(5, 0), QString()); // out of range reads as empty, never crashes
    QCOMPARE(list.rowKey(-1), qint64(0));

    list.removeRow(0);
    QCOMPARE(list.listCount(), 2);
    QCOMPARE(list.rowKey(0), qint64(7));

    list.deleteAllRows();
    QCOMPARE(list.listCount(), 0);
    QCOMPARE(list.model()->rowCount(), 0);
}

void TestListBox::cellsAreSetOneByOne()
{
    ListBox list;
    list.setColumnCount(3);
    list.addRow({"one\ttwo", "x"}, 1); // a tab inside a value stays in its cell
    list.setCell(0, 2, "later");
    QCOMPARE(list.cell(0, 0), QString("one\ttwo"));
    QCOMPARE(list.cell(0, 1), QString("x"));
    QCOMPARE(list.model()->data(list.model()->index(0, 2)).toString(), QString("later"));
}

void TestListBox::columnWidths_data()
{
    QTest::addColumn<QString>("widths");
    QTest::addColumn<int>("columns");
    QTest::addColumn<int>("total");
    QTest::addColumn<QVector<int>>("expected");

    // clang-format off
    QTest::newRow("flight list: the share column takes the rest")
        << "78,43,48,38,38,80,80,65,135*,0" << 10 << 570 << QVector<int>{78, 43, 48, 38, 38, 80, 80, 65, 100, 0};
    QTest::newRow("flight list too narrow: the share column gets nothing")
        << "78,43,48,38,38,80,80,65,135*,0" << 10 << 400 << QVector<int>{78, 43, 48, 38, 38, 80, 80, 65, 0, 0};
    QTest::newRow("percent with a hidden 0%") << "15%,15%,70%,0%" << 4 << 400 << QVector<int>{60, 60, 280, 0};
    QTest::newRow("missing entries share the rest") << "18%,45%" << 3 << 398 << QVector<int>{72, 179, 147};
    QTest::newRow("one percent entry of two columns") << "60%" << 2 << 162 << QVector<int>{97, 65};
    QTest::newRow("weighted shares, rounding to the last") << "*,2*" << 2 << 301 << QVector<int>{100, 201};
    QTest::newRow("pixels, share and blanks") << " 50 , * ,0" << 3 << 200 << QVector<int>{50, 150, 0};
    QTest::newRow("no text: equal shares") << "" << 3 << 300 << QVector<int>{100, 100, 100};
    QTest::newRow("more entries than columns") << "10,20,30" << 2 << 100 << QVector<int>{10, 20};
    QTest::newRow("unreadable entry counts as a share") << "abc,40" << 2 << 100 << QVector<int>{60, 40};
    // clang-format on
}

void TestListBox::columnWidths()
{
    QFETCH(QString, widths);
    QFETCH(int, columns);
    QFETCH(int, total);
    QFETCH(QVector<int>, expected);
    QCOMPARE(ListBox::computeColumnWidths(widths, columns, total), expected);
}

void TestListBox::widthsFollowTheListsSize()
{
    FlightList f;
    ListBox &list = f.list;
    QVERIFY(list.isColumnHidden(9));
    QVERIFY(!list.isColumnHidden(8));
    QCOMPARE(list.columnWidth(0), 78);
    const int viewport = list.viewport()->width();
    QCOMPARE(list.columnWidth(8), viewport - 470);

    list.resize(800, 227);
    QTRY_COMPARE(list.columnWidth(8), list.viewport()->width() - 470);
    QCOMPARE(list.columnWidth(8), viewport - 470 + 100);
    QCOMPARE(list.columnWidth(7), 65);

    // The hidden column still holds its text.
    list.setCell(0, 9, "42");
    QCOMPARE(list.cell(0, 9), QString("42"));
}

void TestListBox::shading_data()
{
    QTest::addColumn<QColor>("shade");
    QTest::addColumn<bool>("setShade");
    // clang-format off
    QTest::newRow("default") << QColor(0xE8, 0xE9, 0xFF) << false;
    QTest::newRow("flight list") << QColor(0xDC, 0xDF, 0xFF) << true;
    // clang-format on
}

void TestListBox::shading()
{
    QFETCH(QColor, shade);
    QFETCH(bool, setShade);
    ListBox list;
    list.setColumnCount(3);
    if (setShade)
        list.setShadeColor(shade);
    for (int r = 0; r < 4; ++r)
        list.addRow({"x", "y", "z"}, r);
    list.setListIndex(1); // the selection does not change the shading underneath
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 3; ++c) {
            const QBrush brush = list.model()->data(list.model()->index(r, c), Qt::BackgroundRole).value<QBrush>();
            QCOMPARE(brush.color(), r % 2 == 0 ? shade : QColor(Qt::white));
        }
    }
}

void TestListBox::headerPress_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<bool>("shift");
    // clang-format off
    QTest::newRow("plain") << Qt::KeyboardModifiers() << false;
    QTest::newRow("with Shift") << Qt::KeyboardModifiers(Qt::ShiftModifier) << true;
    // clang-format on
}

void TestListBox::headerPress()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(bool, shift);
    FlightList f;
    ListBox &list = f.list;
    list.setListIndex(2);
    QSignalSpy pressed(&list, &ListBox::headerPressed);

    QHeaderView *header = list.horizontalHeader();
    const QPoint airline(header->sectionViewportPosition(1) + header->sectionSize(1) / 2, header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, modifiers, airline);

    QCOMPARE(pressed.count(), 1);
    QCOMPARE(pressed.at(0).at(0).toInt(), 1);
    QCOMPARE(pressed.at(0).at(1).toBool(), shift);
    // The list neither sorts nor changes its selection by itself.
    QCOMPARE(list.cell(0, 2), QString("400"));
    QCOMPARE(list.cell(2, 2), QString("402"));
    QCOMPARE(list.listIndex(), 2);
}

void TestListBox::listIndexAndChange()
{
    FlightList f;
    ListBox &list = f.list;
    QSignalSpy change(&list, &ListBox::change);
    QCOMPARE(list.listIndex(), -1);
    QCOMPARE(list.text(), QString());

    list.setListIndex(2);
    QCOMPARE(list.listIndex(), 2);
    QCOMPARE(change.count(), 1);
    QCOMPARE(list.text(), QString("2024-01-03"));

    list.setListIndex(2); // no change, no signal
    QCOMPARE(change.count(), 1);

    list.setListIndex(-1);
    QCOMPARE(list.listIndex(), -1);
    QCOMPARE(change.count(), 2);

    list.setListIndex(0);
    list.setListIndex(3); // a row that does not exist leaves no row selected
    QCOMPARE(list.listIndex(), -1);
    QCOMPARE(change.count(), 4);

    // A click by the user on a row.
    const QRect row1 = list.visualRect(list.model()->index(1, 0));
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, row1.center());
    QCOMPARE(list.listIndex(), 1);
    QCOMPARE(change.count(), 5);

    QSignalSpy doubleClick(&list, &ListBox::rowDoubleClicked);
    QTest::mouseDClick(list.viewport(), Qt::LeftButton, {}, row1.center());
    QCOMPARE(doubleClick.count(), 1);
    QCOMPARE(doubleClick.at(0).at(0).toInt(), 1);
}

void TestListBox::emptyingTheListRemovesTheSelection()
{
    ListBox list;
    list.setColumnCount(2);
    list.setRows({{"a", "1"}, {"b", "2"}, {"c", "3"}}, {1, 2, 3});
    list.setListIndex(1);
    QSignalSpy change(&list, &ListBox::change);

    // Refilling clears the selection and says so, before the caller selects again.
    list.setRows({{"d", "4"}, {"e", "5"}}, {4, 5});
    QCOMPARE(list.listIndex(), -1);
    QCOMPARE(change.count(), 1);

    list.setListIndex(0);
    QCOMPARE(change.count(), 2);
    list.deleteAllRows();
    QCOMPARE(list.listIndex(), -1);
    QCOMPARE(change.count(), 3);

    // Selecting row 0 of an empty list leaves it without a selection.
    list.setListIndex(0);
    QCOMPARE(list.listIndex(), -1);
    QCOMPARE(change.count(), 3);
}

void TestListBox::clickBelowRowsClearsSelectionUnlessRequired()
{
    FlightList f;
    ListBox &list = f.list;
    const QPoint below(20, list.viewport()->height() - 5);
    QVERIFY(!list.indexAt(below).isValid());

    list.setListIndex(1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, below);
    QCOMPARE(list.listIndex(), -1);

    list.setSelectionRequired(true);
    list.setListIndex(1);
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {}, below);
    QCOMPARE(list.listIndex(), 1);
    const QPoint row1 = list.visualRect(list.model()->index(1, 0)).center();
    QTest::mouseClick(list.viewport(), Qt::LeftButton, Qt::ControlModifier, row1);
    QCOMPARE(list.listIndex(), 1);
}

void TestListBox::checkCells()
{
    ListBox list;
    list.setColumnCount(2);
    list.setCheckColumn(0);
    list.addRow({"Date", "0"}, 0);
    list.addRow({"Airline", "1"}, 1);
    QSignalSpy action(&list, &ListBox::cellAction);

    list.setCellCheck(1, 0, true);
    QVERIFY(list.cellCheck(1, 0));
    QVERIFY(!list.cellCheck(0, 0));
    QCOMPARE(action.count(), 0); // code does not raise the user's toggle
    QCOMPARE(list.model()->data(list.model()->index(1, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    QVERIFY(!list.model()->data(list.model()->index(1, 1), Qt::CheckStateRole).isValid());
    QVERIFY(list.model()->flags(list.model()->index(0, 0)) & Qt::ItemIsUserCheckable);
    QVERIFY(!(list.model()->flags(list.model()->index(0, 1)) & Qt::ItemIsUserCheckable));

    // The view toggles a check box as the user's click does.
    QVERIFY(list.model()->setData(list.model()->index(0, 0), Qt::Checked, Qt::CheckStateRole));
    QVERIFY(list.cellCheck(0, 0));
    QCOMPARE(action.count(), 1);
    QCOMPARE(action.at(0).at(0).toInt(), 0);
    QCOMPARE(action.at(0).at(1).toInt(), 0);
    QVERIFY(!list.model()->setData(list.model()->index(0, 1), Qt::Checked, Qt::CheckStateRole));
}

void TestListBox::dragReordersRowsOnlyWhenAllowed()
{
    FlightList f;
    ListBox &list = f.list;
    list.setCheckColumn(0);
    list.setCellCheck(0, 0, true);
    const QPoint row0 = list.visualRect(list.model()->index(0, 1)).center();
    const QPoint row2 = list.visualRect(list.model()->index(2, 1)).center();

    auto drag = [&] {
        QTest::mousePress(list.viewport(), Qt::LeftButton, {}, row0);
        QTest::mouseMove(list.viewport(), row0 + QPoint(0, 8));
        QTest::mouseMove(list.viewport(), row2);
        QTest::mouseRelease(list.viewport(), Qt::LeftButton, {}, row2);
    };

    drag();
    QCOMPARE(list.cell(0, 2), QString("400"));

    list.setDragReorderRows(true);
    drag();
    // Row 0 now stands last, with its text, key and check box.
    QCOMPARE(list.cell(2, 2), QString("400"));
    QCOMPARE(list.rowKey(2), qint64(1000));
    QVERIFY(list.cellCheck(2, 0));
    QCOMPARE(list.cell(0, 2), QString("401"));
    QVERIFY(!list.cellCheck(0, 0));
    QCOMPARE(list.listIndex(), 2);
}

void TestListBox::bulkFillKeepsEveryRow()
{
    ListBox list;
    list.setColumnCount(10);
    list.setColumnWidths("78,43,48,38,38,80,80,65,135*,0");
    list.resize(700, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));

    QVector<QStringList> rows;
    QVector<qint64> keys;
    for (int r = 0; r < 20000; ++r) {
        rows.append(
            {"2024-01-01", "LH", QString::number(r), "FRA", "JFK", "10:05", "13:40", "744", "D-ABCD", QString::number(r + 1)});
        keys.append(r + 1);
    }
    // How long the fill takes is measured in bench/ (bench_flightlist), not held to a limit here.
    list.setRows(rows, keys);
    list.setListIndex(0);
    QCoreApplication::processEvents(); // includes the repaint of the visible rows
    QCOMPARE(list.listCount(), 20000);
    QCOMPARE(list.rowKey(19999), qint64(20000));
}

// A fill in steps replaces the old rows with its first ones at once; the rows added after them
// reach the view only when the fill ends, complete, in one insertion.
void TestListBox::fillInStepsShowsItsFirstRowsOnly()
{
    FlightList f;
    ListBox &list = f.list;
    list.setListIndex(1);
    QSignalSpy resets(list.model(), &QAbstractItemModel::modelReset);
    QSignalSpy inserted(list.model(), &QAbstractItemModel::rowsInserted);
    QSignalSpy change(&list, &ListBox::change);

    ListRows first;
    for (int r = 0; r < 2; ++r) {
        first.addRow(r + 1);
        const QString date = QString("2025-01-0%1").arg(r + 1);
        first.addCell(QStringView(date));
    }
    list.beginFill(std::move(first));
    QCOMPARE(resets.size(), 1);
    QCOMPARE(list.listCount(), 2);
    QCOMPARE(list.model()->rowCount(), 2);
    QCOMPARE(listColumn(&list, 0), QStringList({"2025-01-01", "2025-01-02"}));
    QCOMPARE(list.listIndex(), -1); // the selected row went with the old rows
    QCOMPARE(change.size(), 1);

    // Rows added meanwhile, the last one still being built, stay out of the view.
    ListRows &more = list.fillRows();
    for (int r = 2; r < 5; ++r) {
        more.addRow(r + 1);
        const QString text = QString::number(r);
        more.addCell(QStringView(text));
    }
    QCoreApplication::processEvents(); // a paint meanwhile reads only the rows shown
    QCOMPARE(list.listCount(), 2);
    QCOMPARE(list.model()->rowCount(), 2);
    QCOMPARE(inserted.size(), 0);

    list.endFill();
    QCOMPARE(inserted.size(), 1);
    QCOMPARE(inserted.at(0).at(1).toInt(), 2);
    QCOMPARE(inserted.at(0).at(2).toInt(), 4);
    QCOMPARE(list.listCount(), 5);
    QCOMPARE(list.rowKey(4), qint64(5));
    QCOMPARE(list.cell(4, 0), QString("4"));
    QCOMPARE(resets.size(), 1);

    // A fill that ends with its first rows inserts nothing.
    list.beginFill(ListRows());
    list.endFill();
    QCOMPARE(list.listCount(), 0);
    QCOMPARE(inserted.size(), 1);
}

void TestListBox::sortByColumn_data()
{
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<Qt::SortOrder>("order");
    QTest::addColumn<QStringList>("expected");
    // clang-format off
    QTest::newRow("numbers as numbers") << QStringList{"10", "9", "100", "-1.5", "0"} << Qt::AscendingOrder
                                        << QStringList{"-1.5", "0", "9", "10", "100"};
    QTest::newRow("descending") << QStringList{"10", "9", "100"} << Qt::DescendingOrder << QStringList{"100", "10", "9"};
    QTest::newRow("text, case ignored") << QStringList{"b", "C", "a", "B"} << Qt::AscendingOrder
                                        << QStringList{"a", "B", "b", "C"};
    QTest::newRow("dates as text") << QStringList{"2024-01-10", "2023-12-31", "2024-01-09"} << Qt::AscendingOrder
                                   << QStringList{"2023-12-31", "2024-01-09", "2024-01-10"};
    // Numbers first, then the texts: one consistent order even where "10" < "10a" < "9" as text.
    QTest::newRow("mixed column") << QStringList{"10a", "9", "", "10", "abc"} << Qt::AscendingOrder
                                  << QStringList{"9", "10", "", "10a", "abc"};
    QTest::newRow("mixed descending") << QStringList{"10a", "9", "10"} << Qt::DescendingOrder
                                      << QStringList{"10a", "10", "9"};
    QTest::newRow("prefix, case, accents") << QStringList{"\u00e9t\u00e9", "ab", "A", "Ete", "a", "\u00c9T\u00c9", "z"}
                                           << Qt::AscendingOrder
                                           << QStringList{"A", "a", "ab", "Ete", "z", "\u00c9T\u00c9", "\u00e9t\u00e9"};
    // clang-format on
}

void TestListBox::sortByColumn()
{
    QFETCH(QStringList, cells);
    QFETCH(Qt::SortOrder, order);
    QFETCH(QStringList, expected);
    ListBox list;
    list.setColumnCount(2);
    for (const QString &c : cells)
        list.addRow({"x", c});
    list.sortByColumn(1, order);
    QStringList sorted;
    for (int r = 0; r < list.listCount(); ++r)
        sorted << list.cell(r, 1);
    QCOMPARE(sorted, expected);
}

// A column the list formats sorts by what it shows.
void TestListBox::sortFormattedColumnAsShown()
{
    ListBox list;
    list.setColumnCount(2);
    for (const char *c : {"2", "1", "3"})
        list.addRow({"x", c});
    list.setCellFormatter([](int, int, const QString &stored) { return QString::number(10 - stored.toInt()); }, {1});
    list.sortByColumn(1, Qt::AscendingOrder);
    QCOMPARE(listColumn(&list, 1), (QStringList{"7", "8", "9"}));
}

// Sorting a long list takes a small key per row and no copy of the column's text, here or on a
// thread of its own.
void TestListBox::sortHoldsNoCopyOfTheColumn_data()
{
    QTest::addColumn<ListBox::Sorting>("sorting");
    QTest::newRow("here") << ListBox::Here;
    QTest::newRow("apart") << ListBox::Apart;
}

void TestListBox::sortHoldsNoCopyOfTheColumn()
{
    QFETCH(ListBox::Sorting, sorting);
#if defined(__SANITIZE_ADDRESS__)
    QSKIP("peak memory is not measured under AddressSanitizer");
#endif
    ListRows rows;
    for (int r = 0; r < 200000; ++r) {
        rows.addRow();
        for (const QString &cell : {QStringLiteral("2024-%1").arg(r * 7919 % 200000), QStringLiteral("Flight %1").arg(r),
                                    QStringLiteral("Remark number %1").arg(r)})
            rows.addCell(QStringView(cell));
    }
    const qint64 text = rows.bufferBytes();
    ListBox list;
    list.setColumnCount(3);
    list.setRows(std::move(rows));
    QVERIFY2(PeakMemory::reset(), "the peak memory cannot be reset");
    const qint64 before = PeakMemory::bytes();
    list.sortByColumn(0, Qt::AscendingOrder, sorting);
    const qint64 growth = PeakMemory::bytes() - before;
    QCOMPARE(list.cell(0, 0), QStringLiteral("2024-0"));
    qInfo("peak memory grew by %.2f times the list's text", double(growth) / double(text));
    QVERIFY2(growth <= text * 2 / 3, qPrintable(QString("grew by %1 MB").arg(growth >> 20)));
}

// The order of texts is QString's: compared with case ignored, then as they are, after
// QString::fromUtf8 made UTF-16 of their bytes (each stray byte a U+FFFD, a leading byte order
// mark dropped); numbers first. Generated cells of ASCII, accents, the euro sign, CJK, characters
// beyond the BMP, stray and cut-short bytes, case variants and long shared beginnings are sorted
// by the list and by that comparison written here, row keys telling rows with the same bytes apart.
void TestListBox::sortMatchesQStringOrderOverGeneratedTexts()
{
    // clang-format off
    const QList<QByteArray> pieces = {
        "a", "A", "b", "Z", "z", "0", "12", " 3.5", "-", " ", "\t", QByteArray(1, '\0'), "e", "E", "s", "S", "k", "K",
        "\u00e9", "\u00c9", "\u00e8", "\u00df", "\u1e9e", "\u20ac", "\u6f22", "\u5b57", "\u212a", "\u017f", "\u00ff",
        "\u0178", "\u03a3", "\u03c3", "\u03c2", "\ufb01", "\ue000", "\uffef", "\ufffd",
        "\xef\xbf\xbe",                                    // U+FFFE
        "\xf0\x90\x90\x80", "\xf0\x90\x90\xa8",           // U+10400 and its folding
        "\xf0\x9f\x98\x80",                                // U+1F600
        "\xef\xbb\xbf",                                    // byte order mark
        // what may read as a number, or nearly
        "1e5", "0x1A", "1,5", ".5", "+7", "-0", "\u00a0" "12", "\u2212" "3", "\uff11\uff12", "\u0663", "\u3000", "inf", "nan",
        "\x80", "\xbf", "\xc0\xaf", "\xc1\x81", "\xc3", "\xe2\x82", "\xf0\x9f\x98", "\xe0\x80\x80",
        "\xed\xa0\x80", "\xf4\x90\x80\x80", "\xf5", "\xff", "\xe9", "\xe9t\xe9",
    };
    // clang-format on
    const auto isNumber = [](const QByteArray &bytes, double &value) {
        bool ok = false;
        value = QLocale::c().toDouble(QString::fromUtf8(bytes).trimmed(), &ok);
        return ok && std::isfinite(value);
    };
    const auto less = [&](const QByteArray &x, const QByteArray &y) {
        double a = 0, b = 0;
        const bool numberA = isNumber(x, a);
        const bool numberB = isNumber(y, b);
        if (numberA != numberB)
            return numberA;
        if (numberA)
            return a < b;
        const QString textA = QString::fromUtf8(x);
        const QString textB = QString::fromUtf8(y);
        const int c = textA.compare(textB, Qt::CaseInsensitive);
        return (c != 0 ? c : textA.compare(textB, Qt::CaseSensitive)) < 0;
    };
    const auto swapCase = [](QByteArray text, QRandomGenerator &random) {
        for (char &c : text)
            if (std::isalpha(static_cast<unsigned char>(c)) && random.bounded(2))
                c ^= 0x20;
        return text.replace("\u00e9", random.bounded(2) ? "\u00c9" : "\u00e9");
    };

    QRandomGenerator random(20240611);
    for (int round = 0; round < 400; ++round) {
        const int count = 2 + int(random.bounded(40));
        QByteArray shared;
        for (int i = int(random.bounded(3)) * 150; i > 0; --i)
            shared += pieces.at(random.bounded(int(pieces.size())));
        QList<QByteArray> cells;
        for (int r = 0; r < count; ++r) {
            QByteArray cell;
            if (!cells.isEmpty() && random.bounded(4) == 0) {
                cell = swapCase(cells.at(random.bounded(int(cells.size()))), random);
            } else {
                if (random.bounded(3))
                    cell = shared.left(random.bounded(int(shared.size()) + 1));
                for (int i = int(random.bounded(6)); i > 0; --i)
                    cell += pieces.at(random.bounded(int(pieces.size())));
            }
            cells << cell;
        }
        ListRows rows;
        for (int r = 0; r < count; ++r) {
            rows.addRow(r);
            rows.addCell(QByteArrayView(cells.at(r)));
        }
        const Qt::SortOrder order = random.bounded(2) ? Qt::AscendingOrder : Qt::DescendingOrder;
        ListBox list;
        list.setColumnCount(1);
        list.setRows(std::move(rows));
        // Here or on a thread of its own, where the sort reads the cells where the list keeps them.
        list.sortByColumn(0, order, random.bounded(2) ? ListBox::Here : ListBox::Apart);

        QList<int> expected(count);
        std::iota(expected.begin(), expected.end(), 0);
        std::stable_sort(expected.begin(), expected.end(), [&](int a, int b) {
            return order == Qt::AscendingOrder ? less(cells.at(a), cells.at(b)) : less(cells.at(b), cells.at(a));
        });
        QList<int> sorted;
        for (int r = 0; r < count; ++r)
            sorted << int(list.rowKey(r));
        if (sorted != expected) {
            const auto rowsOf = [](const QList<int> &order) {
                QStringList text;
                for (const int r : order)
                    text << QString::number(r);
                return text.join(' ');
            };
            QStringList shown;
            for (int r = 0; r < count; ++r)
                shown << QString("%1: %2").arg(r).arg(QString::fromLatin1(cells.at(r).left(60).toHex(' ')));
            QFAIL(qPrintable(QString("round %1: the list's order %2, expected %3, of\n%4")
                                 .arg(round)
                                 .arg(rowsOf(sorted), rowsOf(expected), shown.join('\n'))));
        }
    }
}

void TestListBox::sortKeepsKeysChecksSelectionAndShading()
{
    ListBox list;
    list.setColumnCount(3);
    list.setCheckColumn(0);
    list.setRows({{"", "30", "c"}, {"", "10", "a"}, {"", "20", "b"}}, {3, 1, 2});
    list.setCellCheck(0, 0, true); // the row keyed 3
    list.setListIndex(2);          // the row keyed 2
    QSignalSpy change(&list, &ListBox::change);

    list.sortByColumn(1, Qt::AscendingOrder);
    QCOMPARE(list.cell(0, 2), QString("a"));
    QCOMPARE(list.rowKey(0), qint64(1));
    QCOMPARE(list.rowKey(2), qint64(3));
    QVERIFY(list.cellCheck(2, 0));
    QVERIFY(!list.cellCheck(0, 0));
    // The same row stays selected at its new place; the selection as such did not change.
    QCOMPARE(list.listIndex(), 1);
    QCOMPARE(list.rowKey(list.listIndex()), qint64(2));
    QCOMPARE(change.count(), 0);
    list.setListIndex(0);
    QCOMPARE(change.count(), 1);
    // Shading goes by position, not with the rows.
    const QColor shade = list.shadeColor();
    for (int r = 0; r < 3; ++r)
        QCOMPARE(list.model()->data(list.model()->index(r, 1), Qt::BackgroundRole).value<QBrush>().color(),
                 r % 2 == 0 ? shade : QColor(Qt::white));
}

void TestListBox::columnAlignment()
{
    ListBox list;
    list.setColumnCount(3);
    list.addRow({"a", "1", "2"});
    list.setColumnAlignment(1, Qt::AlignRight);
    auto cellAlignment = [&](int column) {
        return Qt::Alignment(list.model()->data(list.model()->index(0, column), Qt::TextAlignmentRole).toInt());
    };
    auto headingAlignment = [&](int column) {
        return Qt::Alignment(list.model()->headerData(column, Qt::Horizontal, Qt::TextAlignmentRole).toInt());
    };
    QCOMPARE(cellAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(headingAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
    QCOMPARE(cellAlignment(0) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(cellAlignment(2) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    QCOMPARE(list.columnAlignment(1), Qt::AlignRight);
    list.setColumnAlignment(1, Qt::AlignLeft);
    QCOMPARE(cellAlignment(1) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
}

void TestListBox::draggedWidthsSurviveRefillsAndResizes()
{
    FlightList f;
    ListBox &list = f.list;
    QHeaderView *header = list.horizontalHeader();
    // Drag the right edge of the Airline heading 30 pixels to the right.
    const int shareColumn = list.columnWidth(8);
    const int edge = header->sectionViewportPosition(1) + header->sectionSize(1) - 1;
    const int y = header->height() / 2;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, QPoint(edge, y));
    QTest::mouseMove(header->viewport(), QPoint(edge + 15, y));
    QTest::mouseMove(header->viewport(), QPoint(edge + 30, y));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, QPoint(edge + 30, y));
    QCOMPARE(list.columnWidth(1), 73);
    QTRY_COMPARE(list.columnWidth(8), shareColumn - 30); // the share column gives up the room

    list.setRows({{"2024-02-01", "BA", "1"}}, {7});
    QCOMPARE(list.columnWidth(1), 73);
    list.resize(800, 227);
    QTRY_COMPARE(list.columnWidth(8), shareColumn - 30 + 100); // and takes the new room
    QCOMPARE(list.columnWidth(1), 73);
    QCOMPARE(list.columnWidth(0), 78);
    QVERIFY(list.isColumnHidden(9));
}

// Rows changed, inserted, moved and removed many times over (so that the list drops the text no
// row uses any more) still read exactly as a plain copy kept beside them.
void TestListBox::editsKeepEveryCell()
{
    ListBox list;
    list.setColumnCount(4);
    QVector<QStringList> mirror;
    QVector<qint64> keys;
    for (int r = 0; r < 200; ++r) {
        mirror.append({QString::number(r), QString::fromUtf8("Z\xc3\xbcrich"), QString(r % 3 * 100, QChar(u'x'))});
        keys.append(r);
    }
    list.setRows(mirror, keys);
    for (int pass = 0; pass < 30; ++pass) {
        for (int r = pass % 3; r < mirror.size(); r += 3) {
            const QString text = QStringLiteral("pass %1 ").arg(pass) + QString(pass * 7, QChar(u'y'));
            list.setCell(r, 1, text);
            mirror[r][1] = text;
        }
        list.setCell(pass, 5, "far"); // a cell beyond the row's end fills the gap with empty cells
        while (mirror[pass].size() < 6)
            mirror[pass].append(QString());
        mirror[pass][5] = "far";
        list.insertRow(pass * 2, {"new", QString::number(pass)}, 1000 + pass);
        mirror.insert(pass * 2, {"new", QString::number(pass)});
        keys.insert(pass * 2, 1000 + pass);
        list.removeRow(pass * 3 + 1);
        mirror.remove(pass * 3 + 1);
        keys.remove(pass * 3 + 1);
        list.moveRow(0, pass + 5);
        mirror.move(0, pass + 5);
        keys.move(0, pass + 5);
    }
    QCOMPARE(list.listCount(), mirror.size());
    for (int r = 0; r < mirror.size(); ++r) {
        QCOMPARE(list.rowKey(r), keys[r]);
        for (int c = 0; c < 7; ++c)
            QCOMPARE(list.cell(r, c), mirror[r].value(c));
    }
}

QTEST_MAIN(TestListBox)
#include "tst_listbox.moc"

// A cell of ten million characters (a flight number read from a foreign file) is shown by its
// start, so that painting it costs no more than a short cell; reading the cell still gives all of it.
void TestListBox::hugeCellShowsItsStart()
{
    FlightList f;
    const QString huge = "4711" + QString(10'000'000, QChar(0x00E9));
    f.list.setCell(1, 2, huge);
    QString faces = "4";
    for (int i = 0; i < 5000; ++i)
        faces += QString::fromUcs4(U"\U0001F600", 1);
    f.list.setCell(2, 2, faces);
    f.list.grab();

    const QString shown = f.list.model()->index(1, 2).data(Qt::DisplayRole).toString();
    QCOMPARE(shown.size(), ListBox::kShownChars + 1);
    QVERIFY(shown.startsWith("4711" + QString(10, QChar(0x00E9))));
    QVERIFY(shown.endsWith(QChar(0x2026)));
    // A cut never splits a character made of two UTF-16 units.
    const QString emoji = f.list.model()->index(2, 2).data(Qt::DisplayRole).toString();
    QVERIFY(emoji.startsWith("4"));
    QVERIFY(emoji.size() <= ListBox::kShownChars + 1);
    QVERIFY(emoji.chopped(1).back().isLowSurrogate());
    QCOMPARE(f.list.cell(1, 2), huge);
    // Short cells are shown whole.
    QCOMPARE(f.list.model()->index(0, 2).data(Qt::DisplayRole).toString(), QString("400"));
    // So is a short cell that its formatter makes long: shown by its start, read whole.
    f.list.setCellFormatter([&huge](int, int, const QString &) { return huge; }, {0});
    QCOMPARE(f.list.model()->index(0, 0).data(Qt::DisplayRole).toString().size(), ListBox::kShownChars + 1);
    QCOMPARE(f.list.cell(0, 0), huge);
}

// A long cell is painted from no more of its text than shows, which paints what its whole text
// paints: generated long cells of narrow and wide characters, line breaks of each kind,
// characters beyond the BMP, combining marks and right-to-left text, in columns wide and narrow,
// left and right aligned, with a check box, are painted by the list and by the plain delegate,
// and the pictures compared.
void TestListBox::longCellsPaintAsTheirWholeText()
{
    // clang-format off
    const QStringList pieces = {
        "a", "W", "i", "m", " ", "  ", "\t", "\n", "\r", "\r\n", "\u2028", "\u2029", "\v", "\f", "\u0085",
        "\u00e9", "e\u0301", "\u200b", "\u6f22\u5b57", "\u05d0\u05d1", "\u0627\u0644", "\U0001F600", "\U00010400",
        "1234", "\u2026", "-", ".",
    };
    // clang-format on
    QRandomGenerator random(4711);
    ListBox list;
    list.setColumnCount(5);
    list.setColumnWidths("30,120,300,7,*");
    list.setColumnAlignment(2, Qt::AlignRight);
    list.setCheckColumn(1);
    list.resize(900, 300);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list));
    for (int round = 0; round < 12; ++round) {
        QVector<QStringList> rows;
        for (int r = 0; r < 18; ++r) {
            QStringList cells;
            for (int c = 0; c < 5; ++c) {
                QString text;
                const int length = 200 + int(random.bounded(2400));
                // Some cells hold one piece over and over, some a mixture.
                const QString repeated = pieces.at(random.bounded(int(pieces.size())));
                while (text.size() < length)
                    text += random.bounded(3) == 0 ? repeated : pieces.at(random.bounded(int(pieces.size())));
                cells << text;
            }
            rows << cells;
        }
        list.setRows(rows);
        for (int r = 0; r < 18; r += 3)
            list.setCellCheck(r, 1, true);
        QAbstractItemDelegate *mine = list.itemDelegate();
        const QImage cut = list.viewport()->grab().toImage();
        QStyledItemDelegate whole;
        list.setItemDelegate(&whole);
        const QImage painted = list.viewport()->grab().toImage();
        list.setItemDelegate(mine);
        QVERIFY2(cut == painted, qPrintable(QString("round %1 paints otherwise").arg(round)));
    }

    // What the style is given to paint of a huge cell: a start as wide as the cell, not the
    // whole shown prefix.
    struct Recording : QProxyStyle
    {
        qsizetype longest = 0;
        void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                         const QWidget *widget) const override
        {
            if (const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option))
                const_cast<Recording *>(this)->longest = std::max(longest, item->text.size());
            QProxyStyle::drawControl(element, option, painter, widget);
        }
    };
    auto *recording = new Recording;
    list.setStyle(recording);
    list.setRows(QVector<QStringList>{{"", "", QString(100'000, u'W'), "", QString(50'000, u'i') + "\n" + "x"}});
    list.viewport()->grab();
    QVERIFY2(recording->longest > 0 && recording->longest < 1000, qPrintable(QString::number(recording->longest)));
    list.setStyle(nullptr);
    delete recording;
}
