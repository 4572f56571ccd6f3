/*
 * Tests a time entry control made of an hours part, a minutes part, an AM/PM part, a separator
 * label and up/down arrows. The tests drive it through setTime, typed keys, arrow clicks and focus
 * moves, then check each part's text, the value theTime returns and the error prompts collected by
 * TestApp. init gives every test a fresh TestApp, and cleanup drops it and resets the default
 * locale to C, so prompts and locale changes do not carry over between tests. Tests that need
 * keyboard focus build a FocusWindow. The others use a bare control that is never shown, and most
 * of them are fed from data tables of format, preset, input and expected results.
 */
#include "windows/flights/timefield.h"

#include "testapp.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// Default-constructed, so empty: what the AM/PM part shows on the 24-hour clock, or on the 12-hour
// clock while no time is held.
const QString kNoAmPm;
// The value theTime returns while the parts hold no valid time; setTime also takes this word in
// any case as "no time".
const QString kNoTime = QStringLiteral("NULL");

// Finds a part by object name. Q_ASSERT is compiled out of release builds, so there a wrong name
// gives back a null pointer that the caller then dereferences.
QLineEdit *part(const TimeField &tf, const QString &name)
{
    auto *field = tf.findChild<QLineEdit *>(name);
    Q_ASSERT(field);
    return field;
}

// A window holding a time field and an ordinary field after it, active, so that the parts
// can take the focus.
struct FocusWindow
{
    QWidget window;
    // Created without a parent and given the window as parent in the constructor, so the window
    // deletes both when the struct goes away.
    TimeField *tf = new TimeField;
    QLineEdit *after = new QLineEdit;

    FocusWindow()
    {
        tf->setParent(&window);
        after->setParent(&window);
        // 85 x 25 is the control's design size, the same one partsFitTheControl checks part by
        // part.
        tf->setGeometry(10, 10, 85, 25);
        after->setGeometry(10, 40, 100, 20);
        window.resize(200, 80);
        window.show();
        window.activateWindow();
        // Waits for the window to become active; without that, setFocus calls on the parts may not
        // take effect and every focus assertion would be unreliable.
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }

    void focus(const QString &name)
    {
        QLineEdit *field = part(*tf, name);
        field->setFocus(Qt::MouseFocusReason);
        // Focus changes arrive through events, so the check is polled rather than made once.
        QTRY_VERIFY(field->hasFocus());
    }

    void click(bool up)
    {
        // The arrows are found by object name, and the flag picks the Up or the Down button for a
        // single left click.
        auto *arrows = tf->findChild<UpDownArrows *>(QStringLiteral("UpDownArrows1"));
        QTest::mouseClick(up ? arrows->upButton() : arrows->downButton(), Qt::LeftButton);
    }
};

} // namespace

// Each private slot is run by QTest as a test function, with init before it and cleanup after it;
// every "_data" slot fills the table for the slot of the same name.
class TestTimeField : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void opensEmpty();
    void setTime_data();
    void setTime();
    void typing_data();
    void typing();
    void typingAsWritten_data();
    void typingAsWritten();
    void arrows_data();
    void arrows();
    void arrowsNeedAFocusedPart();
    void leavingAPartWritesTwoDigits();
    void amPmPassesTheFocusOnTheTwentyFourHourClock();
    void textChangeFollowsTheValue();
    void getTimeType_data();
    void getTimeType();
    void partsFitTheControl_data();
    void partsFitTheControl();
    void fontFollowsEverySizeAndSetting();

private:
    // Rebuilt for every test. Its prompts->messages list gathers the error messages the control
    // raises, and tests compare it whole or check that it is empty.
    std::unique_ptr<TestApp> t;
};

void TestTimeField::init()
{
    t = std::make_unique<TestApp>();
}

void TestTimeField::cleanup()
{
    t.reset();
    // getTimeType changes the default locale, and this put back keeps a locale-dependent format
    // from leaking into later tests.
    QLocale::setDefault(QLocale::c());
}

// A new control holds no time: both numeric parts show "--", the AM/PM part is empty, and the
// hours part is read-only.
void TestTimeField::opensEmpty()
{
    TimeField tf;
    QCOMPARE(tf.theTime(), kNoTime);
    QCOMPARE(part(tf, "hrs")->text(), QString("--"));
    QCOMPARE(part(tf, "mins")->text(), QString("--"));
    QCOMPARE(part(tf, "AmPm")->text(), kNoAmPm);
    QVERIFY(part(tf, "hrs")->isReadOnly());
    QCOMPARE(part(tf, "hrs")->toolTip(), QString("hours"));
    QCOMPARE(part(tf, "mins")->toolTip(), QString("minutes"));
    QCOMPARE(part(tf, "AmPm")->toolTip(), QString("AM/PM"));

    auto *separator = tf.findChild<QLabel *>("separator1");
    QVERIFY(separator);
    QCOMPARE(separator->text(), QString(":"));
    // An empty separator is ignored and ":" stays; a non-empty one replaces it.
    tf.setTimeSeparator("");
    QCOMPARE(separator->text(), QString(":"));
    tf.setTimeSeparator(".");
    QCOMPARE(separator->text(), QString("."));
    QVERIFY(tf.findChild<UpDownArrows *>("UpDownArrows1"));
}

void TestTimeField::setTime_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("input");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("amPm");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QStringList>("messages");

    const QStringList none;
    // Shared because several rows expect this exact message, alone or among others.
    const QString hour = "Error: Hour out of range. Hour > 23.";

    // clang-format off
    QTest::newRow("empty") << "24" << "" << "--" << "--" << kNoAmPm << kNoTime << none;
    // "null" in lower case is still read as no time, and on the 12-hour clock the AM/PM part
    // empties as well.
    QTest::newRow("NULL, any case") << "12" << "null" << "--" << "--" << kNoAmPm << kNoTime << none;
    QTest::newRow("24: 07:05:00") << "24" << "07:05:00" << "07" << "05" << kNoAmPm << "07:05:00" << none;
    QTest::newRow("24: 23:59:00") << "24" << "23:59:00" << "23" << "59" << kNoAmPm << "23:59:00" << none;
    QTest::newRow("12: 07:05:00") << "12" << "07:05:00" << "07" << "05" << "AM" << "07:05:00" << none;
    // On the 12-hour clock hour 0 is shown as 12 with AM, while the value keeps "00:30:00".
    QTest::newRow("12: midnight half past") << "12" << "00:30:00" << "12" << "30" << "AM" << "00:30:00" << none;
    QTest::newRow("12: noon") << "12" << "12:00:00" << "12" << "00" << "PM" << "12:00:00" << none;
    QTest::newRow("12: 23:59:00") << "12" << "23:59:00" << "11" << "59" << "PM" << "23:59:00" << none;
    // The parts are padded to "07" and "05", but theTime returns the input exactly as given.
    QTest::newRow("short forms are kept as given") << "24" << "7:5" << "07" << "05" << kNoAmPm << "7:5" << none;
    QTest::newRow("hour out of range") << "24" << "24:00:00" << "--" << "--" << kNoAmPm << kNoTime << QStringList{hour};
    QTest::newRow("minutes out of range") << "12" << "07:60:00" << "--" << "--" << kNoAmPm << kNoTime
                                          << QStringList{"Error: Minutes out of range. Minutes > 59."};
    QTest::newRow("seconds out of range") << "24" << "07:05:60" << "--" << "--" << kNoAmPm << kNoTime
                                          << QStringList{"Error: Seconds out of range. Seconds > 59."};
    QTest::newRow("every range at once")
        << "24" << "25:61:61" << "--" << "--" << kNoAmPm << kNoTime
        << QStringList{hour, "Error: Minutes out of range. Minutes > 59.", "Error: Seconds out of range. Seconds > 59."};
    QTest::newRow("one invalid character") << "24" << "7h30" << "--" << "--" << kNoAmPm << kNoTime
                                           << QStringList{"Error: '7h30' Contains invalid characters."};
    // A string that fails the shape check also gets one invalid-character message per offending
    // character, so "abc" gives four messages in this order.
    QTest::newRow("shape and three characters")
        << "24" << "abc" << "--" << "--" << kNoAmPm << kNoTime
        << QStringList{"Error: 'abc' Does not appear to be a valid time.", "Error: 'abc' Contains invalid characters.",
                       "Error: 'abc' Contains invalid characters.", "Error: 'abc' Contains invalid characters."};
    // Five digits pass the shape check, yet the hour read from them is over 23.
    QTest::newRow("five digits pass the shape, not the hour")
        << "24" << "12345" << "--" << "--" << kNoAmPm << kNoTime << QStringList{hour};
    // The huge number fails the shape check and is then reported as an hour out of range, with no
    // invalid-character message because it contains only digits.
    QTest::newRow("a huge number is just out of range")
        << "24" << "99999999999999999999" << "--" << "--" << kNoAmPm << kNoTime
        << QStringList{"Error: '99999999999999999999' Does not appear to be a valid time.", hour};
    QTest::newRow("a minus sign is an invalid character")
        << "24" << "-1:30" << "--" << "--" << kNoAmPm << kNoTime
        << QStringList{"Error: '-1:30' Contains invalid characters."};
    // clang-format on
}

void TestTimeField::setTime()
{
    QFETCH(QString, format);
    QFETCH(QString, input);
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(QString, amPm);
    QFETCH(QString, value);
    QFETCH(QStringList, messages);

    // A time shown before, with PM, so that every part has to be rewritten.
    TimeField tf;
    // Presets 22:20 on the 12-hour clock so the AM/PM part shows PM; every row must rewrite all
    // three parts, which catches a part left stale.
    tf.setTFormat("12");
    tf.setTime("22:20:00");
    QCOMPARE(part(tf, "AmPm")->text(), QString("PM"));

    tf.setTFormat(format);
    tf.setTime(input);
    // Compared as whole lists, so both the number and the order of the messages matter.
    QCOMPARE(t->prompts->messages, messages);
    QCOMPARE(part(tf, "hrs")->text(), hours);
    QCOMPARE(part(tf, "mins")->text(), minutes);
    QCOMPARE(part(tf, "AmPm")->text(), amPm);
    QCOMPARE(tf.theTime(), value);
}

void TestTimeField::typing_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("hourKeys");
    QTest::addColumn<QString>("minuteKeys");
    QTest::addColumn<QString>("hours");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("amPm");
    QTest::addColumn<QString>("value");

    // clang-format off
    QTest::newRow("24: single digits are never negative") << "24" << "" << "7" << "5" << "7" << "5" << kNoAmPm << "07:05:00";
    QTest::newRow("24: two digits each") << "24" << "" << "07" << "45" << "07" << "45" << kNoAmPm << "07:45:00";
    // Numbers that are no hour or minute stay as typed and give no time, never another one.
    QTest::newRow("24: 31 is no hour") << "24" << "" << "31" << "30" << "31" << "30" << kNoAmPm << kNoTime;
    QTest::newRow("24: 24 is no hour") << "24" << "" << "24" << "00" << "24" << "00" << kNoAmPm << kNoTime;
    QTest::newRow("60 is no minute") << "24" << "" << "10" << "60" << "10" << "60" << kNoAmPm << kNoTime;
    // A part takes two digits at most: "107" leaves "10" and "456" leaves "45".
    QTest::newRow("a third digit is refused") << "24" << "" << "107" << "456" << "10" << "45" << kNoAmPm << "10:45:00";
    // An empty key string leaves the hours untouched; the "-" among the minute keys turns that
    // part into "--".
    QTest::newRow("a dash empties a part") << "24" << "07:05:00" << "" << "3-" << "07" << "--" << kNoAmPm << kNoTime;
    QTest::newRow("two dashes empty a part") << "24" << "07:05:00" << "" << "--" << "07" << "--" << kNoAmPm << kNoTime;
    QTest::newRow("other keys are ignored") << "24" << "07:05:00" << "a: " << "x+" << "07" << "05" << kNoAmPm << "07:05:00";
    // On the 12-hour clock 13 is no hour, yet AM is still shown.
    QTest::newRow("12: 13 is no hour") << "12" << "" << "13" << "00" << "13" << "00" << "AM" << kNoTime;
    QTest::newRow("12: 00 is 12") << "12" << "" << "00" << "10" << "00" << "10" << "AM" << "00:10:00";
    // With no AM/PM entered the part shows AM, so 7:30 becomes "07:30:00".
    QTest::newRow("12: a time typed without AM/PM is taken as AM")
        << "12" << "" << "7" << "30" << "7" << "30" << "AM" << "07:30:00";
    QTest::newRow("12: 12 AM is hour 0") << "12" << "00:00:00" << "" << "15" << "12" << "15" << "AM" << "00:15:00";
    QTest::newRow("12: 12 PM is hour 12") << "12" << "12:00:00" << "" << "15" << "12" << "15" << "PM" << "12:15:00";
    QTest::newRow("12: 3 PM is hour 15") << "12" << "15:00:00" << "" << "15" << "03" << "15" << "PM" << "15:15:00";
    // Typing a new hour keeps the PM already shown, so 1 becomes hour 13.
    QTest::newRow("12: typing an hour keeps PM") << "12" << "15:00:00" << "1" << "" << "1" << "00" << "PM" << "13:00:00";
    // clang-format on
}

void TestTimeField::typing()
{
    QFETCH(QString, format);
    QFETCH(QString, preset);
    QFETCH(QString, hourKeys);
    QFETCH(QString, minuteKeys);
    QFETCH(QString, hours);
    QFETCH(QString, minutes);
    QFETCH(QString, amPm);
    QFETCH(QString, value);

    TimeField tf;
    tf.setTFormat(format);
    tf.setTime(preset);
    QTest::keyClicks(part(tf, "hrs"), hourKeys);
    QTest::keyClicks(part(tf, "mins"), minuteKeys);
    QCOMPARE(part(tf, "hrs")->text(), hours);
    QCOMPARE(part(tf, "mins")->text(), minutes);
    QCOMPARE(part(tf, "AmPm")->text(), amPm);
    QCOMPARE(tf.theTime(), value);
    // Typing never raises a prompt, even when the numbers are out of range.
    QVERIFY(t->prompts->messages.isEmpty());
}

// Typed into whichever part has the focus, as the user types: the hours pass the focus on once no
// further digit could extend them, and the keys a time is written with land where they belong.
void TestTimeField::typingAsWritten_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("preset");
    // Keys are written as the user types them: "\b" is Backspace, "\t" Tab, "<" Shift+Tab, and "^"
    // and "_" click the Up and the Down arrow.
    QTest::addColumn<QString>("start"); // the part clicked first
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown"); // hours|minutes|AM/PM
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("focus"); // the part that has the focus afterwards, or "after"

    // clang-format off
    QTest::newRow("24: 2 may begin 20 to 23") << "24" << "" << "hrs" << "2" << "2|--|" << kNoTime << "hrs";
    // No hour starts with 3 and has a second digit, so it is padded to "03" at once and the focus
    // moves to the minutes.
    QTest::newRow("24: 3 is a whole hour") << "24" << "" << "hrs" << "3" << "03|--|" << kNoTime << "mins";
    QTest::newRow("24: two digits are a whole hour") << "24" << "" << "hrs" << "21" << "21|--|" << kNoTime << "mins";
    // "25" fills the hours and moves the focus on, and "30" then lands in the minutes.
    QTest::newRow("24: 25 is no hour: shown as typed") << "24" << "" << "hrs" << "2530" << "25|30|" << kNoTime << "mins";
    // The first digit typed replaces a shown hour instead of being appended to it; the minutes
    // keep their 30.
    QTest::newRow("24: a shown hour is typed over") << "24" << "01:30:00" << "hrs" << "2" << "2|30|" << "02:30:00" << "hrs";
    // The colon closes the hours as "01", and the 5 then goes to the minutes unpadded.
    QTest::newRow("24: a colon ends the hours") << "24" << "" << "hrs" << "1:5" << "01|5|" << "01:05:00" << "mins";
    QTest::newRow("24: 9:30 with its colon") << "24" << "" << "hrs" << "9:30" << "09|30|" << "09:30:00" << "mins";
    // A colon after the minute digit that a whole hour digit moved on to ends the hours instead.
    QTest::newRow("24: a colon after a minute digit") << "24" << "" << "hrs" << "99:99" << "99|99|" << kNoTime << "mins";
    // After "21" the focus is already on the minutes, so the colon is dropped and "3" and "0" make
    // 30.
    QTest::newRow("24: a colon after two hour digits adds nothing") << "24" << "" << "hrs" << "213:0" << "21|30|" << "21:30:00" << "mins";
    QTest::newRow("24: so does a point") << "24" << "" << "hrs" << "1.45" << "01|45|" << "01:45:00" << "mins";
    // On the 24-hour clock p adds 12 to a morning hour, taking 9 to 21; a, in the next row, takes
    // 21 back to 9, shown without padding.
    QTest::newRow("24: p moves into the afternoon") << "24" << "" << "hrs" << "9:30p" << "21|30|" << "21:30:00" << "mins";
    QTest::newRow("24: a moves out of it") << "24" << "21:30:00" << "mins" << "A" << "9|30|" << "09:30:00" << "mins";
    // On the 24-hour clock the minutes have nowhere to pass the focus, so it stays after two
    // digits.
    QTest::newRow("24: minutes stay after two digits") << "24" << "" << "mins" << "45" << "--|45|" << kNoTime << "mins";
    // On the 12-hour clock no hour starts with 2 and has a second digit, so 2 is complete.
    QTest::newRow("12: 2 is a whole hour") << "12" << "" << "hrs" << "2" << "02|--|AM" << kNoTime << "mins";
    QTest::newRow("12: 1 may begin 10 to 12") << "12" << "" << "hrs" << "1" << "1|--|AM" << kNoTime << "hrs";
    QTest::newRow("12: 13 is no hour") << "12" << "" << "hrs" << "13" << "13|--|AM" << kNoTime << "mins";
    // The minutes pass the focus on to the AM/PM part even though 23 is no hour on this clock.
    QTest::newRow("12: 23:59 is no time") << "12" << "" << "hrs" << "23:59" << "23|59|AM" << kNoTime << "AmPm";
    // Digits in the AM/PM part stay as typed, and the control holds no time; a or p leaves them;
    // Backspace erases them, giving back what the part showed.
    QTest::newRow("12: a digit in the AM/PM part") << "12" << "" << "hrs" << "2130" << "02|13|0" << kNoTime << "AmPm";
    QTest::newRow("12: p leaves the digits") << "12" << "" << "hrs" << "21305p" << "02|13|05" << kNoTime << "AmPm";
    QTest::newRow("12: a third is refused") << "12" << "" << "hrs" << "2130567" << "02|13|05" << kNoTime << "AmPm";
    // Backspace brings back the PM shown before, so 02:13 PM gives 14:13:00.
    QTest::newRow("12: Backspace erases them") << "12" << "15:00:00" << "hrs" << "2130\b" << "02|13|PM" << "14:13:00" << "AmPm";
    // Two Shift+Tabs reach the hours, and the new hours drop the AM/PM digits; the p that follows
    // then sets PM.
    QTest::newRow("12: new hours take them away") << "12" << "" << "hrs" << "2130<<930p" << "09|30|PM" << "21:30:00" << "AmPm";
    QTest::newRow("12: two minutes move on to AM/PM") << "12" << "" << "hrs" << "1030" << "10|30|AM" << "10:30:00" << "AmPm";
    QTest::newRow("12: p in the AM/PM part") << "12" << "" << "hrs" << "9:30pm" << "09|30|PM" << "21:30:00" << "AmPm";
    // p works from any part: typed into the hours with 09:30 shown, it gives 21:30 and the focus
    // stays put.
    QTest::newRow("12: p in the hours") << "12" << "09:30:00" << "hrs" << "P" << "09|30|PM" << "21:30:00" << "hrs";
    QTest::newRow("12: a in the minutes") << "12" << "21:30:00" << "mins" << "a" << "09|30|AM" << "09:30:00" << "mins";
    QTest::newRow("12: minutes typed first") << "12" << "" << "mins" << "45" << "--|45|AM" << kNoTime << "AmPm";
    // A number that was shown rather than typed goes with a single Backspace.
    QTest::newRow("backspace erases a shown number whole") << "24" << "21:30:00" << "hrs" << "\b" << "--|30|" << kNoTime << "hrs";
    QTest::newRow("backspace erases a typed digit") << "24" << "" << "hrs" << "2\b" << "--|--|" << kNoTime << "hrs";
    // After "21" the focus is on the minutes; the two Backspaces together take off only the 1, and
    // the 3 then completes 23 and moves the focus on.
    QTest::newRow("backspace goes back to the hours") << "24" << "" << "hrs" << "21\b\b3" << "23|--|" << kNoTime << "mins";
    QTest::newRow("backspace in the minutes") << "24" << "" << "hrs" << "2145\b6" << "21|46|" << "21:46:00" << "mins";
    // A Tab right after the control moved on by itself is that move; any other Tab goes on.
    QTest::newRow("24: hours, Tab, minutes") << "24" << "" << "hrs" << "21\t30" << "21|30|" << "21:30:00" << "mins";
    QTest::newRow("24: a second Tab leaves") << "24" << "" << "hrs" << "21\t\t" << "21|--|" << kNoTime << "after";
    QTest::newRow("24: Tab from hours not done") << "24" << "" << "hrs" << "2\t30" << "02|30|" << "02:30:00" << "mins";
    QTest::newRow("24: Tab after the minutes leaves") << "24" << "" << "hrs" << "2130\t" << "21|30|" << "21:30:00" << "after";
    QTest::newRow("24: Tab after a colon leaves") << "24" << "" << "hrs" << "21:\t" << "21|--|" << kNoTime << "after";
    // Shift+Tab goes back, also right after the control moved on by itself.
    QTest::newRow("24: hours, Shift+Tab, hours") << "24" << "" << "hrs" << "21<19\t30" << "19|30|" << "19:30:00" << "mins";
    QTest::newRow("12: minutes, Shift+Tab") << "12" << "" << "hrs" << "1030<" << "10|30|AM" << "10:30:00" << "mins";
    QTest::newRow("12: hours, Tab, minutes, Tab, p") << "12" << "" << "hrs" << "9\t30\tp" << "09|30|PM" << "21:30:00" << "AmPm";
    // Digits in the AM/PM part go once the hours or the minutes change by a key or an arrow; beside
    // no hours and no minutes none is taken.
    QTest::newRow("12: - in the minutes takes the AM/PM digits") << "12" << "" << "hrs" << "2130<-" << "02|--|AM" << kNoTime << "mins";
    QTest::newRow("12: Backspace in the hours takes them") << "12" << "15:00:00" << "hrs" << "2130<<\b" << "--|13|PM" << kNoTime << "hrs";
    QTest::newRow("12: an arrow on the minutes takes them") << "12" << "" << "hrs" << "2130<^" << "02|14|AM" << "02:14:00" << "mins";
    // Down on the hours 02 gives an unpadded 1, and the AM/PM digits are dropped.
    QTest::newRow("12: an arrow on the hours takes them") << "12" << "" << "hrs" << "2130<<_" << "1|13|AM" << "01:13:00" << "hrs";
    // With neither hours nor minutes present, a digit in the AM/PM part is refused and the part
    // stays empty.
    QTest::newRow("12: no digit beside no time") << "12" << "" << "AmPm" << "5" << "--|--|" << kNoTime << "AmPm";
    // clang-format on
}

void TestTimeField::typingAsWritten()
{
    QFETCH(QString, format);
    QFETCH(QString, preset);
    QFETCH(QString, start);
    QFETCH(QString, keys);
    QFETCH(QString, shown);
    QFETCH(QString, value);
    QFETCH(QString, focus);

    FocusWindow w;
    w.tf->setTFormat(format);
    w.tf->setTime(preset);
    QTest::mouseClick(part(*w.tf, start), Qt::LeftButton);
    // The click must leave the starting part focused, because every key below goes to whichever
    // widget holds the focus.
    QTRY_VERIFY(part(*w.tf, start)->hasFocus());
    // Each key to the widget that has the focus then; "<" is Shift+Tab as the desktop delivers it,
    // "^" and "_" click the Up and the Down arrow.
    for (const QChar key : keys) {
        if (key == QLatin1Char('^') || key == QLatin1Char('_'))
            w.click(key == QLatin1Char('^'));
        else if (key == QLatin1Char('<'))
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
        else
            QTest::keyClicks(nullptr, QString(key));
    }
    // The expected focus is either a part found by name or, for "after", the plain field that
    // follows the control.
    QCOMPARE(QApplication::focusWidget(), focus == "after" ? w.after : part(*w.tf, focus));
    QCOMPARE(part(*w.tf, "hrs")->text() + "|" + part(*w.tf, "mins")->text() + "|" + part(*w.tf, "AmPm")->text(), shown);
    QCOMPARE(w.tf->theTime(), value);
    QVERIFY(t->prompts->messages.isEmpty());
}

void TestTimeField::arrows_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("preset");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("keys");      // typed into the field first
    // Each click is followed by a check of the field's text, so texts holds one entry per letter
    // in clicks.
    QTest::addColumn<QString>("clicks");    // u: Up, d: Down
    QTest::addColumn<QStringList>("texts"); // the field's text after each click
    QTest::addColumn<QString>("value");

    // clang-format off
    QTest::newRow("24: hours wrap up through --") << "24" << "23:10:00" << "hrs" << "" << "uu" << QStringList{"--", "0"} << "00:10:00";
    QTest::newRow("24: hours wrap down through --") << "24" << "00:10:00" << "hrs" << "" << "dd" << QStringList{"--", "23"} << "23:10:00";
    QTest::newRow("24: hours step") << "24" << "09:10:00" << "hrs" << "" << "uud" << QStringList{"10", "11", "10"} << "10:10:00";
    // On the 12-hour clock stepping from 12 PM through "--" to 1 keeps PM, giving 13:30.
    QTest::newRow("12: hours wrap up through --") << "12" << "12:30:00" << "hrs" << "" << "uu" << QStringList{"--", "1"} << "13:30:00";
    QTest::newRow("12: hours wrap down through --") << "12" << "01:30:00" << "hrs" << "" << "dd" << QStringList{"--", "12"} << "00:30:00";
    QTest::newRow("minutes wrap up through --") << "24" << "07:59:00" << "mins" << "" << "uu" << QStringList{"--", "00"} << "07:00:00";
    QTest::newRow("minutes wrap down through --") << "24" << "07:00:00" << "mins" << "" << "dd" << QStringList{"--", "59"} << "07:59:00";
    QTest::newRow("AM to PM") << "12" << "07:05:00" << "AmPm" << "" << "u" << QStringList{"PM"} << "19:05:00";
    // Stepping AM/PM down at 12:05 PM moves the time to 00:05.
    QTest::newRow("PM to AM at noon") << "12" << "12:05:00" << "AmPm" << "" << "d" << QStringList{"AM"} << "00:05:00";
    QTest::newRow("AM/PM both ways") << "12" << "07:05:00" << "AmPm" << "" << "ud" << QStringList{"PM", "AM"} << "07:05:00";
    // Digits typed into the AM/PM part are replaced by PM on the first step up.
    QTest::newRow("digits in AM/PM step to PM") << "12" << "07:05:00" << "AmPm" << "5" << "u" << QStringList{"PM"} << "19:05:00";
    // A single typed digit stands after a "-": stepping reads it as the digit, never as negative.
    QTest::newRow("24: a typed 2 steps up to 3") << "24" << "" << "hrs" << "2" << "u" << QStringList{"3"} << kNoTime;
    QTest::newRow("24: a typed 2 steps down to 1") << "24" << "" << "hrs" << "2" << "d" << QStringList{"1"} << kNoTime;
    QTest::newRow("12: a typed 0 steps down to --") << "12" << "" << "hrs" << "0" << "d" << QStringList{"--"} << kNoTime;
    QTest::newRow("minutes 0 step down to --") << "24" << "" << "mins" << "0" << "d" << QStringList{"--"} << kNoTime;
    // The "-" empties the minutes and the 5 is typed after it; the step up reads that as 5 and
    // gives 06.
    QTest::newRow("minutes -5 step up to 06") << "24" << "07:05:00" << "mins" << "-5" << "u" << QStringList{"06"} << "07:06:00";
    // clang-format on
}

void TestTimeField::arrows()
{
    QFETCH(QString, format);
    QFETCH(QString, preset);
    QFETCH(QString, field);
    QFETCH(QString, keys);
    QFETCH(QString, clicks);
    QFETCH(QStringList, texts);
    QFETCH(QString, value);

    FocusWindow w;
    w.tf->setTFormat(format);
    w.tf->setTime(preset);
    // The arrows act only on a focused part, so the field is focused before any key or click.
    w.focus(field);
    QTest::keyClicks(part(*w.tf, field), keys);
    for (int i = 0; i < clicks.size(); ++i) {
        w.click(clicks.at(i) == QLatin1Char('u'));
        QCOMPARE(part(*w.tf, field)->text(), texts.at(i));
    }
    // The arrows leave the focus on the part they changed.
    QVERIFY(part(*w.tf, field)->hasFocus()); // the arrows leave the focus where it was
    QCOMPARE(w.tf->theTime(), value);
}

void TestTimeField::arrowsNeedAFocusedPart()
{
    FocusWindow w;
    w.tf->setTFormat("24");
    w.tf->setTime("07:05:00");
    w.focus("mins");
    // The focus leaves the control before the clicks, so neither click may change the minutes.
    w.after->setFocus();
    QTRY_VERIFY(w.after->hasFocus());
    w.click(true);
    w.click(false);
    QCOMPARE(part(*w.tf, "mins")->text(), QString("05"));
    QCOMPARE(w.tf->theTime(), QString("07:05:00"));
}

// A typed single digit stays unpadded while its part has the focus; leaving the part pads it to
// two digits.
void TestTimeField::leavingAPartWritesTwoDigits()
{
    FocusWindow w;
    w.tf->setTFormat("24");
    w.focus("hrs");
    QTest::keyClicks(part(*w.tf, "hrs"), "2");
    QCOMPARE(part(*w.tf, "hrs")->text(), QString("2"));
    w.focus("mins");
    QCOMPARE(part(*w.tf, "hrs")->text(), QString("02"));
    QTest::keyClicks(part(*w.tf, "mins"), "5");
    w.after->setFocus();
    QTRY_VERIFY(w.after->hasFocus());
    QCOMPARE(part(*w.tf, "mins")->text(), QString("05"));
    QCOMPARE(w.tf->theTime(), QString("02:05:00"));
}

void TestTimeField::amPmPassesTheFocusOnTheTwentyFourHourClock()
{
    FocusWindow w;
    w.tf->setTFormat("24");
    w.focus("mins");
    part(*w.tf, "AmPm")->setFocus(Qt::MouseFocusReason);
    // On the 24-hour clock the AM/PM part gives the focus to the hours as soon as it receives it.
    QTRY_VERIFY(part(*w.tf, "hrs")->hasFocus());

    // Tab from the minutes leaves the control instead of cycling inside it; Shift+Tab from the
    // field after it comes back to the minutes.
    w.focus("mins");
    // Tab from the minutes leaves the control on this clock, and Shift+Tab from the next field
    // comes back to the minutes.
    QTest::keyClick(part(*w.tf, "mins"), Qt::Key_Tab);
    QTRY_VERIFY(w.after->hasFocus());
    QTest::keyClick(w.after, Qt::Key_Backtab, Qt::ShiftModifier);
    QTRY_VERIFY(part(*w.tf, "mins")->hasFocus());

    // On the 12-hour clock the AM/PM part takes the focus.
    w.tf->setTFormat("12");
    w.focus("mins");
    QTest::keyClick(part(*w.tf, "mins"), Qt::Key_Tab);
    // On the 12-hour clock the same Tab stops at the AM/PM part.
    QTRY_VERIFY(part(*w.tf, "AmPm")->hasFocus());
}

void TestTimeField::textChangeFollowsTheValue()
{
    TimeField tf;
    tf.setTFormat("24");
    QStringList seen; // theTime at each TextChange
    // The receiver is the control itself, so the connection ends when tf is destroyed; the lambda
    // records the value seen at each signal.
    connect(&tf, &TimeField::TextChange, &tf, [&] { seen << tf.theTime(); });

    tf.setTime("07:05:00");
    QCOMPARE(seen, QStringList{"07:05:00"});

    seen.clear();
    // "25" may raise the signal more than once; only the last value counts, and 25 gives no time.
    QTest::keyClicks(part(tf, "hrs"), "25"); // no hour: no time
    QVERIFY(!seen.isEmpty());
    QCOMPARE(seen.last(), kNoTime);
    QCOMPARE(tf.theTime(), kNoTime);

    seen.clear();
    // The two Backspaces empty the hours and "1" gives 01:05:00 with the minutes kept.
    QTest::keyClicks(part(tf, "hrs"), "\b\b1");
    QCOMPARE(seen.last(), QString("01:05:00"));

    seen.clear();
    tf.setTime("07:05:00");
    tf.setTime("07:05:00"); // the parts do not change: no event
    tf.setTime("");
    tf.setTime("");
    // A setTime that leaves every part unchanged raises no TextChange, so each repeated call adds
    // nothing.
    QCOMPARE(seen, (QStringList{"07:05:00", kNoTime}));

    // AM/PM changes raise nothing.
    FocusWindow w;
    w.tf->setTFormat("12");
    w.tf->setTime("07:05:00");
    w.focus("AmPm");
    // The spy is attached only after setup, so it counts just the AM/PM step.
    QSignalSpy spy(w.tf, &TimeField::TextChange);
    w.click(true);
    QCOMPARE(w.tf->theTime(), QString("19:05:00"));
    QCOMPARE(spy.count(), 0);
}

void TestTimeField::getTimeType_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("expected");

    // clang-format off
    QTest::newRow("12 whatever the system") << "12" << "de_DE" << 12;
    QTest::newRow("24 whatever the system") << "24" << "en_US" << 24;
    QTest::newRow("empty, system with PM") << "" << "en_US" << 12;
    QTest::newRow("empty, system on 24 hours") << "" << "de_DE" << 24;
    QTest::newRow("other text, system with PM") << "abc" << "en_US" << 12;
    // Only the exact text counts, so "12" with a trailing space falls back to the locale, which in
    // German uses 24 hours.
    QTest::newRow("almost 12 follows the system") << "12 " << "de_DE" << 24;
    // clang-format on
}

void TestTimeField::getTimeType()
{
    QFETCH(QString, format);
    QFETCH(QString, locale);
    QFETCH(int, expected);
    QLocale::setDefault(QLocale(locale));
    TimeField tf;
    tf.setTFormat(format);
    QCOMPARE(tf.getTimeType(), expected);
    // tFormat returns the text exactly as set, even when getTimeType ignored it.
    QCOMPARE(tf.tFormat(), format);
}

void TestTimeField::partsFitTheControl_data()
{
    QTest::addColumn<QSize>("size");
    // clang-format off
    QTest::newRow("design size") << QSize(85, 25);
    QTest::newRow("flight window") << QSize(80, 20);
    // clang-format on
}

void TestTimeField::partsFitTheControl()
{
    QFETCH(QSize, size);
    TimeField tf;
    tf.resize(size);
    tf.show();
    QVERIFY(QTest::qWaitForWindowExposed(&tf));

    auto *frame = tf.findChild<QWidget *>("EditField1");
    auto *arrows = tf.findChild<QWidget *>("UpDownArrows1");
    QVERIFY(tf.rect().contains(frame->geometry()));
    QVERIFY(tf.rect().contains(arrows->geometry()));
    // The edit frame and the arrows must not overlap.
    QVERIFY(!frame->geometry().intersects(arrows->geometry()));
    QRect previous;
    // The parts are checked left to right, each against the one before it, so any overlap between
    // neighbours fails.
    for (const char *name : {"hrs", "separator1", "mins", "AmPm"}) {
        auto *p = tf.findChild<QWidget *>(name);
        QVERIFY2(frame->contentsRect().contains(p->geometry()), name);
        QVERIFY2(p->width() > 0 && p->height() > 0, name);
        QVERIFY2(!p->geometry().intersects(previous), name);
        previous = p->geometry();
    }
    if (size == QSize(85, 25)) {
        // At its design size every part stands at its own rectangle, in the control's coordinates.
        auto at = [&](const char *name) {
            auto *p = tf.findChild<QWidget *>(name);
            // The parts sit inside the frame, so their origins are mapped into the control's
            // coordinates before comparing rectangles.
            return QRect(p->mapTo(&tf, QPoint(0, 0)), p->size());
        };
        QCOMPARE(at("EditField1"), QRect(1, 2, 65, 20));
        QCOMPARE(at("hrs"), QRect(4, 5, 16, 15));
        QCOMPARE(at("separator1"), QRect(21, 5, 4, 15));
        QCOMPARE(at("mins"), QRect(26, 5, 16, 15));
        QCOMPARE(at("AmPm"), QRect(44, 5, 18, 15));
        QCOMPARE(at("UpDownArrows1"), QRect(69, 1, 13, 23));
    }
    // "00" fits the hours, "PM" the AM/PM part, at the chosen font.
    const QFontMetrics hours(part(tf, "hrs")->font());
    // The 4 pixels are the same spare margin that expectedPixels requires.
    QVERIFY(hours.horizontalAdvance("00") + 4 <= part(tf, "hrs")->width());
    QVERIFY(hours.horizontalAdvance("PM") + 4 <= part(tf, "AmPm")->width());
}

namespace {

// The text's pixel size as the control chooses it, worked out here apart: the largest from
// height - 3 (between 8 and 12) down to 8 at which "00" fits the hours and "PM" the AM/PM part with
// 4 pixels to spare; 7 when none does.
int expectedPixels(QFont font, const QWidget *hours, const QWidget *amPm)
{
    // Example: a part 15 pixels high gives 15 - 3 = 12, and a part of height 14 gives 11. The loop
    // then steps down to 8 until both strings fit.
    for (int pixels = qBound(8, hours->height() - 3, 12); pixels >= 8; --pixels) {
        font.setPixelSize(pixels);
        const QFontMetrics metrics(font);
        if (metrics.horizontalAdvance("00") + 4 <= hours->width() && metrics.horizontalAdvance("PM") + 4 <= amPm->width())
            return pixels;
    }
    return 7;
}

} // namespace

// Fields of one size share the measured size: every field, at every size it is given (up, down and
// back again, in either family, after a set size is dropped), shows the size that fits it.
void TestTimeField::fontFollowsEverySizeAndSetting()
{
    // 11 widths from 40 to 130 times 5 heights make 55 sizes.
    QList<QSize> sizes;
    for (int width = 40; width <= 130; width += 9)
        for (int height : {14, 17, 20, 25, 31})
            sizes << QSize(width, height);
    // Down again in another order, so that a size met before comes back after others.
    for (qsizetype i = sizes.size() - 1; i >= 0; i -= 3)
        sizes << sizes.at(i);

    TimeField first;
    TimeField second;
    // The second field uses a serif family, so the expected size is worked out from the
    // application font with only the family changed.
    second.setTextFont(QStringLiteral("DejaVu Serif"));
    QFont serif = QApplication::font();
    serif.setFamily(QStringLiteral("DejaVu Serif"));
    first.show();
    second.show();
    for (const QSize &size : sizes) {
        for (TimeField *tf : {&first, &second}) {
            tf->resize(size);
            // The expected pixel size is computed from each field's current part sizes, so it
            // follows every resize.
            const QFont base = tf == &first ? QApplication::font() : serif;
            const int expected = expectedPixels(base, part(*tf, "hrs"), part(*tf, "AmPm"));
            for (const char *name : {"hrs", "mins", "AmPm"}) {
                const QFont shown = part(*tf, name)->font();
                QVERIFY2(shown.pixelSize() == expected && shown.family() == base.family(),
                         qPrintable(QStringLiteral("%1 at %2 x %3: %4 px %5, expected %6 px %7")
                                        .arg(name)
                                        .arg(size.width())
                                        .arg(size.height())
                                        .arg(shown.pixelSize())
                                        .arg(shown.family())
                                        .arg(expected)
                                        .arg(base.family())));
            }
            // The separator label follows the same measured size as the parts.
            QCOMPARE(tf->findChild<QLabel *>("separator1")->font().pixelSize(), expected);
        }
        // A size set is shown as it is; dropped, the fitted size comes back.
        first.setTextSize(15);
        QCOMPARE(part(first, "hrs")->font().pointSize(), 15);
        first.setTextSize(0);
        QCOMPARE(part(first, "hrs")->font().pixelSize(),
                 expectedPixels(QApplication::font(), part(first, "hrs"), part(first, "AmPm")));
    }
}

// Generates main for the test class; the moc include is needed because the Q_OBJECT class is
// declared in this source file.
QTEST_MAIN(TestTimeField)
#include "tst_timefield.moc"
