/*
 * Converts a code to capitals one code point at a time and never changes its UTF-16 length, so a
 * field's character limit still holds after the conversion.
 */
#include "data/common/codecase.h"

#include <QChar>

namespace CodeCase {

QString capitals(const QString &code)
{
    QString out;
    out.reserve(code.size());
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code.at(i);
        // A high surrogate followed by a low one is taken as one code point and capitalised whole.
        // An unpaired surrogate falls through to the single-unit path below.
        if (c.isHighSurrogate() && i + 1 < code.size() && code.at(i + 1).isLowSurrogate()) {
            const char32_t upper = QChar::toUpper(QChar::surrogateToUcs4(c, code.at(i + 1)));
            // A capital outside the supplementary planes would change the length: keep the letter.
            if (QChar::requiresSurrogates(upper)) {
                out += QChar::highSurrogate(upper);
                out += QChar::lowSurrogate(upper);
            } else {
                out += c;
                out += code.at(i + 1);
            }
            ++i;
            continue;
        }
        // A capital that would need two units keeps the original character, so each input unit
        // yields exactly one output unit.
        const char32_t upper = QChar::toUpper(char32_t(c.unicode()));
        out += QChar::requiresSurrogates(upper) ? c : QChar(char16_t(upper));
    }
    return out;
}

} // namespace CodeCase
