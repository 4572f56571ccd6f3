#include "data/common/messagequote.h"

#include "base/utf8.h"

namespace MessageQuote {

namespace {
constexpr QChar kEllipsis = QChar(0x2026);
}

QString quoted(QStringView text, qsizetype length)
{
    if (text.size() <= length)
        return text.toString();
    qsizetype cut = length;
    if (cut > 0 && text.at(cut - 1).isHighSurrogate())
        --cut;
    return text.first(cut).toString() + kEllipsis;
}

QString quoted(QByteArrayView utf8, qsizetype length)
{
    if (utf8.size() <= length)
        return QString::fromUtf8(utf8);
    // No character takes more than four bytes: the first 4 * length bytes hold every character
    // quoted. The cut goes back to the start of a character.
    qsizetype cut = std::min(utf8.size(), 4 * length + 1);
    if (cut < utf8.size())
        cut = Utf8::characterStart(utf8, cut);
    const QString head = QString::fromUtf8(utf8.first(cut));
    if (head.size() > length)
        return quoted(QStringView(head), length);
    return cut < utf8.size() ? head + kEllipsis : head;
}

bool isPrintable(QStringView text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            if (!QChar::isPrint(QChar::surrogateToUcs4(c, text.at(++i))))
                return false;
        } else if (!c.isPrint()) {
            return false;
        }
    }
    return true;
}

} // namespace MessageQuote
