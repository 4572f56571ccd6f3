#pragma once

#include <QString>
#include <QStringList>

// Codes (airline, airport, aircraft and class codes) are kept as they were typed or read from a
// file, so one code may be stored in capitals, in small letters or mixed. Every comparison of
// codes, in a statement or in memory, follows one rule: SQLite's NOCASE collation, under which
// the ASCII letters match in either case and every other character matches only itself.
// Categories are names, not codes: they keep comparing exactly.
namespace CodeRule {

// The collation clause every comparison of codes carries, with a leading blank.
inline const QString collate = QStringLiteral(" collate nocase");

// "<left> = <right> collate nocase": right is a column or "?".
QString equal(const QString &left, const QString &right = QStringLiteral("?"));

// "<column> collate nocase in (" or, excluding, "<column> collate nocase not in (": the caller
// writes the values and the closing parenthesis.
QString in(const QString &column, bool exclude = false);

// Each expression with the collation, joined with commas: a grouping or an ordering of codes.
QString ordered(const QStringList &expressions);

// A code as the rule compares it: ASCII letters in capitals, every other character as it is. Two
// codes match exactly when their keys are equal.
QString key(const QString &code);

} // namespace CodeRule
