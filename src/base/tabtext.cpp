/*
 * Escapes values into UTF-8 fields that hold no tab or line end, and joins them with tabs. On
 * reading, a line is split at each tab into views, and a field is copied only when it holds
 * U+2028.
 */
#include "base/tabtext.h"

namespace TabText {

void appendEscaped(QByteArray &line, QByteArrayView bytes)
{
    // Only a value holding a tab or a line end is rewritten; the rest is copied in one piece.
    const char *p = bytes.data();
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n && p[i] != '\t' && p[i] != '\n' && p[i] != '\r')
        ++i;
    line.append(p, i);
    for (; i < n; ++i) {
        const char c = p[i];
        if (c == '\t') {
            line += ' ';
        } else if (c == '\r' || c == '\n') {
            line += kLineSeparator;
            // "x\r\ny" gives x, one U+2028 and then y; a lone CR or LF also gives one U+2028.
            if (c == '\r' && i + 1 < n && p[i + 1] == '\n')
                ++i; // CRLF is one line end
        } else {
            line += c;
        }
    }
}

QString escapeValue(const QString &value)
{
    QByteArray out;
    appendEscaped(out, value.toUtf8());
    return QString::fromUtf8(out);
}

QString joinFields(const QStringList &fields)
{
    QByteArray line;
    for (qsizetype i = 0; i < fields.size(); ++i) {
        if (i > 0)
            line += '\t';
        appendEscaped(line, fields.at(i).toUtf8());
    }
    return QString::fromUtf8(line);
}

void splitFields(QByteArrayView line, FieldViews &fields)
{
    fields.clear();
    qsizetype start = 0;
    for (;;) {
        const qsizetype tab = line.indexOf('\t', start);
        // A line with no tab gives one field, and a trailing tab gives an empty last field: "a\t"
        // yields "a" and "".
        fields.append(line.sliced(start, (tab < 0 ? line.size() : tab) - start));
        if (tab < 0)
            return;
        start = tab + 1;
    }
}

QByteArrayView unescapedField(QByteArrayView field, QByteArray &scratch)
{
    // With no U+2028 present, the caller's own bytes are returned and nothing is copied.
    if (field.indexOf(kLineSeparator) < 0)
        return field;
    scratch = field.toByteArray().replace(kLineSeparator, "\n");
    return scratch;
}

} // namespace TabText
