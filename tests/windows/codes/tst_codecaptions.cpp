// Every caption and heading of the five code windows shows whole at the shipped fonts, and the
// labels beside the fields share one font size.

#include "apptest.h"
#include "controls/listbox.h"
#include "controls/uifonts.h"
#include "controls/windowregistry.h"
#include "windows/codes/aircraftwindow.h"
#include "windows/codes/airlinewindow.h"
#include "windows/codes/airportwindow.h"
#include "windows/codes/categorywindow.h"
#include "windows/codes/classeswindow.h"

#include <QHeaderView>
#include <QLabel>
#include <QTest>

// Opens each of the five code windows over a fresh database. It checks that every shown one-line
// caption fits its label and that the field captions share the small system font size. It also
// checks that no visible list column is narrower than its heading needs.
class TestCodeCaptions : public AppTest
{
    Q_OBJECT

private slots:
    void captionsShowWhole_data()
    {
        QTest::addColumn<QString>("window");
        for (const char *name : {"aircraftWindow", "airlineWindow", "airportWindow", "classesWindow", "categoryWindow"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }

    void captionsShowWhole()
    {
        QFETCH(QString, window);
        startWithDatabase();
        CodeWindow *w = nullptr;
        if (window == "aircraftWindow")
            w = WindowRegistry::instance<aircraftWindow>();
        else if (window == "airlineWindow")
            w = WindowRegistry::instance<airlineWindow>();
        else if (window == "airportWindow")
            w = WindowRegistry::instance<airportWindow>();
        else if (window == "classesWindow")
            w = WindowRegistry::instance<classesWindow>();
        else
            w = WindowRegistry::instance<categoryWindow>();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // The expected pixel size of every caption whose objectName starts with "StaticText".
        const int labelSize = UiFonts::smallSystem().pixelSize();
        for (QLabel *label : w->findChildren<QLabel *>()) {
            // Word-wrapped labels can spread their text over several lines, so a one-line width
            // says nothing about them; empty and hidden labels are skipped too.
            if (label->wordWrap() || label->text().isEmpty() || !label->isVisible())
                continue;
            // The labels are right-aligned: the caption's ink must start inside the label.
            const QFontMetrics metrics = label->fontMetrics();
            // The advance less a positive left bearing: for an advance of 60 and a bounding left
            // of 2, the ink is 58, and it must fit the label's contents width.
            const int ink = metrics.horizontalAdvance(label->text()) - qMax(0, metrics.boundingRect(label->text()).left());
            QVERIFY2(ink <= label->contentsRect().width(), qPrintable(label->objectName() + ": " + label->text()));
            // The captions of the fields (not the small record count) share one size.
            if (label->objectName().startsWith("StaticText"))
                QVERIFY2(label->font().pixelSize() == labelSize, qPrintable(label->objectName() + ": " + label->text()));
        }
        QHeaderView *header = w->resultList->horizontalHeader();
        for (int c = 0; c < header->count(); ++c) {
            if (header->isSectionHidden(c))
                continue;
            const QString heading = w->resultList->model()->headerData(c, Qt::Horizontal).toString();
            // The size hint is what the heading needs, so a narrower section would cut it off.
            QVERIFY2(header->sectionSize(c) >= header->sectionSizeHint(c), qPrintable(heading));
        }
    }
};

QTEST_MAIN(TestCodeCaptions)
#include "tst_codecaptions.moc"
