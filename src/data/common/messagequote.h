#pragma once

#include <QByteArrayView>
#include <QString>
#include <QStringView>

// A user's line or value as a message quotes it: whole when it is short, else its first characters
// and "…", so that no message grows with what a file or a field holds.
namespace MessageQuote {

inline constexpr qsizetype kQuotedLength = 200;

// The text, or its first `length` characters (a surrogate pair never split) followed by "…".
QString quoted(QStringView text, qsizetype length = kQuotedLength);
// The same for UTF-8 bytes; only the part quoted is decoded.
QString quoted(QByteArrayView utf8, qsizetype length = kQuotedLength);
// Whether every character of the text prints (no control or format character, no lone half of a
// surrogate pair, none unassigned or for private use): a binary file read as text holds such
// characters, which a message does not quote.
bool isPrintable(QStringView text);

} // namespace MessageQuote
