#include "apptest.h"

#include "controls/listbox.h"

#include <QFile>
#include <QRegularExpression>
#include <QTest>

// The flight window's help page describes the flight list the window shows: it names every
// visible heading of the list, so that a page describing other columns is caught.
class TestHelpFlightList : public FlightWindowTest
{
    Q_OBJECT

private slots:
    void pageNamesEveryVisibleHeading()
    {
        QFile file(QStringLiteral(VEXA_DATA_DIR "/../help/flightwindow.html"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QString text = QString::fromUtf8(file.readAll());
        text.remove(QRegularExpression(QStringLiteral("<[^>]*>")));
        text.replace(QRegularExpression(QStringLiteral("\\s+")), QStringLiteral(" "));

        openWindow();
        QVERIFY(list);
        int visible = 0;
        for (int c = 0; c < list->columnCount(); ++c) {
            if (list->isColumnHidden(c) || list->columnWidth(c) == 0)
                continue;
            ++visible;
            const QString heading = list->heading(c);
            QVERIFY2(text.contains(heading, Qt::CaseInsensitive),
                     qPrintable(QStringLiteral("flightwindow.html does not name the column \"%1\"").arg(heading)));
        }
        QVERIFY(visible > 0);
    }
};

QTEST_MAIN(TestHelpFlightList)
#include "tst_helpflightlist.moc"
