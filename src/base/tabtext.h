#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QVarLengthArray>

// The tab-delimited text of table backups and report exports: one row per line, fields joined by
// one tab, nothing quoted. A tab inside a value is written as a blank and a line end (LF, CRLF or
// CR) as U+2028, which a reader turns back into "\n", so that every value stays on its own line and
// in its own field. The byte functions work on UTF-8 in place; the text functions are built on them.
namespace TabText {

// U+2028 in UTF-8: a line end inside a value.
inline constexpr QByteArrayView kLineSeparator("\xE2\x80\xA8");

// Appends a value's UTF-8 bytes as one field.
void appendEscaped(QByteArray &line, QByteArrayView bytes);
// The value as it may stand in a field.
QString escapeValue(const QString &value);
// The fields escaped and joined with tabs.
QString joinFields(const QStringList &fields);

// The fields of a line's UTF-8 bytes, as views of them (U+2028 left as it stands).
using FieldViews = QVarLengthArray<QByteArrayView, 24>;
void splitFields(QByteArrayView line, FieldViews &fields);
// A field with each U+2028 read back as "\n": the field itself when it holds none, else the bytes
// rewritten into scratch, which must outlive the view returned.
QByteArrayView unescapedField(QByteArrayView field, QByteArray &scratch);

} // namespace TabText
