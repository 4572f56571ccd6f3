#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

class QFrame;
class QLabel;
class QLineEdit;
class QToolButton;

// A pair of small arrow buttons that never take the focus, so that the field being stepped
// keeps it. Holding a button repeats it.
class UpDownArrows : public QWidget
{
    Q_OBJECT

public:
    explicit UpDownArrows(QWidget *parent = nullptr);
    QToolButton *upButton() const { return m_up; }
    QToolButton *downButton() const { return m_down; }

signals:
    void Up();
    void Down();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QToolButton *m_up;
    QToolButton *m_down;
};

// The time-entry control: hours, a separator, minutes and an AM/PM part in one framed box, with
// up/down arrows beside it. Its value theTime is "NULL" (no time) or a time on the 24-hour clock,
// "HH:MM:SS". The fields are read-only: the control builds their text from the keys it takes, from
// the arrows and from focus changes. A time is typed as it is written ("2130", "9:30p"): the hours
// pass the focus on to the minutes once no further digit could extend them, ":" or "." does so at
// once, two minutes pass on to AM/PM on the 12-hour clock, and "a" or "p" in any part makes the
// time AM or PM. A Tab right after the control moved on by itself is taken as that move, so that
// hours, Tab, minutes still types a time; Shift+Tab always goes back. A part takes two digits;
// what they type that is no hour or minute on the clock, and digits typed into the AM/PM part,
// stay shown as typed, and make the control hold no time (entry() says so) instead of another
// one. Digits in the AM/PM part go as soon as a key or an arrow changes the hours or the minutes,
// so that hours and minutes emptied ("-", Backspace) leave no time at all, on either clock. The
// control lays its parts out within its own size.
class TimeField : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(QString theTime READ theTime)
    Q_PROPERTY(QString tFormat READ tFormat WRITE setTFormat)
    Q_PROPERTY(QString timeSeparator READ timeSeparator WRITE setTimeSeparator)
    Q_PROPERTY(QString TextFont READ textFont WRITE setTextFont)
    Q_PROPERTY(int TextSize READ textSize WRITE setTextSize)

public:
    explicit TimeField(QWidget *parent = nullptr);
    ~TimeField() override;

    QString theTime() const { return m_theTime; }

    // "12" or "24" choose the clock; any other text follows the system's short time format.
    // Setting it redraws nothing: it takes effect at the next use of the clock. Parts that hold no
    // time as typed are read again on the new clock at once, so that theTime follows what they show.
    QString tFormat() const { return m_tFormat; }
    void setTFormat(const QString &format);

    // Shown between hours and minutes; an empty text shows ":". theTime always uses ":".
    QString timeSeparator() const { return m_timeSeparator; }
    void setTimeSeparator(const QString &separator);

    // Font of the four text parts: "System" and "SmallSystem" (the default, also for "") mean the
    // application's font; size 0 fits the text to the control's height.
    QString textFont() const { return m_textFont; }
    void setTextFont(const QString &family);
    int textSize() const { return m_textSize; }
    void setTextSize(int points);

    // 12 or 24, asked afresh at every use.
    int getTimeType() const;
    // Composes theTime from the fields.
    void getTime();
    // Shows an SQL time ("HH:MM:SS", also "H:MM" and the like), or no time for "" and "NULL".
    // A malformed time is reported through the prompts service and leaves the control empty.
    void setTime(const QString &t);

    // What the hours and minutes hold: a time, none, half of one, or what is no time on the clock
    // (theTime is then "NULL", which would store no time in place of what the user typed).
    enum class Entry { None, Complete, HoursOnly, MinutesOnly, NotATime };
    Entry entry() const;
    // Why the time the control holds cannot be saved or searched for, as the message to show
    // about the field named label; empty for a whole time or none.
    QString refusal(const QString &label) const;
    // Gives the focus to the part to mend: the one a half-entered time lacks, or the one that is
    // no hour or minute on the clock (the hours otherwise).
    void focusMissingPart();

    QSize sizeHint() const override { return QSize(85, 25); }

signals:
    // Raised after a change of the hours or minutes has been turned into a new theTime
    // (once per setTime, after theTime holds the new value).
    void TextChange();

public slots:
    // Handlers of the parts.
    void hrs_TextChange();
    void mins_TextChange();
    // Return false: the key is never marked as handled (the event filter takes it, so that a
    // key the control ignores goes nowhere else either). Backspace comes as "\b".
    bool hrs_KeyDown(const QString &key);
    bool mins_KeyDown(const QString &key);
    bool AmPm_KeyDown(const QString &key);
    void hrs_GotFocus();
    void mins_GotFocus();
    void hrs_LostFocus();
    void mins_LostFocus();
    void AmPm_GotFocus(Qt::FocusReason reason = Qt::OtherFocusReason);
    void AmPm_LostFocus();
    void hrs_MouseExit();
    void mins_MouseExit();
    void UpDownArrows1_Up();
    void UpDownArrows1_Down();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QLineEdit *makeField(const QString &name, const QString &toolTip, Qt::Alignment alignment, const QString &text);
    bool typeInto(QLineEdit *field, QChar key);
    void clearPart(QLineEdit *field);
    bool hoursComplete() const;
    bool onClock(const QLineEdit *field) const;
    bool amPmHoldsDigits() const;
    void clearAmPmDigits();
    QString shown() const;
    void moveTo(QLineEdit *field);
    void moveOnByItself(QLineEdit *field);
    bool setMeridiem(const QString &key);
    void backspace(QLineEdit *field, QLineEdit *previous);
    void step(int direction);
    void write(QLineEdit *field, const QString &text);
    void rewriteTwoDigits(QLineEdit *field);
    void highlight(QLineEdit *field, bool on);
    void raiseTextChange();
    void layoutParts();
    void applyFont();

    QFrame *EditField1;
    QLineEdit *hrs;
    QLabel *separator1;
    QLineEdit *mins;
    QLineEdit *AmPm;
    UpDownArrows *UpDownArrows1;

    QString m_theTime;
    QString m_tFormat;
    QString m_timeSeparator = QStringLiteral(":");
    QString m_textFont = QStringLiteral("SmallSystem");
    int m_textSize = 0;
    QPointer<QLineEdit> m_focused; // the part that has the focus; the arrows step it
    // The part whose number the keys are building, and the characters typed into it. A digit
    // typed into another part (one that just took the focus, or whose text setTime or the arrows
    // wrote) starts a new number, as typing over a selected text does, so that it never joins a
    // digit left from before.
    QPointer<QLineEdit> m_typing;
    QString m_typed;
    // The part the control has just moved the focus to by itself; the next key clears it.
    QPointer<QLineEdit> m_movedOn;
    // The hours the control moved on from by itself into the minutes, until the focus moves again.
    QString m_movedOnWith;
    // What the AM/PM part showed before digits were typed into it, shown again once they go.
    QString m_amPmBefore;
    int m_settingTime = 0; // inside setTime: the parts' changes raise no TextChange
};
