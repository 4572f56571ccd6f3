#include "timekeysmodel.h"

#include <optional>
#include <vector>

namespace TimeKeysModel {
namespace {

enum Part { Hours, Minutes, Meridiem };
const char *const partNames[] = {"hrs", "mins", "AmPm"};

// What one number part holds: the characters shown in it ("" for none). A part the user has just
// come to is "fresh": the first key typed there starts a new number in place of the one shown.
struct Number
{
    QString chars;
};

struct Field
{
    Number number[2];
    QString meridiem;       // "", "AM", "PM", or digits typed there on the 12-hour clock
    QString meridiemBefore; // what it showed before such digits
    QString loaded;
};

bool isMeridiem(const QString &text)
{
    return text.isEmpty() || text == QLatin1String("AM") || text == QLatin1String("PM");
}

// A place the focus can be: a part of one field, or outside the four fields.
struct Place
{
    int field = -1; // -1: outside
    Part part = Hours;
    bool outside() const { return field < 0; }
    bool operator==(const Place &other) const { return field == other.field && part == other.part; }
};

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, QLatin1Char('0'));
}

bool allDigits(const QString &text)
{
    for (QChar c : text)
        if (!c.isDigit())
            return false;
    return !text.isEmpty();
}

// The value of a part: none, a number within [0, highest], or nothing the clock has.
struct Reading
{
    bool empty = false;
    std::optional<int> value; // absent with !empty: not a number on the clock
};

Reading read(const Number &number, int highest)
{
    if (number.chars.isEmpty())
        return {true, std::nullopt};
    if (!allDigits(number.chars) || number.chars.toInt() > highest)
        return {false, std::nullopt};
    return {false, number.chars.toInt()};
}

class Form
{
public:
    Form(int clock, const QStringList &loaded) : m_clock(clock)
    {
        for (const QString &time : loaded) {
            Field field;
            field.loaded = time;
            if (time != QLatin1String("NULL")) {
                const int h = time.left(2).toInt();
                field.number[Minutes].chars = time.mid(3, 2);
                if (clock == 24) {
                    field.number[Hours].chars = twoDigits(h);
                } else {
                    field.number[Hours].chars = twoDigits(h % 12 == 0 ? 12 : h % 12);
                    field.meridiem = h < 12 ? "AM" : "PM";
                }
            }
            m_fields.push_back(field);
        }
    }

    void click(int field) { come(Place{field, Hours}); }

    Place focus() const { return m_focus; }

    // The fields the focus came to by a click, Tab or Shift+Tab: the only ones keys may change.
    QList<int> reached() const { return m_reached; }

    void key(QChar key)
    {
        const bool afterMove = m_movedByItself;
        m_movedByItself = false;
        if (key == QLatin1Char('\t') && afterMove)
            return; // right after the control moved on by itself, Tab is that move, already made
        if (key == QLatin1Char('\t') || key == QLatin1Char('<')) {
            // Shift+Tab always goes back one part, also from where the control moved on to.
            come(step(m_focus, key == QLatin1Char('\t') ? +1 : -1));
            return;
        }
        Field &field = m_fields[m_focus.field];
        if (key.isDigit())
            digit(field, key);
        else if (key == QLatin1Char(':') || key == QLatin1Char('.'))
            separator(field, key);
        else if (key == QLatin1Char('a') || key == QLatin1Char('p'))
            meridiem(field, key == QLatin1Char('p'));
        else if (key == QLatin1Char('\b'))
            erase(field);
        else if (key == QLatin1Char('-'))
            clear(field);
        // Any other key (Cut and Delete among them: the parts are read-only) changes nothing.
    }

    Outcome save() const
    {
        Outcome outcome;
        for (const Field &field : m_fields) {
            const Reading h = read(field.number[Hours], m_clock == 24 ? 23 : 12);
            const Reading m = read(field.number[Minutes], 59);
            Refusal why = Refusal::None;
            if ((!h.empty && !h.value) || (!m.empty && !m.value) || !isMeridiem(field.meridiem))
                why = Refusal::NotATime;
            else if (h.empty != m.empty)
                why = h.empty ? Refusal::MinutesOnly : Refusal::HoursOnly;
            outcome.refusals << why;
            if (why != Refusal::None)
                outcome.refused = true;
            else if (h.empty)
                outcome.stored << QStringLiteral("NULL");
            else
                outcome.stored << twoDigits(hour24(*h.value, field.meridiem)) + ":" + twoDigits(*m.value) + ":00";
        }
        if (outcome.refused) { // Save stores nothing
            outcome.stored.clear();
            for (const Field &field : m_fields)
                outcome.stored << field.loaded;
        }
        return outcome;
    }

private:
    int hour24(int h, const QString &meridiem) const
    {
        if (m_clock == 24)
            return h;
        if (meridiem == QLatin1String("PM"))
            return h == 12 ? 12 : h + 12;
        return h == 12 ? 0 : h;
    }

    // The place Tab (+1) or Shift+Tab (-1) goes to: the parts in order, the fields in Tab order,
    // the arrival date between the scheduled and the actual times; the 24-hour clock has no AM/PM.
    Place step(Place from, int direction) const
    {
        std::vector<Place> chain;
        for (int f = 0; f < 4; ++f) {
            if (f == 2)
                chain.push_back(Place{}); // the arrival date
            for (Part part : {Hours, Minutes, Meridiem})
                if (part != Meridiem || m_clock == 12)
                    chain.push_back(Place{f, part});
        }
        for (size_t i = 0; i < chain.size(); ++i) {
            if (chain[i] == from) {
                const long next = long(i) + direction;
                return next < 0 || next >= long(chain.size()) ? Place{} : chain[size_t(next)];
            }
        }
        return Place{};
    }

    // The focus comes to a part: nothing is being typed there yet, and a number it shows from
    // before has two digits.
    void come(Place place)
    {
        for (Field &field : m_fields)
            for (Number &number : field.number)
                if (allDigits(number.chars))
                    number.chars = twoDigits(number.chars.toInt());
        m_focus = place;
        m_typing = std::nullopt;
        m_hoursMovedOn.clear();
        if (!place.outside() && !m_reached.contains(place.field))
            m_reached << place.field;
    }

    void moveByItself(Part part)
    {
        const QString hours = m_fields[m_focus.field].number[Hours].chars;
        come(Place{m_focus.field, part});
        m_movedByItself = true;
        if (part == Minutes)
            m_hoursMovedOn = hours;
    }

    bool typingIn(Part part) const { return m_typing && *m_typing == Place{m_focus.field, part}; }

    // Digits in the AM/PM part belong to the hours and minutes they were typed after: a change of
    // either takes them away, and the part shows what it showed before them.
    void dropMeridiemDigits(Field &field) const
    {
        if (!isMeridiem(field.meridiem))
            field.meridiem = m_clock == 12 ? field.meridiemBefore : QString();
    }

    void digit(Field &field, QChar key)
    {
        const Part part = m_focus.part;
        if (part == Meridiem) {
            // Kept as typed, two at most; the time is then refused. Beside no hours and no
            // minutes they would end no time: none is taken.
            if (field.number[Hours].chars.isEmpty() && field.number[Minutes].chars.isEmpty())
                return;
            if (!typingIn(Meridiem) || isMeridiem(field.meridiem)) { // a new number there
                if (isMeridiem(field.meridiem))
                    field.meridiemBefore = field.meridiem;
                field.meridiem.clear();
                m_typing = m_focus;
            }
            if (field.meridiem.size() < 2)
                field.meridiem += key;
            return;
        }
        Number &number = field.number[part];
        if (!typingIn(part)) {
            // A new number starts the time anew: digits in the AM/PM part go.
            dropMeridiemDigits(field);
            number.chars.clear();
            m_typing = m_focus;
        }
        if (number.chars.size() == 2)
            return; // a part holds two characters
        number.chars += key;
        if (m_clock == 12 && field.meridiem.isEmpty())
            field.meridiem = "AM";
        // The hours are done once no digit could follow them; the minutes, on the 12-hour clock,
        // once they hold two.
        const int longestSingle = m_clock == 24 ? 2 : 1;
        if (part == Hours && (number.chars.size() == 2 || key.digitValue() > longestSingle))
            moveByItself(Minutes);
        else if (part == Minutes && m_clock == 12 && number.chars.size() == 2)
            moveByItself(Meridiem);
    }

    void separator(Field &field, QChar)
    {
        if (m_focus.part == Hours) {
            come(Place{m_focus.field, Minutes});
            return;
        }
        // One hour digit that moved on by itself, one minute digit, then the separator: the two
        // digits were the hours. The minutes start again.
        Number &minutes = field.number[Minutes];
        if (m_focus.part == Minutes && typingIn(Minutes) && minutes.chars.size() == 1 && m_hoursMovedOn.size() == 1) {
            field.number[Hours].chars = m_hoursMovedOn + minutes.chars;
            minutes.chars.clear();
            m_hoursMovedOn.clear();
        }
    }

    void meridiem(Field &field, bool pm)
    {
        if (!isMeridiem(field.meridiem))
            return; // digits there stay, and the time with them
        if (m_clock == 12) {
            field.meridiem = pm ? "PM" : "AM";
            return;
        }
        // The 24-hour clock moves a valid hour into the afternoon or out of it.
        const Reading h = read(field.number[Hours], 23);
        if (!h.value)
            return;
        int hour = *h.value;
        if (pm && hour < 12)
            hour += 12;
        else if (!pm && hour >= 12)
            hour -= 12;
        field.number[Hours].chars = QString::number(hour);
        if (typingIn(Hours))
            m_typing = std::nullopt;
        m_hoursMovedOn.clear();
    }

    void erase(Field &field)
    {
        if (m_focus.part == Meridiem) {
            if (isMeridiem(field.meridiem)) {
                come(Place{m_focus.field, Minutes});
                return;
            }
            // Digits typed there go one by one while being typed, else all at once.
            if (typingIn(Meridiem) && field.meridiem.size() == 2)
                field.meridiem.chop(1);
            else
                field.meridiem.clear();
            if (field.meridiem.isEmpty())
                field.meridiem = field.meridiemBefore;
            m_typing = m_focus;
            return;
        }
        Number &number = field.number[m_focus.part];
        if (number.chars.isEmpty()) {
            // From empty minutes back to the hours, whose number then goes digit by digit.
            if (m_focus.part == Minutes) {
                come(Place{m_focus.field, Hours});
                m_typing = m_focus;
            }
            return;
        }
        if (typingIn(m_focus.part) && number.chars.size() == 2)
            number.chars.chop(1);
        else
            number.chars.clear();
        m_typing = m_focus;
        dropMeridiemDigits(field);
    }

    // "-" empties the hours or the minutes; the next digit starts a number there.
    void clear(Field &field)
    {
        if (m_focus.part == Meridiem)
            return;
        field.number[m_focus.part].chars.clear();
        m_typing = m_focus;
        dropMeridiemDigits(field);
    }

    int m_clock;
    std::vector<Field> m_fields;
    Place m_focus;
    std::optional<Place> m_typing; // the part whose number the keys are building
    bool m_movedByItself = false;  // the last key moved the focus on by itself
    QString m_hoursMovedOn;        // the hours typed when they moved on by themselves
    QList<int> m_reached;
};

QString name(Place place)
{
    return place.outside() ? QString() : fields.at(place.field) + "." + partNames[place.part];
}

} // namespace

Outcome type(int clock, const QStringList &loaded, int start, const QString &keys)
{
    Form form(clock, loaded);
    form.click(start);
    QStringList focus;
    for (QChar key : keys) {
        form.key(key);
        focus << name(form.focus());
        if (form.focus().outside())
            break;
    }
    Outcome outcome = form.save();
    outcome.focus = focus;
    outcome.reached = form.reached();
    return outcome;
}

} // namespace TimeKeysModel
