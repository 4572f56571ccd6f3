#pragma once

#include <QString>

// Val and Str: the number-to-text and text-to-number conversions the system relies on. None of
// them uses QLocale for the decimal point: texts that go into SQL or files always carry ".".

// The number written at the start of s: leading blanks and tabs skipped, an optional sign,
// digits with at most one "." and an optional exponent. Reading stops at the first character
// that does not fit ("2-" gives 2, "1,234" gives 1); no number, or one too large for a double,
// gives 0.
double Val(const QString &s);

// The whole number written at the start of s, read as Val reads it but from its digits alone:
// leading blanks and tabs skipped, an optional sign, then digits 0-9 up to the first other
// character, so that neither a "." nor an exponent counts ("2E90" gives 2, "3.9" gives 3, "-12x"
// gives -12). No digit gives 0. However many digits follow, the result is an int: a number beyond
// its range gives the largest int of its sign.
int ValInt(QStringView s);

// The shortest text that reads back as exactly v, with "." as the decimal point and no group
// separator ("69.04676688141254", "3", "-1"). Plain digits for magnitudes from 1e-5 to below
// 1e15, exponent form ("1e+21") outside; "INF", "-INF" and "NAN" for the non-finite values.
QString Str(double v);

// v formatted with a number mask:
//   0  a digit, always shown        #  a digit, shown only when significant
//   .  the decimal point ("." always, never the locale's)
//   ,  anywhere in the integer placeholders: group the integer digits by thousands with the
//      locale's group separator (QLocale().groupSeparator(); display only)
//   -  a minus sign here when the value is negative     +  "+" or "-" here, always
//   %  the value times 100, and a "%" here
//   \  the next character is literal     any other character is literal
//   ;  separates sections: "pos;neg;zero" or "pos-and-zero;neg"; an empty section gives "".
//      A negative value formatted by a negative section gets no sign unless the section has
//      "-" or "+".
// The value is rounded to the shown decimals (ties away from zero); "#" decimals drop trailing
// zeros, and the point goes when no decimal remains. A mask with one section and no sign
// character puts "-" before the digits of a negative value ("00" gives "-05"). A value that
// rounds to zero never shows a minus sign. Integer digits beyond the placeholders are all
// shown; with no "0" among the integer placeholders a zero integer part shows no digit
// ("#,###" gives "" for 0). Literal characters after the first digit placeholder are written
// after the number.
QString Format(double v, const QString &mask);
