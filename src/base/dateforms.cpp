#include "base/dateforms.h"

#include <QHash>
#include <QLocale>
#include <QPair>
#include <QRegularExpression>
#include <QVector>

#include <algorithm>
#include <mutex>

namespace DateForms {

namespace {

// One element of a QLocale date format: a run of one field letter, or literal text (quoted
// literals keep their quotes in raw, and their meaning in text).
struct Token
{
    enum Kind { Field, Plain, Quoted } kind;
    QChar letter;
    int count = 0;
    QString raw;
    QString text;
};

bool isFieldLetter(QChar c)
{
    return c == u'd' || c == u'M' || c == u'y';
}

QVector<Token> tokenize(const QString &format)
{
    QVector<Token> tokens;
    qsizetype i = 0;
    const qsizetype n = format.size();
    while (i < n) {
        const QChar c = format[i];
        if (isFieldLetter(c)) {
            qsizetype j = i;
            while (j < n && format[j] == c)
                ++j;
            tokens.append({Token::Field, c, int(j - i), format.mid(i, j - i), QString()});
            i = j;
        } else if (c == u'\'') {
            // A quoted literal; '' inside it (or on its own) stands for one quote.
            qsizetype j = i + 1;
            QString text;
            while (j < n) {
                if (format[j] == u'\'') {
                    if (j + 1 < n && format[j + 1] == u'\'') {
                        text += u'\'';
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                text += format[j++];
            }
            if (j == i + 2 && format[i + 1] == u'\'')
                text = QStringLiteral("'");
            tokens.append({Token::Quoted, QChar(), 0, format.mid(i, j - i), text});
            i = j;
        } else {
            if (!tokens.isEmpty() && tokens.last().kind == Token::Plain) {
                tokens.last().raw += c;
                tokens.last().text += c;
            } else {
                tokens.append({Token::Plain, QChar(), 0, QString(c), QString(c)});
            }
            ++i;
        }
    }
    return tokens;
}

QString joinTokens(const QVector<Token> &tokens)
{
    QString out;
    for (const Token &t : tokens)
        out += t.kind == Token::Field ? QString(t.count, t.letter) : t.raw;
    return out;
}

// Blanks and commas, including the no-break space and the Arabic and ideographic commas.
bool isSeparator(QChar c)
{
    return c == u' ' || c == u',' || c == QChar(0x00A0) || c == QChar(0x060C) || c == QChar(0x3001);
}

void stripLeadingSeparators(Token &t)
{
    qsizetype k = 0;
    while (k < t.raw.size() && isSeparator(t.raw[k]))
        ++k;
    t.raw.remove(0, k);
    t.text = t.raw;
}

void stripTrailingSeparators(Token &t)
{
    while (!t.raw.isEmpty() && isSeparator(t.raw.back()))
        t.raw.chop(1);
    t.text = t.raw;
}

// Removes the weekday and the separator that tied it to its neighbour ("dddd, " or ", dddd").
void dropWeekday(QVector<Token> &tokens)
{
    auto isWeekday = [](const Token &t) { return t.kind == Token::Field && t.letter == u'd' && t.count >= 3; };
    for (auto it = std::find_if(tokens.begin(), tokens.end(), isWeekday); it != tokens.end();
         it = std::find_if(tokens.begin(), tokens.end(), isWeekday)) {
        qsizetype i = it - tokens.begin();
        tokens.remove(i);
        bool stripped = false;
        if (i < tokens.size() && tokens[i].kind == Token::Plain) {
            const qsizetype before = tokens[i].raw.size();
            stripLeadingSeparators(tokens[i]);
            stripped = tokens[i].raw.size() < before;
            if (tokens[i].raw.isEmpty())
                tokens.remove(i);
        }
        if (!stripped && i > 0 && tokens[i - 1].kind == Token::Plain) {
            stripTrailingSeparators(tokens[i - 1]);
            if (tokens[i - 1].raw.isEmpty())
                tokens.remove(i - 1);
        }
    }
}

enum Rewrite {
    FourDigitYear = 1,
    TwoDigitYear = 2,
    NoWeekday = 4,
    ShortMonthName = 8,
    LooseNumbers = 16, // "dd" -> "d", "MM" -> "M": one or two digits when reading
};

QString rewriteUncached(const QString &format, int how)
{
    QVector<Token> tokens = tokenize(format);
    if (how & NoWeekday)
        dropWeekday(tokens);
    for (Token &t : tokens) {
        if (t.kind != Token::Field)
            continue;
        if (t.letter == u'y' && (how & FourDigitYear))
            t.count = 4;
        else if (t.letter == u'y' && (how & TwoDigitYear))
            t.count = 2;
        else if (t.letter == u'M' && t.count == 4 && (how & ShortMonthName))
            t.count = 3;
        else if ((how & LooseNumbers) && t.count == 2 && (t.letter == u'd' || t.letter == u'M'))
            t.count = 1;
    }
    return joinTokens(tokens);
}

// The same, remembered: a bulk import reads thousands of dates in one locale's few formats. The
// import reads them on a thread of its own while the windows may format dates.
QString rewrite(const QString &format, int how)
{
    static QHash<QPair<QString, int>, QString> rewritten;
    static std::mutex guard;
    const std::lock_guard lock(guard);
    const QPair<QString, int> key(format, how);
    auto found = rewritten.constFind(key);
    if (found == rewritten.constEnd())
        found = rewritten.insert(key, rewriteUncached(format, how));
    return *found;
}

QString shortFormat()
{
    return rewrite(QLocale().dateFormat(QLocale::ShortFormat), FourDigitYear);
}

QString abbreviatedFormat()
{
    return rewrite(QLocale().dateFormat(QLocale::LongFormat), FourDigitYear | NoWeekday | ShortMonthName);
}

// Reads text in a numeric format (day, month and year numbers with literals between them) whose
// year has two digits, giving 20yy. Done by hand because QLocale reads yy as 19yy, which loses
// 29 February 2000.
std::optional<QDate> readTwoDigitYear(const QString &text, const QString &format)
{
    const QVector<Token> tokens = tokenize(format);
    int day = -1, month = -1, year = -1;
    qsizetype pos = 0;
    auto readNumber = [&](int minDigits, int maxDigits) -> int {
        qsizetype end = pos;
        while (end < text.size() && end - pos < maxDigits && text[end] >= u'0' && text[end] <= u'9')
            ++end;
        if (end - pos < minDigits || (end < text.size() && text[end] >= u'0' && text[end] <= u'9'))
            return -1;
        const int value = QStringView(text).mid(pos, end - pos).toInt();
        pos = end;
        return value;
    };
    for (const Token &t : tokens) {
        if (t.kind == Token::Field) {
            if (t.count > 2)
                return std::nullopt; // names: not a numeric format
            int &target = t.letter == u'd' ? day : t.letter == u'M' ? month : year;
            target = t.letter == u'y' ? readNumber(2, 2) : readNumber(1, 2);
            if (target < 0)
                return std::nullopt;
        } else {
            if (!QStringView(text).mid(pos).startsWith(t.text, Qt::CaseInsensitive))
                return std::nullopt;
            pos += t.text.size();
        }
    }
    if (pos != text.size() || day < 0 || month < 0 || year < 0)
        return std::nullopt;
    const QDate d(2000 + year, month, day);
    return d.isValid() ? std::optional<QDate>(d) : std::nullopt;
}

bool hasNamedField(const QString &format)
{
    for (const Token &t : tokenize(format))
        if (t.kind == Token::Field && t.count > 2)
            return true;
    return false;
}

} // namespace

QString sqlDate(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

QString shortDate(const QDate &d)
{
    return QLocale().toString(d, shortFormat());
}

QString abbreviatedDate(const QDate &d)
{
    return QLocale().toString(d, abbreviatedFormat());
}

QString longDate(const QDate &d)
{
    return QLocale().toString(d, QLocale::LongFormat);
}

QString shortTime(const QTime &t)
{
    // Some locales (C among them) put seconds into their short form: it shows hours and minutes
    // only, so the seconds are taken out with the separator before them.
    static const QRegularExpression seconds(QStringLiteral("[^A-Za-z']*s+(\\.z+)?"));
    const QLocale locale;
    return locale.toString(t, locale.timeFormat(QLocale::ShortFormat).remove(seconds));
}

std::optional<QDate> parseDate(const QString &text)
{
    return parseDate(text, nullptr);
}

std::optional<QDate> parseDate(const QString &input, bool *twoDigitYear)
{
    if (twoDigitYear)
        *twoDigitYear = false;
    const QString text = input.trimmed();
    if (text.isEmpty())
        return std::nullopt;

    static const QRegularExpression sql(QStringLiteral("^(\\d{4})-(\\d{1,2})-(\\d{1,2})$"));
    if (const auto m = sql.match(text); m.hasMatch()) {
        const QDate d(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (d.isValid())
            return d;
    }

    const QLocale locale;
    const QString shortLocale = locale.dateFormat(QLocale::ShortFormat);
    const QString longLocale = locale.dateFormat(QLocale::LongFormat);

    // Short form with a two-digit year.
    const QString shortTwo = rewrite(shortLocale, TwoDigitYear | LooseNumbers);
    std::optional<QDate> two;
    if (hasNamedField(shortTwo)) {
        const QDate d = locale.toDate(text, shortTwo);
        if (d.isValid())
            two = QDate(2000 + d.year() % 100, d.month(), d.day());
    } else {
        two = readTwoDigitYear(text, shortTwo);
    }
    if (two && two->isValid()) {
        if (twoDigitYear)
            *twoDigitYear = true;
        return two;
    }

    const QString formats[] = {
        rewrite(shortLocale, FourDigitYear | LooseNumbers),
        rewrite(longLocale, FourDigitYear | NoWeekday | ShortMonthName | LooseNumbers),
        rewrite(longLocale, FourDigitYear | NoWeekday | LooseNumbers),
        rewrite(longLocale, FourDigitYear | LooseNumbers),
    };
    for (const QString &format : formats) {
        const QDate d = locale.toDate(text, format);
        if (d.isValid())
            return d;
    }
    return std::nullopt;
}

} // namespace DateForms
