#pragma once

#include "base/listrows.h"

#include <QColor>
#include <QHash>
#include <QStringList>
#include <QTableView>
#include <QVector>

#include <functional>

class ListBoxModel;

// The one list control of the application: a table of text cells with a 64-bit key per row,
// a single selected row at most, alternate row shading, column widths given as text
// ("78,43,*,0"), headings whose presses are reported with the Shift state, optional check-box
// columns and optional reordering of rows by dragging. The list sorts its rows only when asked
// (sortByColumn); a heading press by itself changes nothing.
class ListBox : public QTableView
{
    Q_OBJECT

public:
    // The most characters of a cell the list shows; a longer cell shows them followed by "…".
    static constexpr qsizetype kShownChars = 2000;

    explicit ListBox(QWidget *parent = nullptr);
    ~ListBox() override;

    // Columns and headings.
    void setColumnCount(int columns);
    int columnCount() const;
    void setHeadings(const QStringList &headings);
    void setHeading(int column, const QString &text);
    QString heading(int column) const;

    // Column widths as a comma-separated text, one entry per column from the left:
    //   "N"   N pixels             "N%"  N per cent of the list's width
    //   "*"   one share of the rest  "N*"  N shares of the rest
    // Columns without an entry (or with an empty one) take one share each. A width of 0 (or 0%)
    // hides the column. The widths are applied again whenever the list changes size or is
    // refilled. A column whose width the user dragged keeps that width in pixels from then on,
    // through refills and resizes; the share columns take what is left.
    void setColumnWidths(const QString &widths);
    QString columnWidths() const { return m_columnWidths; }
    // The pixel widths that text gives columnCount columns in totalWidth pixels.
    static QVector<int> computeColumnWidths(const QString &widths, int columnCount, int totalWidth);

    // Rows. Cells are set one by one; a row holds as many cells as it was given.
    void addRow(const QStringList &cells, qint64 key = 0);
    void insertRow(int row, const QStringList &cells, qint64 key = 0);
    void removeRow(int row);
    void deleteAllRows();
    // Replaces every row at once (one model reset); keys may be shorter than rows (missing keys are 0).
    void setRows(QVector<QStringList> rows, QVector<qint64> keys = {});
    // The same with rows built apart, e.g. straight from a statement: they are taken over, not copied.
    void setRows(ListRows rows);
    // A long fill that shows its first rows while the rest are still being read: beginFill
    // replaces every row with the first ones (one reset), more rows are added at the end of
    // fillRows() and shown only at endFill(), so that the view never sees a row being built. No
    // other change of rows may come in between.
    void beginFill(ListRows firstRows);
    ListRows &fillRows();
    void endFill();
    // Ends a fill with rows read apart, which begin with the rows shown since beginFill: they take
    // the place of the list's rows, and every row is shown.
    void endFill(ListRows rows);
    int listCount() const;
    // The cell as shown: its stored text, through the cell formatter when there is one.
    QString cell(int row, int column) const;
    // A formatter receives a cell's stored text whenever a cell of its columns is shown or read with
    // cell(), so that a long list is formatted only where it is looked at (sorting reads it too).
    // The other columns, and every column while the function is empty, show the stored text.
    using CellFormatter = std::function<QString(int row, int column, const QString &stored)>;
    void setCellFormatter(CellFormatter formatter, const QList<int> &columns);
    bool formatsColumn(int column) const;
    // The rows as stored, for reading them without a QString per cell (an export).
    const ListRows &storedRows() const;
    void setCell(int row, int column, const QString &text);
    qint64 rowKey(int row) const;
    void setRowKey(int row, qint64 key);
    // Moves a row, with its cells, key and check boxes, so that it stands at index to.
    void moveRow(int from, int to);
    // Sorts the rows, with their keys and check boxes, by one column's cells: cells that read
    // wholly as numbers compare as numbers and come before the others, which compare as text
    // (case ignored first); rows that compare equal keep their order. The selected row stays selected where it lands (no change()
    // signal: the same row is selected); the shading stays by position. Apart, the rows are sorted
    // on a thread of their own (runApart) while the windows paint, so that a long list holds none
    // of them; nothing that runs meanwhile may change the rows.
    enum Sorting { Here, Apart };
    void sortByColumn(int column, Qt::SortOrder order = Qt::AscendingOrder, Sorting sorting = Here);

    // The alignment of one column's cells and heading (left by default).
    void setColumnAlignment(int column, Qt::Alignment alignment);
    Qt::Alignment columnAlignment(int column) const;

    // Selection: the selected row, -1 for none. Setting it (also to -1, or to a row that does not
    // exist, which leaves no row selected) emits change() when the selection changes.
    int listIndex() const;
    void setListIndex(int row);
    // The first cell of the selected row, "" when no row is selected.
    QString text() const;
    // When set, the user cannot leave the list without a selected row once one is selected;
    // otherwise a Ctrl+click on the selected row or a click below the last row clears it.
    void setSelectionRequired(bool required) { m_selectionRequired = required; }

    // Check-box columns: a check box is shown in front of the cell's text.
    void setCheckColumn(int column, bool on = true);
    bool isCheckColumn(int column) const;
    bool cellCheck(int row, int column) const;
    void setCellCheck(int row, int column, bool checked);

    // Shading of rows 0, 2, 4 ...; the other rows are white. An invalid colour turns shading off.
    void setShadeColor(const QColor &color);
    QColor shadeColor() const;

    // Rows can be reordered by dragging them with the mouse (off by default).
    void setDragReorderRows(bool on) { m_dragReorder = on; }
    bool dragReorderRows() const { return m_dragReorder; }

    void setDefaultRowHeight(int pixels);
    // Index of the top visible row.
    int scrollPosition() const;
    void setScrollPosition(int row);

signals:
    // The selected row changed, by the user or by code (emptying the list included).
    void change();
    // A heading was pressed; shift tells whether Shift was held.
    void headerPressed(int column, bool shift);
    void rowDoubleClicked(int row);
    // The user toggled the check box of a cell.
    void cellAction(int row, int column);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex &index, const QEvent *event = nullptr) const override;

private:
    void applyColumnWidths();
    void syncChange();
    void noteUserWidth(int column, int width);

    ListBoxModel *m_model;
    QString m_columnWidths;
    QHash<int, int> m_userWidths; // column -> pixels, for columns the user resized
    bool m_applyingWidths = false;
    bool m_headerMouseDown = false;
    bool m_userWidthsChanged = false;
    int m_lastIndex = -1;
    bool m_headerShift = false;
    bool m_selectionRequired = false;
    bool m_dragReorder = false;
    int m_dragRow = -1;
};
