// Formatted fields in several locales: what they show, the number they read back, and a grouped
// number typed into the flight window's frequent flyer miles.

#include "controls/formattededit.h"

#include "apptest.h"
#include "base/valstr.h"
#include "controls/listbox.h"
#include "dbfixtures.h"
#include "shownflight.h"
#include "windows/flights/vexawindow.h"

#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTest>

namespace {

// Sets the default locale for one test and puts US English back afterwards.
struct LocaleForTest
{
    explicit LocaleForTest(const QString &name) { QLocale::setDefault(QLocale(name)); }
    ~LocaleForTest() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }
};

// The masks the windows use: distances on the map, miles in the flight window, coordinates of an
// airport, an airline's ticketing code.
const char *const kMasks[] = {"#,##0", "###,###", "-##0.0#######", "000;000;"};

const QChar kNarrow(0x202F);

} // namespace

class TestFormattedEdit : public FlightWindowTest
{
    Q_OBJECT

private slots:
    void readsAndShows_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("mask");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("number"); // Str of the value read, or "none"
        QTest::addColumn<QString>("shown");
        const QString narrow(kNarrow);
        // clang-format off
        // What the map puts into its distance fields: the text the mask writes.
        // clang-format off
        QTest::newRow("en_US map distance") << "en_US" << "#,##0" << "3,440" << "3440" << "3,440";
        QTest::newRow("de_DE map distance") << "de_DE" << "#,##0" << "3.440" << "3440" << "3.440";
        QTest::newRow("fr_FR map distance") << "fr_FR" << "#,##0" << "3" + narrow + "440" << "3440" << "3" + narrow + "440";
        QTest::newRow("de_DE millions") << "de_DE" << "#,##0" << "1.234.567" << "1234567" << "1.234.567";
        QTest::newRow("de_DE negative") << "de_DE" << "#,##0" << "-3.440" << "-3440" << "-3.440";
        // Raw values set by the windows, with "." as the decimal point.
        QTest::newRow("en_US raw miles") << "en_US" << "###,###" << "3440.25" << "3440.25" << "3,440";
        QTest::newRow("de_DE raw miles") << "de_DE" << "###,###" << "3440.25" << "3440.25" << "3.440";
        QTest::newRow("de_DE raw decimals") << "de_DE" << "#,##0" << "3.44" << "3.44" << "3";
        QTest::newRow("fr_FR raw miles") << "fr_FR" << "###,###" << "4300" << "4300" << "4" + narrow + "300";
        // Typed in the locale's grouping; a separator out of place is no grouping.
        QTest::newRow("de_DE typed grouped") << "de_DE" << "###,###" << "12.345" << "12345" << "12.345";
        QTest::newRow("de_DE separator out of place") << "de_DE" << "###,###" << "34.40" << "34.4" << "34";
        QTest::newRow("fr_FR typed with a blank") << "fr_FR" << "###,###" << "12 345" << "12345" << "12" + narrow + "345";
        QTest::newRow("fr_FR typed with a no-break space")
            << "fr_FR" << "###,###" << QString("12") + QChar(0x00A0) + "345" << "12345" << "12" + narrow + "345";
        QTest::newRow("en_US typed grouped") << "en_US" << "###,###" << "12,345" << "12345" << "12,345";
        QTest::newRow("en_US comma out of place") << "en_US" << "###,###" << "1,5" << "none" << "1,5";
        // Coordinates: no grouping, "." as the decimal point in every locale.
        QTest::newRow("en_US latitude") << "en_US" << "-##0.0#######" << "51.4775" << "51.4775" << "51.4775";
        QTest::newRow("de_DE latitude") << "de_DE" << "-##0.0#######" << "51.4775" << "51.4775" << "51.4775";
        QTest::newRow("de_DE longitude") << "de_DE" << "-##0.0#######" << "-0.461389" << "-0.461389" << "-0.461389";
        QTest::newRow("fr_FR longitude") << "fr_FR" << "-##0.0#######" << "-73.778925" << "-73.778925" << "-73.778925";
        QTest::newRow("de_DE three decimals") << "de_DE" << "-##0.0#######" << "1.234" << "1.234" << "1.234";
        // Texts that hold no number are shown as they are.
        QTest::newRow("not a number") << "de_DE" << "#,##0" << "abc" << "none" << "abc";
        QTest::newRow("inf") << "en_US" << "-##0.0#######" << "inf" << "none" << "inf";
        QTest::newRow("nan") << "de_DE" << "###,###" << "nan" << "none" << "nan";
        QTest::newRow("empty") << "fr_FR" << "###,###" << "" << "none" << "";
        // clang-format on
        // clang-format on
    }

    void readsAndShows()
    {
        QFETCH(QString, locale);
        QFETCH(QString, mask);
        QFETCH(QString, text);
        QFETCH(QString, number);
        QFETCH(QString, shown);
        LocaleForTest inLocale(locale);
        FormattedEdit field;
        field.setDisplayFormat(mask);
        field.setText(text);
        const auto value = field.value();
        QCOMPARE(value ? Str(*value) : QString("none"), number);
        QCOMPARE(field.displayText(), shown);
        QCOMPARE(field.numberText(), value ? number : text);
    }

    // Whatever a field shows, set back into it, shows the same and reads as the number shown.
    void readsBackWhatItShows_data()
    {
        QTest::addColumn<QString>("locale");
        // clang-format off
        QTest::newRow("en_US") << "en_US";
        QTest::newRow("de_DE") << "de_DE";
        QTest::newRow("fr_FR") << "fr_FR";
        QTest::newRow("es_ES") << "es_ES";
        QTest::newRow("de_CH") << "de_CH";
        // clang-format on
    }

    void readsBackWhatItShows()
    {
        QFETCH(QString, locale);
        LocaleForTest inLocale(locale);
        for (const char *mask : kMasks) {
            for (double v : {0.6, 7.0, 406.2, 3440.49, 12345.0, 1234567.8, -73.778925, 51.4775}) {
                FormattedEdit field;
                field.setDisplayFormat(QString::fromLatin1(mask));
                field.setText(Str(v));
                const QString shown = field.displayText();
                field.setText(shown);
                const QString context = QString("%1 %2 %3: %4").arg(locale, mask, Str(v), shown);
                QVERIFY2(field.displayText() == shown, qPrintable(context));
                if (!shown.isEmpty())
                    QVERIFY2(field.value() && Format(*field.value(), QString::fromLatin1(mask)) == shown, qPrintable(context));
            }
        }
    }

    // Under German, the flight window shows miles and kilometres grouped with ".", and frequent
    // flyer miles typed that way are shown and stored as the number typed.
    void flightWindowInGerman()
    {
        LocaleForTest inLocale("de_DE");
        openWindow();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        list->setListIndex(1);
        const qint64 rowid = shownFlightRowid(w);
        auto *miles = control<FormattedEdit>("fltMiles");
        auto *ffMiles = control<FormattedEdit>("ffMiles");
        const double distance = miles->value().value_or(0);
        QVERIFY(distance > 1000);
        QCOMPARE(miles->displayText(), Format(distance, "###,###"));
        QVERIFY(miles->displayText().contains('.'));
        QCOMPARE(control<QLabel>("fltKm")->text(), " " + Format(distance * 1.609344, "#,##0") + " km");

        ffMiles->setFocus();
        QTRY_VERIFY(ffMiles->hasFocus());
        ffMiles->selectAll();
        QTest::keyClick(ffMiles, Qt::Key_Backspace);
        QTest::keyClicks(ffMiles, "12.345");
        QTest::keyClick(ffMiles, Qt::Key_Tab);
        QTRY_VERIFY(!ffMiles->hasFocus());
        QCOMPARE(ffMiles->displayText(), QString("12.345"));
        control<QPushButton>("SaveRec")->click();
        QCOMPARE(t->prompts->shown, QStringList());
        QCOMPARE(rows(t->db(), "select ffMiles from flightlog where rowid = " + QString::number(rowid)), QStringList{"12345"});
    }
};

QTEST_MAIN(TestFormattedEdit)
#include "tst_formattededit.moc"
