// The route map window driven through its controls: the two airport fields, their contextual
// look-up in the airport window and its pick-back, Plot Route, Show Route from the flight window,
// Route Maps... and what a paint puts on the canvas.

#include "windows/map/mapwindow.h"

#include "apptest.h"
#include "base/database.h"
#include "controls.h"
#include "controls/formattededit.h"
#include "controls/listbox.h"
#include "controls/windowregistry.h"
#include "data/common/flightfcns.h"
#include "data/map/mapscene.h"
#include "dbfixtures.h"
#include "windows/codes/airportwindow.h"
#include "windows/general/menubar1.h"
#include "windows/map/worldmapcanvas.h"

#include <QAction>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>

#include <sqlite3.h>

using namespace GreatCircle;
using namespace MapScene;

class TestMapWindow : public FlightWindowTest
{
    Q_OBJECT

    QPointer<mapWindow> m;

    // A fresh application whose airports are the few these tests use, with the map open and active.
    void openMap()
    {
        startWithDatabase();
        alter(t->databasePath(),
              {"insert into airports values ('LHR','Heathrow','London',51.4775,-0.461389,0)",
               "insert into airports values ('LGW','Gatwick','London',51.148056,-0.190278,0)",
               "insert into airports values ('JFK','John F Kennedy','New York',40.639751,-73.778925,-5)",
               "insert into airports values ('LAX','Los Angeles International','Los Angeles',33.9425,-118.408,-8)",
               "insert into airports values ('O''H','Quote','Quote City',10,10,0)",
               // Kept in lower case, as a reload or the import keeps a code.
               "insert into airports values ('cdg','Charles de Gaulle','Paris',49.009722,2.547778,1)"});
        m = WindowRegistry::instance<mapWindow>();
        QVERIFY(m);
        m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m));
    }

    // A contextual click in the field, answered with the menu item (0) or dismissed (-1).
    void contextClick(QLineEdit *field, int answer)
    {
        t->prompts->choosePopup(answer);
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field, &event);
    }

    QImage paintedMap() const { return m->worldmap->grab().toImage(); }

    QPoint markOf(const char *code) const
    {
        return plotCity(t->db(), QString::fromLatin1(code), kFromColor, QSize(800, 400))->at;
    }

    // Whether a mark's 3 x 3 outline stands at the point in the colour, its middle left open.
    static bool outlined(const QImage &image, const QPoint &at, const QColor &colour)
    {
        for (const QPoint corner : {QPoint(0, 0), QPoint(2, 0), QPoint(0, 2), QPoint(2, 2), QPoint(1, 0), QPoint(0, 1)})
            if (image.pixelColor(at + corner) != colour)
                return false;
        return image.pixelColor(at + QPoint(1, 1)) != colour;
    }

private slots:
    void layout()
    {
        openMap();
        QCOMPARE(m->windowTitle(), "Route Mapping");
        QCOMPARE(m->centralWidget()->size(), QSize(840, 530));
        QCOMPARE(m->minimumSize(), m->maximumSize());
        QCOMPARE(m->worldmap->geometry(), QRect(20, 14, 800, 400));
        QCOMPARE(m->worldmap->focusPolicy(), Qt::NoFocus);
        QCOMPARE(m->GroupBox1->geometry(), QRect(20, 417, 397, 100));
        QCOMPARE(m->GroupBox2->geometry(), QRect(448, 417, 372, 100));
        QCOMPARE(m->multiRoute->width(), 215);
        QCOMPARE(m->FromCity->palette().color(QPalette::Text), QColor(0xFF, 0x15, 0x24));
        QCOMPARE(m->ToCity->palette().color(QPalette::Text), QColor(0x0C, 0xFF, 0x00));
        QCOMPARE(m->PushButton1->text(), "Plot Route");
        QCOMPARE(m->distkm->toolTip(), "Multiroute distance in kilometers. Invalid cities are not included.");
        for (FormattedEdit *distance : {m->distMiS, m->distkmS, m->distMi, m->distkm})
            QVERIFY(distance->isReadOnly());
        QVERIFY(m->menuBar()->findChild<QMenu *>("UtilityMenu"));
    }

    void routeMapsMenuOpensTheMap()
    {
        startWithDatabase();
        QAction *item = MenuBar1::shared()->item("UtilityRouteMaps");
        QCOMPARE(item->shortcut(), QKeySequence("Ctrl+M"));
        item->trigger();
        m = WindowRegistry::existing<mapWindow>();
        QVERIFY(m && m->isVisible());
        item->trigger();
        QCOMPARE(WindowRegistry::existing<mapWindow>(), m.data());
    }

    // Each letter turns upper case with the caret at the end; a complete code is selected and looked up.
    void typingACode()
    {
        openMap();
        m->FromCity->setFocus();
        const QString typed = "lhr";
        for (int i = 0; i < typed.size(); ++i) {
            QTest::keyClick(m->FromCity, typed[i].toLatin1());
            QCOMPARE(m->FromCity->text(), typed.left(i + 1).toUpper());
            if (i < 2)
                QCOMPARE(m->FromCity->cursorPosition(), i + 1);
        }
        QCOMPARE(m->FromCity->selectedText(), "LHR");
        QCOMPARE(m->fromCityLong->text(), "London");
        QVERIFY(m->fromCityExists);
        // The next letter replaces the selected code.
        QTest::keyClicks(m->FromCity, "jfk");
        QCOMPARE(m->FromCity->text(), "JFK");
        QCOMPARE(m->fromCityLong->text(), "New York");
    }

    // What a text written into ToCity shows; an unknown or quoted code is simply not found.
    void lookUpOutcomes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("city");
        QTest::addColumn<bool>("exists");
        // clang-format off
        QTest::newRow("found") << "jfk" << "JFK" << "New York" << true;
        QTest::newRow("unknown") << "XXX" << "XXX" << "" << false;
        QTest::newRow("quote") << "o'h" << "O'H" << "Quote City" << true;
        QTest::newRow("quote unknown") << "a'b" << "A'B" << "" << false;
        QTest::newRow("too short") << "JF" << "JF" << "" << false;
        QTest::newRow("longer text") << "jfkx" << "JFKX" << "" << false;
        // clang-format on
    }
    void lookUpOutcomes()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QFETCH(QString, city);
        QFETCH(bool, exists);
        openMap();
        m->ToCity->setText("LHR");
        QVERIFY(m->toCityExists);
        m->ToCity->setText(text);
        QCOMPARE(m->ToCity->text(), shown);
        QCOMPARE(m->toCityLong->text(), city);
        QCOMPARE(m->toCityExists, exists);
        if (shown.size() != 3) {
            QCOMPARE(m->ToCity->cursorPosition(), shown.size());
            QVERIFY(!m->ToCity->hasSelectedText());
        }
        QVERIFY(t->prompts->shown.isEmpty());
        QVERIFY(!t->db().error());
    }

    // The single-route distances show only while the route is drawn.
    void singleRouteDistances()
    {
        openMap();
        m->FromCity->setText("LHR");
        m->ToCity->setText("JFK");
        paintedMap();
        const double miles = FlightFcns::CalcAirMiles(t->db(), "LHR", "JFK");
        QCOMPARE(m->distMiS->text(), milesText(miles));
        QCOMPARE(m->distkmS->text(), kilometresText(miles));
        m->ToCity->setText("JF");
        paintedMap();
        QCOMPARE(m->distMiS->text(), QString());
        QCOMPARE(m->distkmS->text(), QString());
    }

    // Airports written elsewhere and announced on the change notice are drawn again at the next paint.
    void airportsWrittenElsewhereAreDrawnAgain()
    {
        openMap();
        m->FromCity->setText("LHR");
        m->ToCity->setText("JFK");
        paintedMap();
        QVERIFY(t->db().execute("update airports set latitude = 48.8, longitude = 2.3 where airportCode = 'JFK'"));
        QVERIFY(t->db().commit());
        t->app->changes().replaceCodes(CodeTable::Airports);
        paintedMap();
        QCOMPARE(m->distMiS->text(), milesText(FlightFcns::CalcAirMiles(t->db(), "LHR", "JFK")));
        QVERIFY(FlightFcns::CalcAirMiles(t->db(), "LHR", "JFK") < 300);
    }

    // The codes in the two fields are looked up again when the airports change: a code added since is
    // named and marked, a renamed one shows its new city, a deleted one neither.
    void airportsWrittenElsewhereNameTheCodesAgain()
    {
        openMap();
        m->FromCity->setText("XYZ");
        m->ToCity->setText("LHR");
        paintedMap();
        QVERIFY(!m->fromCityExists);
        QCOMPARE(m->fromCityLong->text(), QString());
        QVERIFY(t->db().execute("insert into airports values ('xyz','Somewhere','Xyz City',30,30,0)"));
        QVERIFY(t->db().execute("update airports set cityName = 'Londres' where airportCode = 'LHR'"));
        QVERIFY(t->db().commit());
        t->app->changes().replaceCodes(CodeTable::Airports);
        QCOMPARE(m->fromCityLong->text(), "Xyz City");
        QCOMPARE(m->toCityLong->text(), "Londres");
        QVERIFY(m->fromCityExists && m->toCityExists);
        paintedMap();
        QCOMPARE(m->distMiS->text(), milesText(FlightFcns::CalcAirMiles(t->db(), "XYZ", "LHR")));

        QVERIFY(t->db().execute("delete from airports where airportCode = 'LHR'"));
        QVERIFY(t->db().commit());
        t->app->changes().replaceCodes(CodeTable::Airports);
        QCOMPARE(m->toCityLong->text(), QString());
        QVERIFY(!m->toCityExists);
        QVERIFY(m->fromCityExists);
        paintedMap();
        QCOMPARE(m->distMiS->text(), QString());
        // The fields keep their text.
        QCOMPARE(m->FromCity->text(), "XYZ");
        QCOMPARE(m->ToCity->text(), "LHR");
    }

    void contextMenuDismissed()
    {
        openMap();
        contextClick(m->ToCity, -1);
        QCOMPARE(t->prompts->shown, QStringList{"Lookup Airport Code..."});
        QVERIFY(!WindowRegistry::existing<airportWindow>());
    }

    // An empty field asks for a city name; a filled one looks its code up, whatever the popup held.
    void contextLookUp_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<int>("item");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QStringList>("listed");
        // clang-format off
        QTest::newRow("empty field") << "" << 1 << "" << QStringList{};
        QTest::newRow("filled field") << "lgw" << 0 << "LGW" << QStringList{"LGW"};
        // clang-format on
    }
    void contextLookUp()
    {
        QFETCH(QString, code);
        QFETCH(int, item);
        QFETCH(QString, value);
        QFETCH(QStringList, listed);
        openMap();
        // An airport window left on "Airport Name" by the user.
        auto *codes = WindowRegistry::instance<airportWindow>();
        codes->lookupItem->setCurrentIndex(2);
        codes->cityLookupResults->deleteAllRows();
        m->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m));

        m->ToCity->setText(code);
        t->prompts->choosePopup(0);
        QVERIFY(m->ToCity_MouseDown(QPoint(5, 5)));
        QCOMPARE(codes->caller, "ToCity mapWindow");
        QCOMPARE(codes->lookupItem->currentIndex(), item);
        QCOMPARE(codes->lookupValue->text(), value);
        QCOMPARE(listColumn(codes->cityLookupResults, 0), listed);
        QCOMPARE(codes->focusWidget(), codes->lookupValue);
        QTRY_VERIFY(codes->isActiveWindow());
    }

    // A double-click in the airport window writes the code into the map field that asked for it.
    void pickedCodeFillsTheField()
    {
        openMap();
        m->FromCity->setText("LHR");
        contextClick(m->ToCity, 0);
        auto *codes = WindowRegistry::existing<airportWindow>();
        QVERIFY(codes);
        codes->lookupValue->setText("York");
        codes->pushLookup();
        QCOMPARE(listColumn(codes->cityLookupResults, 0), QStringList{"JFK"});
        ListBox *list = codes->cityLookupResults;
        const QPoint row = list->visualRect(list->model()->index(0, 0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row);
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, row);
        QTRY_VERIFY(!WindowRegistry::existing<airportWindow>());
        QCOMPARE(m->ToCity->text(), "JFK");
        QCOMPARE(m->ToCity->selectedText(), "JFK");
        QCOMPARE(m->toCityLong->text(), "New York");
        QVERIFY(m->toCityExists);
        QCOMPARE(m->focusWidget(), m->ToCity);
    }

    void plotRoute()
    {
        openMap();
        m->multiRoute->setFocus();
        QTest::keyClicks(m->multiRoute, "lhr, jfk,lax");
        QTest::keyClick(m->multiRoute, Qt::Key_Return);
        QCOMPARE(m->multiRoute->text(), "LHR, JFK,LAX");
        QCOMPARE(m->multiRoute->cursorPosition(), 12);
        QVERIFY(!m->multiRoute->hasSelectedText());
        QVERIFY(m->plotTheRoute);
        paintedMap();
        const double miles = FlightFcns::CalcAirMiles(t->db(), "JFK", "LHR") + FlightFcns::CalcAirMiles(t->db(), "LAX", "JFK");
        QCOMPARE(m->distMi->text(), milesText(miles));
        QCOMPARE(m->distkm->text(), kilometresText(miles));
        // Emptied after Plot Route: the next paint draws no chain and totals 0.
        m->multiRoute->clear();
        paintedMap();
        QCOMPARE(m->distMi->text(), "0");
    }

    // Marks are outlined 3 x 3 squares of their colour; the route and the legs are drawn in theirs.
    void painting()
    {
        openMap();
        const QPoint lhr = markOf("LHR");
        const QPoint jfk = markOf("JFK");
        QImage image = paintedMap();
        QVERIFY(!outlined(image, lhr, kFromColor));

        m->FromCity->setText("LHR");
        QVERIFY(outlined(paintedMap(), lhr, kFromColor));
        m->FromCity->clear();
        m->ToCity->setText("JFK");
        QVERIFY(outlined(paintedMap(), jfk, kToColor));

        m->FromCity->setText("LHR");
        const auto route = MapScene::plotRoute(t->db(), "LHR", "JFK", kRouteColor, QSize(800, 400));
        const QList<QPoint> &marks = route->runs.first().marks();
        image = paintedMap();
        for (const QPoint &p : {marks[marks.size() / 4], marks[marks.size() / 2], marks[3 * marks.size() / 4]})
            QCOMPARE(image.pixelColor(p), kRouteColor);

        m->multiRoute->setText("LHR,LAX");
        m->PushButton1->click();
        const auto leg = MapScene::plotRoute(t->db(), "LAX", "LHR", kMultiColor, QSize(800, 400));
        const QList<QPoint> &legMarks = leg->runs.first().marks();
        image = paintedMap();
        QCOMPARE(image.pixelColor(legMarks[legMarks.size() / 2]), kMultiColor);
        QCOMPARE(image.pixelColor(markOf("LAX") + QPoint(2, 2)), kMultiColor);
    }

    // A code stored in lower case is named, marked, joined and measured whatever case is typed.
    void codeStoredInLowerCase()
    {
        openMap();
        const QPoint paris = projected(Position{49.009722, 2.547778}, QSize(800, 400));
        m->FromCity->setText("cdg");
        QCOMPARE(m->FromCity->text(), "CDG");
        QCOMPARE(m->fromCityLong->text(), "Paris");
        QVERIFY(m->fromCityExists);
        QVERIFY(outlined(paintedMap(), paris, kFromColor));
        m->ToCity->setText("LHR");
        paintedMap();
        const double miles = FlightFcns::CalcAirMiles(t->db(), "cdg", "LHR");
        QVERIFY(miles > 0);
        QCOMPARE(m->distMiS->text(), milesText(miles));

        m->multiRoute->setText("lhr,Cdg,jfk");
        m->PushButton1->click();
        const QImage image = paintedMap();
        QCOMPARE(image.pixelColor(paris + QPoint(2, 2)), kMultiColor);
        QCOMPARE(m->distMi->text(), milesText(miles + FlightFcns::CalcAirMiles(t->db(), "JFK", "cdg")));
    }

    // A repaint draws the scene kept from the last change: it runs no statement.
    void repaintLooksNothingUp()
    {
        openMap();
        m->FromCity->setText("LHR");
        m->ToCity->setText("JFK");
        m->multiRoute->setText("LHR,JFK,LAX");
        m->PushButton1->click();
        m->worldmap->repaint();
        int statements = 0;
        sqlite3_trace_v2(
            t->db().handle(), SQLITE_TRACE_STMT,
            [](unsigned, void *count, void *, void *) {
                ++*static_cast<int *>(count);
                return 0;
            },
            &statements);
        m->worldmap->repaint();
        m->worldmap->repaint();
        sqlite3_trace_v2(t->db().handle(), 0, nullptr, nullptr);
        QCOMPARE(statements, 0);
        // A change of the route builds it again.
        m->ToCity->setText("LAX");
        paintedMap();
        QCOMPARE(m->distMiS->text(), milesText(FlightFcns::CalcAirMiles(t->db(), "LHR", "LAX")));
    }

    // Distances read right where "." groups thousands.
    void distancesUnderGerman()
    {
        openMap();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        m->FromCity->setText("LHR");
        m->ToCity->setText("JFK");
        paintedMap();
        const QString shown = m->distMiS->displayText();
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QVERIFY2(QRegularExpression("^3\\.4\\d\\d$").match(shown).hasMatch(), qPrintable(shown));
    }

    // Show Route hands the flight's codes over; the same codes again change nothing and look nothing up.
    void showRoute()
    {
        openWindow();
        auto selectFlight = [this](const QString &number) {
            for (int row = 0; row < list->listCount(); ++row)
                if (list->cell(row, 2) == number)
                    list->setListIndex(row);
        };
        selectFlight("117"); // LHR to JFK
        QVERIFY(w->showRoute->isEnabled());
        w->showRoute->click();
        m = WindowRegistry::existing<mapWindow>();
        QVERIFY(m);
        QCOMPARE(m->FromCity->text(), "LHR");
        QCOMPARE(m->ToCity->text(), "JFK");
        QCOMPARE(m->fromCityLong->text(), "London");
        QCOMPARE(m->toCityLong->text(), "New York");
        QTRY_VERIFY(m->isActiveWindow());

        alter(t->databasePath(), {"update airports set cityName = 'Renamed'"});
        w->activateWindow();
        w->showRoute->click();
        QCOMPARE(m->fromCityLong->text(), "London");
        QCOMPARE(m->toCityLong->text(), "New York");
        QTRY_VERIFY(m->isActiveWindow());

        selectFlight("902"); // LHR to FRA
        w->showRoute->click();
        QCOMPARE(m->ToCity->text(), "FRA");
        QCOMPARE(m->toCityLong->text(), "Renamed");
        QCOMPARE(WindowRegistry::existing<mapWindow>(), m.data());
    }

    void reopenedWindowStartsEmpty()
    {
        openMap();
        m->FromCity->setText("LHR");
        m->ToCity->setText("JFK");
        m->multiRoute->setText("LHR,JFK");
        m->PushButton1->click();
        paintedMap();
        m->close();
        QTRY_VERIFY(!m);
        m = WindowRegistry::instance<mapWindow>();
        for (QLineEdit *field : std::initializer_list<QLineEdit *>{m->FromCity, m->ToCity, m->multiRoute, m->distMiS, m->distkmS,
                                                                   m->distMi, m->distkm})
            QCOMPARE(field->text(), QString());
        QVERIFY(!m->fromCityExists && !m->toCityExists && !m->plotTheRoute && !m->cityExists);
        QCOMPARE(m->fromCityLong->text(), QString());
    }
};

QTEST_MAIN(TestMapWindow)
#include "tst_mapwindow.moc"
