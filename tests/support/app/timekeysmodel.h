#pragma once

#include <QString>
#include <QStringList>

// What a run of keys typed into the flight form's four time fields means, read the way a person
// reads the keys and written apart from the time control's code, so that the control can be
// checked against it. The keys: digits, ":" and "." (end the hours), "a" and "p", "-" (empties
// the hours or the minutes), "\t" (Tab), "<" (Shift+Tab), "\b" (Backspace), and any other key,
// such as Cut or Delete, which changes nothing in the read-only parts. Tab right after the control
// moved on by itself is that move; Shift+Tab always goes back one part. On the 12-hour clock
// digits typed into the AM/PM part after hours or minutes stay there and make the time refused,
// until the hours or the minutes change: a new number, "-" or Backspace there takes them away, so
// hours and minutes emptied are no time, stored as such.
namespace TimeKeysModel {

// The four time fields in the order Tab visits them.
inline const QStringList fields = {"fromScheduled", "toScheduled", "fromActual", "toActual"};

// Why Save refuses a time: it has hours only, minutes only, or shows what is no time on the clock.
enum class Refusal { None, HoursOnly, MinutesOnly, NotATime };

struct Outcome
{
    bool refused = false;    // Save refuses: a time is half typed, or is no time on the clock
    QList<Refusal> refusals; // why, for each of the four fields, in the order of fields
    QStringList stored;      // what the four fields hold after Save, in the order of fields
    // After each key typed: "field.part" (part hrs, mins or AmPm) where the focus is, or "" once it
    // has left the time fields. Typing stops there, so the keys after it are not typed.
    QStringList focus;
    // The fields the focus came to by the click, a Tab or a Shift+Tab (indexes into fields).
    QList<int> reached;
};

// clock: 12 or 24; loaded: the four stored times ("HH:MM:SS" or "NULL"); start: the index of the
// field whose hours are clicked before typing.
Outcome type(int clock, const QStringList &loaded, int start, const QString &keys);

} // namespace TimeKeysModel
