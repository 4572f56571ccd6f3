#include "windows/flights/timefield.h"

#include "data/common/timeformat.h"
#include "windows/general/appservices.h"

#include <QApplication>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QFrame>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace {

const QString kEmpty = QStringLiteral("--");

bool isEmptyMarker(const QString &text)
{
    return text.compare(kEmpty, Qt::CaseInsensitive) == 0;
}

// A part that shows "--" or holds no digit at all (emptied through the Edit menu, say) gives no
// time: it is never read as 00.
bool holdsNoNumber(const QString &text)
{
    return isEmptyMarker(text) || std::none_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

bool allDigits(const QString &text)
{
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isDigit(); });
}

// The number a text starts with: leading blanks and one sign skipped, then the digits. A "-" is
// never read as a minus sign: hours and minutes are never negative. No digits read as 0.
int fieldValue(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text.at(i) == QLatin1Char(' ') || text.at(i) == QLatin1Char('\t')))
        ++i;
    if (i < text.size() && (text.at(i) == QLatin1Char('-') || text.at(i) == QLatin1Char('+')))
        ++i;
    qint64 value = 0;
    for (; i < text.size() && text.at(i) >= QLatin1Char('0') && text.at(i) <= QLatin1Char('9'); ++i)
        value = qMin<qint64>(value * 10 + (text.at(i).unicode() - '0'), 1000000000);
    return int(value);
}

const QString kBackspace = QStringLiteral("\b");

// The mask "00": at least two digits.
QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

// A part's text as it shows once left: a number with two digits, "--" for none, anything else
// (what was typed and is no number) as it is.
QString asLeft(const QString &text)
{
    if (holdsNoNumber(text))
        return kEmpty;
    return allDigits(text) ? twoDigits(fieldValue(text)) : text;
}

bool isSeparator(const QString &key)
{
    return key == QLatin1String(":") || key == QLatin1String(".");
}

bool isDigit(const QString &key)
{
    return key.size() == 1 && key.at(0).isDigit() && key.at(0).unicode() < 128;
}

bool isModifier(int key)
{
    switch (key) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
        return true;
    default:
        return false;
    }
}

void showMessage(const QString &text)
{
    if (AppServices *app = App())
        app->prompts().msgBox(text);
}

} // namespace

UpDownArrows::UpDownArrows(QWidget *parent) : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    setFocusPolicy(Qt::NoFocus);
    m_up->setObjectName(QStringLiteral("UpArrow"));
    m_down->setObjectName(QStringLiteral("DownArrow"));
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    for (QToolButton *button : {m_up, m_down}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
    }
    connect(m_up, &QToolButton::clicked, this, &UpDownArrows::Up);
    connect(m_down, &QToolButton::clicked, this, &UpDownArrows::Down);
}

void UpDownArrows::resizeEvent(QResizeEvent *)
{
    const int upHeight = height() / 2;
    m_up->setGeometry(0, 0, width(), upHeight);
    m_down->setGeometry(0, upHeight, width(), height() - upHeight);
}

TimeField::TimeField(QWidget *parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);

    EditField1 = new QFrame(this);
    EditField1->setObjectName(QStringLiteral("EditField1"));
    EditField1->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    EditField1->setAutoFillBackground(true);
    QPalette white = EditField1->palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    white.setColor(QPalette::Text, Qt::black);
    EditField1->setPalette(white);

    hrs = makeField(QStringLiteral("hrs"), QStringLiteral("hours"), Qt::AlignRight, kEmpty);
    separator1 = new QLabel(QStringLiteral(":"), EditField1);
    separator1->setObjectName(QStringLiteral("separator1"));
    separator1->setAlignment(Qt::AlignCenter);
    mins = makeField(QStringLiteral("mins"), QStringLiteral("minutes"), Qt::AlignRight, kEmpty);
    AmPm = makeField(QStringLiteral("AmPm"), QStringLiteral("AM/PM"), Qt::AlignLeft, QString());

    UpDownArrows1 = new UpDownArrows(this);
    UpDownArrows1->setObjectName(QStringLiteral("UpDownArrows1"));
    connect(UpDownArrows1, &UpDownArrows::Up, this, &TimeField::UpDownArrows1_Up);
    connect(UpDownArrows1, &UpDownArrows::Down, this, &TimeField::UpDownArrows1_Down);

    connect(hrs, &QLineEdit::textChanged, this, &TimeField::hrs_TextChange);
    connect(mins, &QLineEdit::textChanged, this, &TimeField::mins_TextChange);

    // Opening: the fields show "--", so theTime becomes "NULL".
    getTime();
    separator1->setText(m_timeSeparator);
    resize(sizeHint());
    layoutParts();
}

TimeField::~TimeField()
{
    for (QLineEdit *field : {hrs, mins, AmPm})
        field->removeEventFilter(this);
}

QLineEdit *TimeField::makeField(const QString &name, const QString &toolTip, Qt::Alignment alignment, const QString &text)
{
    auto *field = new QLineEdit(text, EditField1);
    field->setObjectName(name);
    field->setToolTip(toolTip);
    field->setReadOnly(true);
    field->setFrame(false);
    field->setMaxLength(2);
    field->setAlignment(alignment | Qt::AlignVCenter);
    field->setTextMargins(0, 0, 0, 0);
    field->setAttribute(Qt::WA_MacShowFocusRect, false);
    field->setPalette(EditField1->palette());
    field->installEventFilter(this);
    return field;
}

void TimeField::setTFormat(const QString &format)
{
    m_tFormat = format;
    // A time held keeps its value for its owner to show again; parts typed as no time, kept as
    // they are (13:00 typed on the 12-hour clock), may be a time on this clock.
    if (m_theTime == QLatin1String("NULL"))
        getTime();
}

void TimeField::setTimeSeparator(const QString &separator)
{
    m_timeSeparator = separator.isEmpty() ? QStringLiteral(":") : separator;
    separator1->setText(m_timeSeparator);
}

void TimeField::setTextFont(const QString &family)
{
    m_textFont = family.isEmpty() ? QStringLiteral("SmallSystem") : family;
    applyFont();
}

void TimeField::setTextSize(int points)
{
    m_textSize = qMax(0, points);
    applyFont();
}

int TimeField::getTimeType() const
{
    if (m_tFormat == QLatin1String("12"))
        return 12;
    if (m_tFormat == QLatin1String("24"))
        return 24;
    return defaultTimeFormat(App() ? App()->clock().now().time() : QTime::currentTime()) == QLatin1String("12") ? 12 : 24;
}

void TimeField::getTime()
{
    if (holdsNoNumber(mins->text()) || holdsNoNumber(hrs->text()) || entry() == Entry::NotATime) {
        m_theTime = QStringLiteral("NULL");
        return;
    }
    const int h = fieldValue(hrs->text());
    const QString m = twoDigits(fieldValue(mins->text()));
    const QString tail = QLatin1Char(':') + m + QStringLiteral(":00");
    if (getTimeType() == 24) {
        m_theTime = twoDigits(h) + tail;
        return;
    }
    const QString amPm = AmPm->text().toUpper();
    if ((amPm == QLatin1String("AM") && h != 12) || (amPm == QLatin1String("PM") && h == 12))
        m_theTime = twoDigits(h) + tail;
    else if (amPm == QLatin1String("AM"))
        m_theTime = QStringLiteral("00") + tail;
    else if (amPm == QLatin1String("PM"))
        m_theTime = twoDigits(h + 12) + tail;
    // With no AM/PM, theTime keeps its value.
}

void TimeField::setTime(const QString &t)
{
    m_typing = nullptr;
    const QString hoursBefore = hrs->text();
    const QString minutesBefore = mins->text();
    ++m_settingTime;

    bool failed = false;
    if (!t.isEmpty() && t.compare(QLatin1String("NULL"), Qt::CaseInsensitive) != 0) {
        const qsizetype length = t.length();
        if (length != 8 && length != 5 && t.mid(2, 1) != QLatin1String(":") && length != 4 && length != 7
            && t.mid(1, 1) != QLatin1String(":")) {
            showMessage(QStringLiteral("Error: '") + t + QStringLiteral("' Does not appear to be a valid time."));
            failed = true;
        }
        for (const QChar c : t) {
            if (!QStringLiteral("0123456789:").contains(c)) {
                showMessage(QStringLiteral("Error: '") + t + QStringLiteral("' Contains invalid characters."));
                failed = true;
            }
        }
        const QStringList fields = t.split(QLatin1Char(':'));
        auto value = [&fields](int i) { return i < fields.size() ? fieldValue(fields.at(i)) : 0; };
        if (value(0) > 23) {
            showMessage(QStringLiteral("Error: Hour out of range. Hour > 23."));
            failed = true;
        }
        if (value(1) > 59) {
            showMessage(QStringLiteral("Error: Minutes out of range. Minutes > 59."));
            failed = true;
        }
        if (value(2) > 59) {
            showMessage(QStringLiteral("Error: Seconds out of range. Seconds > 59."));
            failed = true;
        }
        if (!failed) {
            const int h = value(0);
            AmPm->setText(QString());
            mins->setText((QStringLiteral("0") + QString::number(value(1))).right(2));
            // Two digits, as typed hours show once left.
            if (getTimeType() == 24) {
                hrs->setText(twoDigits(h));
            } else {
                hrs->setText(twoDigits(h > 12 ? h - 12 : (h == 0 ? 12 : h)));
                AmPm->setText(h >= 12 ? QStringLiteral("PM") : QStringLiteral("AM"));
            }
            // Last, so that the change handlers run on the half-written fields leave no other value.
            m_theTime = t;
        }
    } else {
        failed = true; // no time: shown as for a refused one, without a message
    }
    if (failed) {
        hrs->setText(kEmpty);
        mins->setText(kEmpty);
        AmPm->setText(QString());
        m_theTime = QStringLiteral("NULL");
    }

    --m_settingTime;
    if (hrs->text() != hoursBefore || mins->text() != minutesBefore)
        raiseTextChange();
}

void TimeField::raiseTextChange()
{
    if (m_settingTime == 0)
        emit TextChange();
}

// Writes what a key or an arrow made of a part. Digits typed into the AM/PM part go once the hours
// or the minutes they came with change: emptied, the time is then empty, as it shows.
void TimeField::write(QLineEdit *field, const QString &text)
{
    if (field != AmPm)
        clearAmPmDigits();
    // On the 12-hour clock a number entered while AM/PM is empty would leave theTime at its old
    // value (usually "NULL"), so the time shown would not be the time saved: take it as AM, shown.
    if (field != AmPm && !isEmptyMarker(text) && AmPm->text().isEmpty() && getTimeType() == 12)
        AmPm->setText(QStringLiteral("AM"));
    field->setText(text);
}

// Typed hours or minutes that are none on the clock are not corrected into another number: they
// stay as typed, the control holds no time, and Save names it.
void TimeField::hrs_TextChange()
{
    getTime();
    raiseTextChange();
}

void TimeField::mins_TextChange()
{
    getTime();
    raiseTextChange();
}

// The part shows an hour on the clock in use (a minute), or nothing.
bool TimeField::onClock(const QLineEdit *field) const
{
    const QString text = field->text();
    if (holdsNoNumber(text))
        return true;
    return allDigits(text) && fieldValue(text) <= (field != hrs ? 59 : getTimeType() == 24 ? 23 : 12);
}

// The AM/PM part holds digits typed into it: they belong to no part of a time.
bool TimeField::amPmHoldsDigits() const
{
    const QString text = AmPm->text();
    return !text.isEmpty() && text.compare(QLatin1String("AM"), Qt::CaseInsensitive) != 0
           && text.compare(QLatin1String("PM"), Qt::CaseInsensitive) != 0;
}

// Digits typed into the AM/PM part are taken away, and it shows again what it showed before them.
void TimeField::clearAmPmDigits()
{
    if (!amPmHoldsDigits())
        return;
    AmPm->setText(getTimeType() == 12 ? m_amPmBefore : QString());
    if (m_typing == AmPm)
        m_typing = nullptr;
}

TimeField::Entry TimeField::entry() const
{
    if (!onClock(hrs) || !onClock(mins) || amPmHoldsDigits())
        return Entry::NotATime;
    const bool hours = !holdsNoNumber(hrs->text());
    const bool minutes = !holdsNoNumber(mins->text());
    if (hours && minutes)
        return Entry::Complete;
    if (hours)
        return Entry::HoursOnly;
    return minutes ? Entry::MinutesOnly : Entry::None;
}

QString TimeField::shown() const
{
    QString text = asLeft(hrs->text()) + m_timeSeparator + asLeft(mins->text());
    if ((getTimeType() == 12 && !AmPm->text().isEmpty()) || amPmHoldsDigits())
        text += QLatin1Char(' ') + AmPm->text();
    return text;
}

QString TimeField::refusal(const QString &label) const
{
    const QString start = QStringLiteral("Error\n\nThe ") + label;
    switch (entry()) {
    case Entry::HoursOnly:
        return start + QStringLiteral(" has hours but no minutes: enter its minutes, or clear its hours to leave it empty.");
    case Entry::MinutesOnly:
        return start + QStringLiteral(" has minutes but no hours: enter its hours, or clear its minutes to leave it empty.");
    case Entry::NotATime:
        return start + QStringLiteral(" shows ") + shown() + QStringLiteral(", which is not a time on the ")
               + QString::number(getTimeType()) + QStringLiteral("-hour clock: correct it, or clear it to leave it empty.");
    case Entry::None:
    case Entry::Complete:
        break;
    }
    return QString();
}

void TimeField::focusMissingPart()
{
    const Entry what = entry();
    if (what == Entry::NotATime && onClock(hrs) && onClock(mins))
        moveTo(getTimeType() == 12 ? AmPm : hrs); // the digits in the AM/PM part
    else
        moveTo((what == Entry::HoursOnly || (what == Entry::NotATime && onClock(hrs))) ? mins : hrs);
}

// A key goes in after the characters of the number being built, up to two; a third is refused,
// so that digits beyond a time never turn it into another. A new number starts empty.
bool TimeField::typeInto(QLineEdit *field, QChar key)
{
    if (m_typing != field) {
        if (field == AmPm && !amPmHoldsDigits())
            m_amPmBefore = AmPm->text();
        m_typing = field;
        m_typed.clear();
    }
    if (m_typed.size() >= 2) {
        QApplication::beep();
        return false;
    }
    m_typed += key;
    write(field, m_typed);
    return true;
}

// "-" empties the part; the next digit starts a new number.
void TimeField::clearPart(QLineEdit *field)
{
    m_typing = field;
    m_typed.clear();
    write(field, kEmpty);
}

// The hours just typed are done: two digits, or one that no hour of two digits begins with
// (above 2 on the 24-hour clock, above 1 on the 12-hour one).
bool TimeField::hoursComplete() const
{
    if (m_typed.size() != 1)
        return m_typed.size() == 2;
    return m_typed.at(0).digitValue() > (getTimeType() == 24 ? 2 : 1);
}

void TimeField::moveTo(QLineEdit *field)
{
    field->setFocus(Qt::OtherFocusReason);
}

// A move the user did not ask for: the Tab that the user may press right after it, as hours,
// Tab, minutes always took, is taken as that move instead of leaving the control. Shift+Tab is
// not: it goes back to the part the control moved on from.
void TimeField::moveOnByItself(QLineEdit *field)
{
    moveTo(field);
    m_movedOn = field;
}

// "a" or "p", in either case: AM or PM. The 24-hour clock shows no AM/PM, so there the hours
// move into the afternoon or back out of it ("9:30p" is 21:30).
bool TimeField::setMeridiem(const QString &key)
{
    const QString letter = key.toUpper();
    if (letter != QLatin1String("A") && letter != QLatin1String("P"))
        return false;
    const bool pm = letter == QLatin1String("P");
    if (amPmHoldsDigits()) {
        // Digits typed into the AM/PM part (still there after a change to the 24-hour clock) are
        // neither overwritten nor read: the time they end stays refused until they are erased or
        // the hours or minutes change, never read as another one.
        QApplication::beep();
    } else if (getTimeType() == 12) {
        AmPm->setText(pm ? QStringLiteral("PM") : QStringLiteral("AM"));
    } else if (!holdsNoNumber(hrs->text()) && onClock(hrs)) {
        const int h = fieldValue(hrs->text());
        if (pm && h < 12)
            write(hrs, QString::number(h + 12));
        else if (!pm && h >= 12)
            write(hrs, QString::number(h - 12));
        if (m_typing == hrs)
            m_typing = nullptr;
        m_movedOnWith.clear();
    }
    getTime();
    return true;
}

// Backspace erases the last digit of the number being built, or a number shown from before
// whole (as a selected text); in an empty part it goes back to the part before, whose number
// the next Backspace then erases digit by digit.
void TimeField::backspace(QLineEdit *field, QLineEdit *previous)
{
    if (holdsNoNumber(field->text())) {
        if (previous) {
            moveTo(previous);
            rewriteTwoDigits(previous);
            m_typing = previous;
            m_typed = holdsNoNumber(previous->text()) ? QString() : previous->text();
        }
        return;
    }
    if (m_typing == field && m_typed.size() == 2)
        m_typed.chop(1);
    else
        m_typed.clear();
    m_typing = field;
    write(field, m_typed.isEmpty() ? kEmpty : m_typed);
}

bool TimeField::hrs_KeyDown(const QString &key)
{
    const bool typed = isDigit(key) && typeInto(hrs, key.at(0));
    if (key == QLatin1String("-"))
        clearPart(hrs);
    getTime();
    if (typed && hoursComplete()) {
        const QString hours = m_typed;
        moveOnByItself(mins);
        m_movedOnWith = hours;
    } else if (isSeparator(key)) {
        moveTo(mins);
    } else if (!isDigit(key) && !setMeridiem(key) && key == kBackspace) {
        backspace(hrs, nullptr);
    }
    return false;
}

// A ":" or "." after the one digit typed into the minutes that a single hour digit moved on to
// ends the hours instead: "99:" or, on the 12-hour clock, "23:" are hours as typed, which the
// clock has not, so the control holds no time rather than taking the digit as a minute. Anywhere
// else in the minutes it adds nothing: a part holds digits only.
bool TimeField::mins_KeyDown(const QString &key)
{
    if (isSeparator(key)) {
        if (m_typing == mins && m_typed.size() == 1 && m_movedOnWith.size() == 1) {
            const QString hours = m_movedOnWith + m_typed;
            m_movedOnWith.clear();
            m_typed.clear();
            write(hrs, hours);
            write(mins, kEmpty);
            getTime();
        }
    } else if (isDigit(key)) {
        if (typeInto(mins, key.at(0))) {
            getTime();
            if (getTimeType() == 12 && m_typed.size() == 2)
                moveOnByItself(AmPm);
        }
    } else if (key == QLatin1String("-")) {
        clearPart(mins);
        getTime();
    } else if (!setMeridiem(key) && key == kBackspace) {
        backspace(mins, hrs);
    }
    return false;
}

// On the 12-hour clock a digit typed here after hours or minutes is kept as typed (two at most, as
// in the other parts): the control then holds no time, and Save and Do Find name it, rather than
// dropping the digit and keeping the time before it. Beside no hours and no minutes a digit ends
// nothing, and is refused. Backspace erases such digits, then goes back to the minutes.
bool TimeField::AmPm_KeyDown(const QString &key)
{
    if (isDigit(key) && getTimeType() == 12) {
        if (holdsNoNumber(hrs->text()) && holdsNoNumber(mins->text()))
            QApplication::beep();
        else
            typeInto(AmPm, key.at(0));
        getTime();
    } else if (key == kBackspace && amPmHoldsDigits()) {
        if (m_typing == AmPm && m_typed.size() == 2)
            m_typed.chop(1);
        else
            m_typed.clear();
        m_typing = AmPm;
        AmPm->setText(m_typed.isEmpty() ? m_amPmBefore : m_typed);
        getTime();
    } else if (!setMeridiem(key) && key == kBackspace) {
        moveTo(mins);
    }
    return false;
}

void TimeField::rewriteTwoDigits(QLineEdit *field)
{
    field->setText(asLeft(field->text()));
}

void TimeField::highlight(QLineEdit *field, bool on)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Base, on ? palette().color(QPalette::Highlight) : QColor(Qt::white));
    p.setColor(QPalette::Text, on ? palette().color(QPalette::HighlightedText) : QColor(Qt::black));
    field->setPalette(p);
}

void TimeField::hrs_GotFocus()
{
    highlight(hrs, true);
    hrs->selectAll();
}

void TimeField::mins_GotFocus()
{
    highlight(mins, true);
    rewriteTwoDigits(mins);
    mins->selectAll();
}

void TimeField::hrs_LostFocus()
{
    highlight(hrs, false);
    rewriteTwoDigits(hrs);
    getTime();
}

void TimeField::mins_LostFocus()
{
    highlight(mins, false);
    rewriteTwoDigits(mins);
    getTime();
}

void TimeField::AmPm_GotFocus(Qt::FocusReason reason)
{
    if (getTimeType() == 12) {
        highlight(AmPm, true);
        return;
    }
    // The 24-hour clock has no AM/PM: the focus passes on. Tab and Backtab go on in their direction,
    // so that the keyboard can leave the control; anything else gives the focus to the hours.
    if (reason == Qt::BacktabFocusReason) {
        mins->setFocus(Qt::BacktabFocusReason);
        return;
    }
    if (reason == Qt::TabFocusReason) {
        for (QWidget *w = AmPm->nextInFocusChain(); w && w != AmPm; w = w->nextInFocusChain()) {
            if (!isAncestorOf(w) && w->window() == window() && w->isVisible() && w->isEnabled()
                && (w->focusPolicy() & Qt::TabFocus)) {
                w->setFocus(Qt::TabFocusReason);
                return;
            }
        }
    }
    hrs->setFocus(reason);
}

void TimeField::AmPm_LostFocus()
{
    highlight(AmPm, false);
    getTime();
}

void TimeField::hrs_MouseExit()
{
    getTime();
}

void TimeField::mins_MouseExit()
{
    rewriteTwoDigits(mins);
    getTime();
}

void TimeField::UpDownArrows1_Up()
{
    step(+1);
}

void TimeField::UpDownArrows1_Down()
{
    step(-1);
}

// The arrows step the part that has the focus, each part cycling through its values and "--": an
// hour of 24, or 13 on the 12-hour clock, shows "--". A value at the bottom of its range steps
// down to "--", never below 0.
void TimeField::step(int direction)
{
    QLineEdit *field = m_focused;
    m_typing = nullptr;
    const bool up = direction > 0;
    if (field == hrs) {
        const QString text = hrs->text();
        const int value = fieldValue(text);
        QString next;
        const int highest = getTimeType() == 24 ? 23 : 12;
        if (getTimeType() == 24) {
            if (up)
                next = isEmptyMarker(text) ? QStringLiteral("0") : QString::number(value + 1);
            else
                next = isEmptyMarker(text) ? QStringLiteral("23") : (value == 0 ? kEmpty : QString::number(value - 1));
        } else {
            if (up)
                next = value == 0 ? QStringLiteral("1") : QString::number(value + 1);
            else
                next = isEmptyMarker(text) ? QStringLiteral("12") : (value <= 1 ? kEmpty : QString::number(value - 1));
        }
        // Beyond the clock's last hour the hours show "--", so that they cycle.
        write(hrs, fieldValue(next) > highest ? kEmpty : next);
    } else if (field == mins) {
        const QString text = mins->text();
        const int value = fieldValue(text);
        if (up) {
            if (text == QLatin1String("59"))
                write(mins, kEmpty);
            else if (isEmptyMarker(text))
                write(mins, QStringLiteral("00"));
            else if (value < 59)
                write(mins, twoDigits(value + 1));
        } else {
            if (text == QLatin1String("00"))
                write(mins, kEmpty);
            else if (isEmptyMarker(text))
                write(mins, QStringLiteral("59"));
            else
                write(mins, value <= 0 ? kEmpty : twoDigits(value - 1));
        }
    } else if (field == AmPm) {
        // Digits typed into the part step as an empty part does, so that the part never ends
        // empty beside a time (which would keep the value from before).
        const QString text = AmPm->text().toUpper();
        AmPm->setText(text == QLatin1String("PM") ? QStringLiteral("AM") : QStringLiteral("PM"));
    }
    getTime();
}

bool TimeField::eventFilter(QObject *watched, QEvent *event)
{
    auto *field = qobject_cast<QLineEdit *>(watched);
    if (!field || (field != hrs && field != mins && field != AmPm))
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::FocusIn:
        m_focused = field;
        m_typing = nullptr;
        m_movedOn = nullptr;
        m_movedOnWith.clear();
        if (field == hrs)
            hrs_GotFocus();
        else if (field == mins)
            mins_GotFocus();
        else
            AmPm_GotFocus(static_cast<QFocusEvent *>(event)->reason());
        break;
    case QEvent::FocusOut:
        m_movedOn = nullptr;
        m_movedOnWith.clear();
        if (m_focused == field)
            m_focused = nullptr;
        if (field == hrs)
            hrs_LostFocus();
        else if (field == mins)
            mins_LostFocus();
        else
            AmPm_LostFocus();
        break;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool shortcut = key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
        if (!shortcut && (key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab)) {
            // Only Tab is the move the control made; Shift+Tab (Backtab as the desktop delivers
            // it, or Tab with Shift) goes back as it always does.
            const bool forward = key->key() == Qt::Key_Tab && !(key->modifiers() & Qt::ShiftModifier);
            const bool alreadyMoved = forward && m_movedOn == field;
            m_movedOn = nullptr;
            if (alreadyMoved)
                return true; // the focus stays where the control moved it
            break;
        }
        if (!isModifier(key->key()))
            m_movedOn = nullptr;
        if (shortcut)
            break; // shortcuts are not typing
        const QString text = key->key() == Qt::Key_Backspace ? kBackspace : key->text();
        if (text != kBackspace && (text.isEmpty() || !text.at(0).isPrint()))
            break; // Tab, Return, Escape and the arrow keys go their usual way
        // Typing is the control's: what it ignores goes to no other widget.
        if (field == hrs)
            hrs_KeyDown(text);
        else if (field == mins)
            mins_KeyDown(text);
        else
            AmPm_KeyDown(text);
        return true;
    }
    case QEvent::MouseButtonPress:
        m_movedOn = nullptr;
        break;
    case QEvent::Leave:
        if (field == hrs)
            hrs_MouseExit();
        else if (field == mins)
            mins_MouseExit();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void TimeField::resizeEvent(QResizeEvent *)
{
    layoutParts();
}

// The arrows stand at the right edge; the framed box takes the rest and holds the four text parts,
// spread over its width in the proportions of the 85 x 25 design.
void TimeField::layoutParts()
{
    const int w = width();
    const int h = height();
    const int arrowsWidth = qMin(13, qMax(0, w / 5));
    const int arrowsX = qMax(0, w - arrowsWidth - 3);
    UpDownArrows1->setGeometry(arrowsX, 1, arrowsWidth, qMax(0, h - 2));

    const int frameWidth = qMax(0, arrowsX - 4);
    const int frameHeight = qMax(0, qMin(20, h - 2));
    EditField1->setGeometry(1, (h - frameHeight) / 2, frameWidth, frameHeight);

    const double s = frameWidth / 65.0;
    const int fieldHeight = qMax(0, frameHeight - 5);
    const int y = qMax(1, (frameHeight - fieldHeight + 1) / 2);
    auto place = [&](QWidget *part, double x, double width) {
        const int left = qRound(x * s);
        part->setGeometry(left, y, qRound((x + width) * s) - left, fieldHeight);
    };
    place(hrs, 3, 16);
    place(separator1, 20, 4);
    place(mins, 25, 16);
    place(AmPm, 43, 18);
    applyFont();
}

// The pixel size that fits "00" in width and "PM" in amPmWidth, from the largest the height allows
// (12 at most) down to 8; 7 when none of them fits. Fields of one size in one font share it: it is
// measured once for them.
static int fittedPixelSize(const QFont &font, int height, int width, int amPmWidth)
{
    static QHash<QString, int> fitted;
    const QString key = font.key() + QStringLiteral("/%1/%2/%3").arg(height).arg(width).arg(amPmWidth);
    const auto known = fitted.constFind(key);
    if (known != fitted.constEnd())
        return *known;
    QFont measured = font;
    int pixels = qBound(8, height - 3, 12);
    for (; pixels > 7; --pixels) {
        measured.setPixelSize(pixels);
        const QFontMetrics metrics(measured);
        if (metrics.horizontalAdvance(QStringLiteral("00")) + 4 <= width
            && metrics.horizontalAdvance(QStringLiteral("PM")) + 4 <= amPmWidth)
            break;
    }
    fitted.insert(key, pixels);
    return pixels;
}

// Fits the text to the parts: "00" in the hours and "PM" in the AM/PM part, unless a size is set.
void TimeField::applyFont()
{
    QFont font = QApplication::font();
    if (m_textFont != QLatin1String("SmallSystem") && m_textFont != QLatin1String("System"))
        font.setFamily(m_textFont);
    if (m_textSize > 0)
        font.setPointSize(m_textSize);
    else
        font.setPixelSize(fittedPixelSize(font, hrs->height(), hrs->width(), AmPm->width()));
    for (QWidget *part : {static_cast<QWidget *>(hrs), static_cast<QWidget *>(separator1), static_cast<QWidget *>(mins),
                          static_cast<QWidget *>(AmPm)})
        part->setFont(font);
}
