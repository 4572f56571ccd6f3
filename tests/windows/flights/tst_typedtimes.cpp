// Times typed into the flight form as people write them, on either clock: what Save stores, and
// how Save and Do Find refuse a time typed only in part instead of dropping it.

#include "apptest.h"
#include "controls/listbox.h"
#include "dbfixtures.h"
#include "timekeysmodel.h"
#include "windows/flights/timefield.h"
#include "windows/general/menubar1.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>

#include <utility>

namespace {

// The control characters that stand for Cut (Ctrl+X) and Delete in a run of keys.
const QChar kCut(0x18);
const QChar kDelete(0x7f);

// Up to ten keys, each drawn alone.
QString anyKeys(QRandomGenerator &random)
{
    const QString pool = QStringLiteral("0011223456789012:.\t\t<\b\bap--") + kCut + kDelete;
    QString keys;
    for (int i = 1 + random.bounded(10); i > 0; --i)
        keys += pool.at(random.bounded(pool.size()));
    return keys;
}

// A time typed and then mended, as people do: half start with four digits typed whole, then come
// up to seven strokes, each a digit or two, a move, an erasure or another key.
QString aTimeMended(QRandomGenerator &random)
{
    auto digit = [&random] { return QChar('0' + random.bounded(10)); };
    auto oneOf = [&random](const QString &keys) { return keys.at(random.bounded(keys.size())); };
    QString keys;
    for (int i = random.bounded(2) == 0 ? 4 : 0; i > 0; --i)
        keys += digit();
    for (int i = 1 + random.bounded(7); i > 0; --i) {
        switch (random.bounded(4)) {
        case 0:
            keys += digit();
            if (random.bounded(2) == 0)
                keys += digit();
            break;
        case 1:
            keys += oneOf(QStringLiteral("<<\t"));
            break;
        case 2:
            keys += oneOf(QStringLiteral("-\b"));
            break;
        default:
            keys += oneOf(QStringLiteral(":.ap") + kCut + kDelete);
        }
    }
    return keys;
}

QString incomplete(const QString &label, bool hours)
{
    return "Error\n\nThe " + label
           + (hours ? " has hours but no minutes: enter its minutes, or clear its hours"
                    : " has minutes but no hours: enter its hours, or clear its minutes")
           + " to leave it empty.";
}

} // namespace

class TestTypedTimes : public FlightWindowTest
{
    Q_OBJECT

    // The flight window, active, over the small log on that clock.
    void openActive(const QString &clock)
    {
        openWindow(clock);
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
    }

    QLineEdit *part(const char *time, const char *name) const
    {
        return control<TimeField>(time)->findChild<QLineEdit *>(QString::fromLatin1(name));
    }

    // Clicks into the hours of a time control and types, each key going where the focus is then:
    // "\t" is Tab, "<" Shift+Tab (Backtab with Shift, as the desktop delivers it), "\b" Backspace,
    // kCut Ctrl+X and kDelete the Delete key.
    void typeTime(const char *time, const QString &keys)
    {
        QTest::mouseClick(part(time, "hrs"), Qt::LeftButton);
        QTRY_VERIFY(part(time, "hrs")->hasFocus());
        for (const QChar key : keys)
            typeKey(key);
    }

    static void typeKey(QChar key)
    {
        QWidget *focus = QApplication::focusWidget();
        if (key == QLatin1Char('<'))
            QTest::keyClick(focus, Qt::Key_Backtab, Qt::ShiftModifier);
        else if (key == kCut)
            QTest::keyClick(focus, Qt::Key_X, Qt::ControlModifier);
        else if (key == kDelete)
            QTest::keyClick(focus, Qt::Key_Delete);
        else
            QTest::keyClick(focus, key.toLatin1());
    }

    // "field.part" of the time part that has the focus, or "" for any other widget.
    QString focusedPart() const
    {
        QWidget *focus = QApplication::focusWidget();
        auto *time =
            focus ? qobject_cast<TimeField *>(focus->parentWidget() ? focus->parentWidget()->parentWidget() : nullptr) : nullptr;
        return time ? time->objectName() + "." + focus->objectName() : QString();
    }

    void press(const char *button) { QTest::mouseClick(control<QPushButton>(button), Qt::LeftButton); }

    // Add, and the airline and airports that Save needs of a new flight.
    void addFlight()
    {
        press("AddRec");
        control<QLineEdit>("fltAirline")->setText("BA");
        control<QLineEdit>("FromCity")->setText("LHR");
        control<QLineEdit>("ToCity")->setText("FRA");
    }

    QString stored(const QString &column, qint64 rowid)
    {
        return rows(t->db(), "select " + column + " from flightlog where rowid = " + QString::number(rowid)).value(0);
    }

private slots:
    // The newest flight, its scheduled departure stored as 09:30, shown and retyped.
    void typedTimeIsStored_data()
    {
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("message");
        const QString noHour = "Error\n\nThe Scheduled Departure Time shows 17:45 AM, which is not a time on the 12-hour "
                               "clock: correct it, or clear it to leave it empty.";
        // clang-format off
        QTest::newRow("24: 2130") << "24" << "2130" << "21:30:00" << "";
        QTest::newRow("24: 1045") << "24" << "1045" << "10:45:00" << "";
        QTest::newRow("24: 17:45") << "24" << "17:45" << "17:45:00" << "";
        QTest::newRow("24: 9:30p") << "24" << "9:30p" << "21:30:00" << "";
        QTest::newRow("12: 1045") << "12" << "1045" << "10:45:00" << "";
        QTest::newRow("12: 9:30p") << "12" << "9:30p" << "21:30:00" << "";
        // Not 12-hour forms, refused as typed: 2 is a whole hour there, so the 0 lands in the AM/PM
        // part; 17 is no hour at all.
        QTest::newRow("12: 2130") << "12" << "2130" << "09:30:00"
                                  << "Error\n\nThe Scheduled Departure Time shows 02:13 0, which is not a time on the "
                                     "12-hour clock: correct it, or clear it to leave it empty.";
        QTest::newRow("12: 17:45") << "12" << "17:45" << "09:30:00" << noHour;
        // The digit in the AM/PM part goes with the hours and minutes it came after: both emptied,
        // by "-" or Backspace, are no time, stored without a message; one emptied asks for the other.
        QTest::newRow("12: 2130, - in the minutes and the hours") << "12" << "2130<-<-" << "<NULL>" << "";
        QTest::newRow("12: 2130, Backspace over the minutes and the hours") << "12" << "2130<\b\b\b\b" << "<NULL>" << "";
        QTest::newRow("12: 2130, - in the minutes") << "12" << "2130<-" << "09:30:00"
                                                    << incomplete("Scheduled Departure Time", true);
        QTest::newRow("12: 2130, - in the hours") << "12" << "2130<<-" << "09:30:00"
                                                  << incomplete("Scheduled Departure Time", false);
        QTest::newRow("24: - in the minutes and the hours") << "24" << "-\t-" << "<NULL>" << "";
        // clang-format on
    }
    void typedTimeIsStored()
    {
        QFETCH(QString, clock);
        QFETCH(QString, keys);
        openActive(clock);
        alter(t->databasePath(), {"update flightlog set fromScheduled = '09:30:00' where rowid = 6"});
        press("FindAll");
        QCOMPARE(list->listIndex(), 0);
        QCOMPARE(part("fromScheduled", "hrs")->text(), QString("09"));
        QCOMPARE(part("fromScheduled", "AmPm")->text(), QString(clock == "12" ? "AM" : ""));

        typeTime("fromScheduled", keys);
        press("SaveRec");
        QTEST(stored("fromScheduled", 6), "stored");
        QFETCH(QString, message);
        QCOMPARE(t->prompts->messages, message.isEmpty() ? QStringList() : QStringList{message});
    }

    // A flight departing 09:00/09:30 and arriving 17:00/17:20, its actual departure retyped: the
    // Tab after hours that moved on by themselves stays in the minutes, so that hours, Tab, minutes
    // gives the time it always gave; keys that form no time on the clock are refused at Save,
    // which names the time and keeps every stored one.
    void hoursTabMinutes_data()
    {
        QTest::addColumn<QString>("clock");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("fromActual"); // stored afterwards; the other three stay
        QTest::addColumn<QString>("shown");      // the refused time as the message quotes it

        // clang-format off
        QTest::newRow("24: 21, Tab, 30") << "24" << "21\t30" << "21:30:00" << "";
        QTest::newRow("24: 2130") << "24" << "2130" << "21:30:00" << "";
        QTest::newRow("24: 8, Tab, 15") << "24" << "8\t15" << "08:15:00" << "";
        // Shift+Tab right after the hours moved on goes back to them; the next field keeps its time.
        QTest::newRow("24: 21, Shift+Tab, 19, Tab, 30") << "24" << "21<19\t30" << "19:30:00" << "";
        QTest::newRow("24: 2, Tab, 30 (Tab from the hours)") << "24" << "2\t30" << "02:30:00" << "";
        QTest::newRow("24: 9:30, p") << "24" << "9:30p" << "21:30:00" << "";
        QTest::newRow("24: 2530") << "24" << "2530" << "09:30:00" << "25:30";
        QTest::newRow("24: 1260") << "24" << "1260" << "09:30:00" << "12:60";
        QTest::newRow("24: 99:99") << "24" << "99:99" << "09:30:00" << "99:99";
        QTest::newRow("24: a third minute digit is refused") << "24" << "21456" << "21:45:00" << "";
        QTest::newRow("12: 10, Tab, 45") << "12" << "10\t45" << "10:45:00" << "";
        QTest::newRow("12: 9, Tab, 30, Tab, p") << "12" << "9\t30\tp" << "21:30:00" << "";
        QTest::newRow("12: 2:30p") << "12" << "2:30p" << "14:30:00" << "";
        QTest::newRow("12: 230p") << "12" << "230p" << "14:30:00" << "";
        QTest::newRow("12: 930p") << "12" << "930p" << "21:30:00" << "";
        QTest::newRow("12: 23:59") << "12" << "23:59" << "09:30:00" << "23:59 AM";
        QTest::newRow("12: 1330") << "12" << "1330" << "09:30:00" << "13:30 AM";
        // Digits typed into the AM/PM part stay there, and Save names the time; before, they were
        // dropped and the hours and minutes before them stored, and the next field took the rest.
        QTest::newRow("12: 2359") << "12" << "2359" << "09:30:00" << "02:35 9";
        QTest::newRow("12: 2359 over PM") << "12" << "p2359" << "09:30:00" << "02:35 9";
        QTest::newRow("12: 2130p") << "12" << "2130p" << "09:30:00" << "02:13 0";
        QTest::newRow("12: 10, Tab, 45, Tab, 11, Tab, 30") << "12" << "10\t45\t11\t30" << "09:30:00" << "10:45 11";
        // Erased, or the time typed anew, they go.
        QTest::newRow("12: 2130, Backspace, p") << "12" << "2130\bp" << "14:13:00" << "";
        QTest::newRow("12: 2130, back to the hours, 930p") << "12" << "2130<<930p" << "21:30:00" << "";
        // clang-format on
    }
    void hoursTabMinutes()
    {
        QFETCH(QString, clock);
        QFETCH(QString, keys);
        openActive(clock);
        alter(t->databasePath(), {"update flightlog set fromScheduled = '09:00:00', fromActual = '09:30:00', "
                                  "toScheduled = '17:00:00', toActual = '17:20:00' where rowid = 6"});
        press("FindAll");
        QCOMPARE(list->listIndex(), 0);
        const QString columns = "fromScheduled, toScheduled, toActual";
        const QStringList others = rows(t->db(), "select " + columns + " from flightlog where rowid = 6");

        typeTime("fromActual", keys);
        press("SaveRec");
        QTEST(stored("fromActual", 6), "fromActual");
        QCOMPARE(rows(t->db(), "select " + columns + " from flightlog where rowid = 6"), others);
        QFETCH(QString, shown);
        const QString refused = "Error\n\nThe Actual Departure Time shows " + shown + ", which is not a time on the " + clock
                                + "-hour clock: correct it, or clear it to leave it empty.";
        QCOMPARE(t->prompts->messages, shown.isEmpty() ? QStringList() : QStringList{refused});
    }

    // Hours loaded from the log show two digits, as typed ones do once left.
    void loadedHoursShowTwoDigits()
    {
        openActive("24");
        alter(t->databasePath(), {"update flightlog set fromActual = '03:00:00' where rowid = 6"});
        press("FindAll");
        QCOMPARE(part("fromActual", "hrs")->text(), QString("03"));
        typeTime("fromScheduled", "3\t00");
        QCOMPARE(part("fromScheduled", "hrs")->text(), QString("03"));
    }

    // Generated runs of keys typed into the time fields of the newest flight, then Save: the focus
    // after each key, the four stored times and whether Save refuses follow the model; nothing else
    // of the flight changes.
    void generatedKeys_data()
    {
        QTest::addColumn<int>("clock");
        QTest::newRow("24-hour clock") << 24;
        QTest::newRow("12-hour clock") << 12;
    }
    void generatedKeys()
    {
        QFETCH(int, clock);
        openActive(QString::number(clock));
        const QString times = TimeKeysModel::fields.join(", ");
        const QString others = "select fltDate, fltAirline, fltNum, fromCity, toCity, toDate, remarks, fltMiles, ffMiles, "
                               "fltClass, fltSeat, aircraftCode, aircraftRegNum, fltCategory from flightlog";
        press("SaveRec"); // what Save stores of the untouched flight
        const QStringList before = rows(t->db(), others);
        QRandomGenerator random(clock);
        int refusals = 0;
        for (int round = 0; round < 200; ++round) {
            QStringList loaded;
            QStringList assignments;
            for (const QString &field : TimeKeysModel::fields) {
                loaded << (random.bounded(6) == 0 ? QStringLiteral("NULL")
                                                  : QString::asprintf("%02d:%02d:00", random.bounded(24), random.bounded(60)));
                assignments << field + " = " + (loaded.last() == "NULL" ? loaded.last() : "'" + loaded.last() + "'");
            }
            alter(t->databasePath(), {"update flightlog set " + assignments.join(", ") + " where rowid = 6"});
            press("FindAll");
            QCOMPARE(list->listIndex(), 0);
            t->prompts->clear();

            const QString keys = round % 2 == 0 ? anyKeys(random) : aTimeMended(random);
            const int start = random.bounded(4);
            const TimeKeysModel::Outcome expected = TimeKeysModel::type(clock, loaded, start, keys);
            const QString run =
                QString("keys \"%1\" from %2 over %3")
                    .arg(QString(keys).replace("\t", "\\t").replace("\b", "\\b").replace(kCut, "^X").replace(kDelete, "<Del>"),
                         TimeKeysModel::fields.at(start), loaded.join(" "));
            const QByteArray name = TimeKeysModel::fields.at(start).toLatin1();
            QTest::mouseClick(part(name.constData(), "hrs"), Qt::LeftButton);
            QTRY_VERIFY(part(name.constData(), "hrs")->hasFocus());
            QStringList focus;
            for (qsizetype i = 0; i < expected.focus.size(); ++i) {
                typeKey(keys.at(i));
                focus << focusedPart();
            }
            QVERIFY2(focus == expected.focus,
                     qPrintable(run + ": focus " + focus.join(",") + ", expected " + expected.focus.join(",")));

            press("SaveRec");
            const QString stored =
                rows(t->db(), "select " + times + " from flightlog where rowid = 6").value(0).replace("<NULL>", "NULL");
            // Whatever the model says of the keys, no digit lands in a field they did not reach by
            // the click, a Tab or a Shift+Tab.
            const QStringList storedTimes = stored.split('|');
            for (int f = 0; f < TimeKeysModel::fields.size(); ++f)
                QVERIFY2(expected.reached.contains(f) || storedTimes.value(f) == loaded.at(f),
                         qPrintable(run + ": " + TimeKeysModel::fields.at(f) + " stored " + storedTimes.value(f)
                                    + ", which the keys never reached"));
            QVERIFY2(stored == expected.stored.join("|"),
                     qPrintable(run + ": stored " + stored + ", expected " + expected.stored.join("|")));
            // Save names the first refused time in the order it checks them, and says why: the
            // whole message for a time half typed, its start for one that is none on the clock.
            const std::pair<int, const char *> checked[] = {{0, "Scheduled Departure Time"},
                                                            {2, "Actual Departure Time"},
                                                            {1, "Scheduled Arrival Time"},
                                                            {3, "Actual Arrival Time"}};
            QString message;
            for (const auto &[index, label] : checked) {
                const TimeKeysModel::Refusal why = expected.refusals.at(index);
                if (why == TimeKeysModel::Refusal::NotATime)
                    message = "Error\n\nThe " + QString(label) + " shows ";
                else if (why != TimeKeysModel::Refusal::None)
                    message = incomplete(label, why == TimeKeysModel::Refusal::HoursOnly);
                if (!message.isEmpty())
                    break;
            }
            const QStringList &shown = t->prompts->messages;
            QVERIFY2(message.isEmpty() ? shown.isEmpty() : shown.size() == 1 && shown.at(0).startsWith(message),
                     qPrintable(QString(run + ": " + shown.join("; ") + ", expected " + (message.isEmpty() ? "none" : message))
                                    .replace('\n', ' ')));
            QCOMPARE(rows(t->db(), others), before);
            refusals += expected.refused ? 1 : 0;
        }
        // Both ways out of Save are tried often.
        QVERIFY2(refusals > 40 && refusals < 160, qPrintable(QString::number(refusals)));
    }

    // A change of clock redraws the typed times on the new clock; a time typed in part, or what is
    // no time, stays as typed for Save to name instead of being stored as no time.
    void aNewClockKeepsWhatWasTyped()
    {
        openActive("24");
        typeTime("fromScheduled", "1330");
        typeTime("fromActual", "2530");
        typeTime("toActual", "8");
        const QString times = "select " + TimeKeysModel::fields.join(", ") + " from flightlog where rowid = 6";
        const QStringList stored = rows(t->db(), times);
        w->showTimesIn("12");
        QCOMPARE(part("fromScheduled", "hrs")->text() + part("fromScheduled", "AmPm")->text(), QString("01PM"));
        QCOMPARE(part("fromActual", "hrs")->text(), QString("25"));
        QCOMPARE(part("toActual", "hrs")->text(), QString("08"));
        press("SaveRec");
        QCOMPARE(t->prompts->messages,
                 QStringList{"Error\n\nThe Actual Departure Time shows 25:30, which is not a time on the 12-hour clock: "
                             "correct it, or clear it to leave it empty."});
        QCOMPARE(rows(t->db(), times), stored);
    }

    // Digits typed into the AM/PM part on the 12-hour clock, then a change to the 24-hour clock,
    // where that part takes no focus: Save names the time and puts the focus in the hours, from
    // where the keys reach the digits: the time cleared is stored as no time, typed anew as typed;
    // "p" reads no digit as an hour, and Save names the time again.
    void aNewClockLeavesAmPmDigitsWithinReach_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<int>("refusals");
        // clang-format off
        QTest::newRow("- in the hours and the minutes") << "-\t-" << "<NULL>" << 1;
        QTest::newRow("Backspace in the hours and the minutes") << "\b\t\b" << "<NULL>" << 1;
        QTest::newRow("typed anew") << "2130" << "21:30:00" << 1;
        QTest::newRow("p") << "p" << "12:00:00" << 2;
        // clang-format on
    }
    void aNewClockLeavesAmPmDigitsWithinReach()
    {
        openActive("12");
        typeTime("fromScheduled", "2130");
        w->showTimesIn("24");
        press("SaveRec");
        QCOMPARE(t->prompts->messages,
                 QStringList{"Error\n\nThe Scheduled Departure Time shows 02:13 0, which is not a time on the 24-hour clock: "
                             "correct it, or clear it to leave it empty."});
        QCOMPARE(QApplication::focusWidget(), part("fromScheduled", "hrs"));

        QFETCH(QString, keys);
        for (const QChar key : keys)
            typeKey(key);
        press("SaveRec");
        QTEST(int(t->prompts->messages.size()), "refusals");
        QTEST(stored("fromScheduled", 6), "stored");
    }

    // Parts typed as no time on one clock and kept through a change of clock are read on the new
    // one: 13:00 typed on the 12-hour clock is 13:00 on the 24-hour clock, and Save (here by
    // Return, with the focus still in the time) stores what the parts show.
    void keptPartsAreReadOnTheNewClock()
    {
        openActive("12");
        addFlight();
        typeTime("toActual", "13\t00");
        w->showTimesIn("24");
        QCOMPARE(part("toActual", "hrs")->text() + ":" + part("toActual", "mins")->text(), QString("13:00"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(t->prompts->messages, QStringList());
        QCOMPARE(rows(t->db(), "select toActual from flightlog where rowid = 7"), QStringList{"13:00:00"});
    }

    // Typing in one flight's times leaves nothing to undo in another flight shown after it: Ctrl+Z
    // and Edit > Undo change nothing there, nor does Ctrl+V, and Save stores that flight's own
    // times; Backspace still erases.
    void nothingToUndoAfterALoad()
    {
        openActive("24");
        typeTime("fromActual", "2130");
        typeTime("toScheduled", "7\b");
        list->setListIndex(1);
        const QString times = "select " + TimeKeysModel::fields.join(", ") + " from flightlog where rowid = 2";
        const QStringList stored = rows(t->db(), times);
        auto shown = [this] {
            QStringList all;
            for (const QString &field : TimeKeysModel::fields) {
                const QByteArray name = field.toLatin1();
                all << part(name.constData(), "hrs")->text() + part(name.constData(), "mins")->text() + "="
                           + control<TimeField>(name.constData())->theTime();
            }
            return all;
        };
        const QStringList before = shown();
        QGuiApplication::clipboard()->setText("0945");
        MenuBar1 &menus = t->app->menuBar();
        for (const QString &field : TimeKeysModel::fields) {
            for (const char *name : {"hrs", "mins"}) {
                QLineEdit *edit = part(field.toLatin1().constData(), name);
                edit->setFocus();
                QTRY_VERIFY(edit->hasFocus());
                QTest::keyClick(edit, Qt::Key_Z, Qt::ControlModifier);
                QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
                menus.refresh();
                menus.item("EditUndo")->trigger();
                QCOMPARE(shown(), before);
            }
        }
        press("SaveRec");
        QCOMPARE(rows(t->db(), times), stored);
        QVERIFY(t->prompts->messages.isEmpty());

        QTest::mouseClick(part("fromActual", "hrs"), Qt::LeftButton);
        QTest::keyClick(part("fromActual", "hrs"), Qt::Key_Backspace);
        QCOMPARE(part("fromActual", "hrs")->text(), QString("--"));
        QCOMPARE(control<TimeField>("fromActual")->theTime(), QString("NULL"));
    }

    // A new flight with an arrival time typed only in part is not saved: Save names the time and
    // puts the focus where the rest goes; typed in full, it is saved.
    void partOfATimeIsNotSaved()
    {
        openActive("24");
        addFlight();
        typeTime("toActual", "21");
        press("SaveRec");
        QCOMPARE(t->prompts->messages, QStringList{incomplete("Actual Arrival Time", true)});
        QCOMPARE(rows(t->db(), "select count(*) from flightlog"), QStringList{"6"});
        QCOMPARE(QApplication::focusWidget(), part("toActual", "mins"));

        QTest::keyClicks(nullptr, "15");
        press("SaveRec");
        QCOMPARE(t->prompts->messages.size(), 1);
        QCOMPARE(rows(t->db(), "select toActual from flightlog where rowid = 7"), QStringList{"21:15:00"});
    }

    // Do Find on the 12-hour clock with digits typed into the AM/PM part names the time and
    // searches nothing, instead of searching the hours and minutes before them. Its hours and
    // minutes cleared, the time is left out of the search.
    void findWithDigitsInTheAmPmPart()
    {
        openActive("12");
        const int listed = list->listCount();
        press("findRecs");
        control<QLineEdit>("fltAirline")->setText("LH");
        typeTime("fromScheduled", "2530");
        press("doFind");
        QCOMPARE(t->prompts->messages,
                 QStringList{"Error\n\nThe Scheduled Departure Time shows 02:53 0, which is not a time on the 12-hour clock: "
                             "correct it, or clear it to leave it empty."});
        QVERIFY(control<QPushButton>("doFind")->isVisible());
        QCOMPARE(list->listCount(), listed);
        QCOMPARE(QApplication::focusWidget(), part("fromScheduled", "AmPm"));

        for (const QChar key : QStringLiteral("<-<-"))
            typeKey(key);
        press("doFind");
        QCOMPARE(t->prompts->messages.size(), 1);
        QVERIFY(!control<QPushButton>("doFind")->isVisible());
        QCOMPARE(list->listCount(), 2); // the two LH flights, whatever their times
        QCOMPARE(QStringList({list->cell(0, 1), list->cell(1, 1)}), QStringList({"LH", "LH"}));
    }

    // Do Find with part of a time says so and stays in finding; the whole time finds its flight.
    void findWithPartOfATime()
    {
        openActive("24");
        press("findRecs");
        typeTime("fromScheduled", "8");
        press("doFind");
        QCOMPARE(t->prompts->messages, QStringList{incomplete("Scheduled Departure Time", true)});
        QVERIFY(control<QPushButton>("doFind")->isVisible());
        QCOMPARE(QApplication::focusWidget(), part("fromScheduled", "mins"));

        QTest::keyClicks(nullptr, "25");
        press("doFind");
        QCOMPARE(list->listCount(), 1);
        QCOMPARE(list->cell(0, 2), QString("117"));
    }
};

QTEST_MAIN(TestTypedTimes)
#include "tst_typedtimes.moc"
