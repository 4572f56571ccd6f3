#include "data/reports/userquery.h"

#include "base/database.h"
#include "data/reports/reportresults.h"

#include <QSet>

namespace {

// Pragmas that only report. These may name a table or an index (or limit a check) in parentheses.
const QSet<QString> kReportsWithArgument = {
    QStringLiteral("table_info"),  QStringLiteral("table_xinfo"),       QStringLiteral("index_list"),
    QStringLiteral("index_info"),  QStringLiteral("index_xinfo"),       QStringLiteral("foreign_key_list"),
    QStringLiteral("table_list"),  QStringLiteral("foreign_key_check"), QStringLiteral("integrity_check"),
    QStringLiteral("quick_check"),
};
// These take nothing: lists of the database's parts, and settings read (an argument would set them).
const QSet<QString> kReportsAlone = {
    QStringLiteral("database_list"),  QStringLiteral("collation_list"), QStringLiteral("function_list"),
    QStringLiteral("module_list"),    QStringLiteral("pragma_list"),    QStringLiteral("compile_options"),
    QStringLiteral("application_id"), QStringLiteral("auto_vacuum"),    QStringLiteral("encoding"),
    QStringLiteral("freelist_count"), QStringLiteral("journal_mode"),   QStringLiteral("page_count"),
    QStringLiteral("page_size"),      QStringLiteral("schema_version"), QStringLiteral("user_version"),
    QStringLiteral("data_version"),
};

struct Word
{
    QString text; // a name in small letters, or one other character
    bool name = false;
};

// SQLite's blanks are these five; any character from 0x80 on belongs to a name.
bool isBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

bool isNameChar(QChar c)
{
    return c.unicode() >= 0x80 || c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// The words of a statement as SQLite reads them: blanks and comments skipped, a name (bare or
// quoted) unquoted, every other character a word of its own.
QList<Word> words(QStringView text)
{
    QList<Word> out;
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n) {
        const QChar c = text[i];
        if (isBlank(c)) {
            ++i;
        } else if (text.mid(i).startsWith(u"--")) {
            while (i < n && text[i] != u'\n')
                ++i;
        } else if (text.mid(i).startsWith(u"/*")) {
            const qsizetype end = text.indexOf(u"*/", i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == u'"' || c == u'\'' || c == u'`' || c == u'[') {
            const QChar close = c == u'[' ? QChar(u']') : c;
            QString name;
            for (++i; i < n; ++i) {
                if (text[i] != close) {
                    name += text[i];
                } else if (close != u']' && i + 1 < n && text[i + 1] == close) {
                    name += close; // a doubled quote stands for itself
                    ++i;
                } else {
                    break;
                }
            }
            ++i;
            out.append({name.toLower(), true});
        } else if (isNameChar(c)) {
            const qsizetype start = i;
            while (i < n && isNameChar(text[i]))
                ++i;
            out.append({text.mid(start, i - start).toString().toLower(), true});
        } else {
            out.append({QString(c), false});
            ++i;
        }
    }
    return out;
}

bool isMark(const Word &word, char mark)
{
    return !word.name && word.text == QLatin1Char(mark);
}

} // namespace

namespace UserQuery {

bool accepted(const QString &text)
{
    const QString start = text.trimmed().left(6);
    return start.compare(QLatin1String("select"), Qt::CaseInsensitive) == 0
           || start.compare(QLatin1String("pragma"), Qt::CaseInsensitive) == 0;
}

bool reportingPragma(const QString &text)
{
    QList<Word> w = words(text);
    while (!w.isEmpty() && isMark(w.last(), ';'))
        w.removeLast();
    if (w.size() < 2 || !w.first().name || w.first().text != QLatin1String("pragma"))
        return false;
    // "pragma [schema.]name", then nothing or an argument in parentheses; "=" sets.
    qsizetype at = w.size() > 3 && isMark(w.at(2), '.') ? 3 : 1;
    if (!w.at(at).name)
        return false;
    const QString &name = w.at(at).text;
    ++at;
    if (at == w.size())
        return kReportsAlone.contains(name) || kReportsWithArgument.contains(name);
    return isMark(w.at(at), '(') && kReportsWithArgument.contains(name);
}

UserQueryResult run(const QString &databaseFile, const QString &text, std::function<bool()> keepGoing)
{
    UserQueryResult result;
    const QString statement = text.trimmed();
    const bool pragma = statement.startsWith(QLatin1String("pragma"), Qt::CaseInsensitive);
    if (!accepted(text) || (pragma && !reportingPragma(statement))) {
        result.message = kRefused;
        return result;
    }
    // Once the connection is closed, its pages go back to the system before the rows are shown.
    struct GiveBack
    {
        ~GiveBack() { ReportResults::giveBackFreeMemory(); }
    } giveBack;
    Database db;
    db.setDatabaseFile(databaseFile);
    if (!db.connectReadOnly() || !db.execute(QStringLiteral("pragma cache_size = -%1").arg(ReportResults::kPageCacheKb))) {
        result.outcome = UserQueryResult::Failed;
        result.message = db.errorMessage();
        return result;
    }
    if (db.writes(statement)) {
        result.message = kRefused;
        return result;
    }
    bool stopped = false;
    if (keepGoing)
        db.setProgress([&] { return !(stopped = stopped || !keepGoing()); });
    Query query = db.query(statement);
    if (query.isValid()) {
        QStringList headings;
        for (int c = 0; c < query.columnCount(); ++c)
            headings << query.columnName(c);
        result.rows = ReportResults::plainRows(query, &db);
        if (!result.rows.isEmpty())
            result.headings = headings;
    }
    if (stopped) {
        result = UserQueryResult();
        result.outcome = UserQueryResult::Stopped;
        result.message = kStopped;
        return result;
    }
    if (!query.ok()) {
        result = UserQueryResult();
        result.outcome = UserQueryResult::Failed;
        result.message = db.errorMessage();
        return result;
    }
    result.outcome = UserQueryResult::Ran;
    return result;
}

UserQueryResult run(const Database &log, const QString &text, std::function<bool()> keepGoing)
{
    return run(log.databaseFile(), text, std::move(keepGoing));
}

} // namespace UserQuery
