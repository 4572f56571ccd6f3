#pragma once

// Well-formed UTF-8, in one place: which bytes begin a sequence, what may follow them (no
// overlong forms, no surrogates, nothing above U+10FFFF), and where a character starts. Inline:
// the text reader checks every line with it and the lists' sort reads every byte through it.

#include <QByteArrayView>

namespace Utf8 {

// Whether a byte continues a sequence (10xxxxxx).
constexpr bool isContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

// What a byte that is not ASCII begins: how many continuation bytes follow it, and the range the
// first of them must fall in (narrower after E0, ED, F0 and F4). `more` is 0 when the byte
// begins no well-formed sequence.
struct Lead
{
    int more;
    unsigned char low;
    unsigned char high;
};

constexpr Lead lead(unsigned char b)
{
    if (b >= 0xC2 && b <= 0xDF)
        return {1, 0x80, 0xBF};
    if (b >= 0xE0 && b <= 0xEF)
        return {2, static_cast<unsigned char>(b == 0xE0 ? 0xA0 : 0x80), static_cast<unsigned char>(b == 0xED ? 0x9F : 0xBF)};
    if (b >= 0xF0 && b <= 0xF4)
        return {3, static_cast<unsigned char>(b == 0xF0 ? 0x90 : 0x80), static_cast<unsigned char>(b == 0xF4 ? 0x8F : 0xBF)};
    return {0, 0, 0};
}

// Whether bytes given piece by piece are well-formed UTF-8. A character may be cut between two
// pieces.
class Check
{
public:
    void add(QByteArrayView piece)
    {
        const auto *p = reinterpret_cast<const unsigned char *>(piece.data());
        const auto *end = p + piece.size();
        for (; p < end && !m_bad; ++p) {
            const unsigned char c = *p;
            if (m_more > 0) {
                m_bad = c < m_low || c > m_high;
                m_low = 0x80;
                m_high = 0xBF;
                --m_more;
            } else if (c >= 0x80) {
                const Lead l = lead(c);
                m_bad = l.more == 0;
                m_more = l.more;
                m_low = l.low;
                m_high = l.high;
            }
        }
    }
    bool valid() const { return !m_bad && m_more == 0; }

private:
    int m_more = 0; // continuation bytes still to come
    unsigned char m_low = 0x80, m_high = 0xBF;
    bool m_bad = false;
};

inline bool isValid(QByteArrayView bytes)
{
    Check check;
    check.add(bytes);
    return check.valid();
}

// The code point of the sequence that begins at `at` with a byte that is not ASCII, moving `at`
// past it; U+FFFD, past the first byte only, when the sequence is cut short by `end`, overlong,
// a surrogate or beyond U+10FFFF.
constexpr char32_t decode(const unsigned char *&at, const unsigned char *end)
{
    const unsigned char b = *at++;
    const Lead l = lead(b);
    if (l.more == 0 || end - at < l.more || at[0] < l.low || at[0] > l.high)
        return 0xFFFD;
    char32_t c = b & (0x7F >> (l.more + 1));
    for (int i = 0; i < l.more; ++i) {
        if (!isContinuation(at[i]))
            return 0xFFFD;
        c = (c << 6) | (at[i] & 0x3F);
    }
    at += l.more;
    return c;
}

// The place of the character that `at` falls in: `at` itself unless it is a continuation byte,
// else back to the byte before the first continuation byte (or to 0).
inline qsizetype characterStart(QByteArrayView bytes, qsizetype at)
{
    while (at > 0 && isContinuation(static_cast<unsigned char>(bytes[at])))
        --at;
    return at;
}

} // namespace Utf8
