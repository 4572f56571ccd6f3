// The numbers a reload stores from a backup's fields, and the fields it takes for numbers: plain
// decimals are read without building text, and every field must come out as the reading through
// text gives it (Val, Format and Val again; isNumeric), over generated fields of every shape.

#include "base/tabtext.h"
#include "base/valstr.h"
#include "data/backup/backupformat.h"
#include "data/backup/backuptables.h"
#include "data/backup/lineinserter.h"
#include "data/common/schema.h"

#include <QTest>

#include <algorithm>

#include <charconv>
#include <cmath>
#include <cstring>
#include <random>

#include <sqlite3.h>

namespace {

// The model: a field read through text, as every field was read before the plain decimals were.
double storedThroughText(QByteArrayView field, const QString &mask)
{
    return Val(Format(Val(BackupFormat::numberHead(field)), mask));
}

bool numericThroughText(QByteArrayView field)
{
    return BackupFormat::isNumeric(BackupFormat::numberHead(field));
}

bool sameBits(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0;
}

// A field as a C string literal would write it, for the failure messages.
QByteArray shown(QByteArrayView field)
{
    QByteArray out = "\"";
    for (const char c : field) {
        if (c == '"' || c == '\\')
            out += '\\';
        if (c == '\t')
            out += "\\t";
        else if (c >= 0x20 && c < 0x7f)
            out += c;
        else
            out += "\\x" + QByteArray::number(static_cast<unsigned char>(c), 16).rightJustified(2, '0');
    }
    return out + '"';
}

QByteArray hex(double v)
{
    char buf[64];
    const auto result = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::hex);
    return QByteArray(buf, result.ptr - buf);
}

// Fields of every shape a number field may hold: plain decimals of up to 20 integer digits and 20
// decimals, leading zeros, signs, exact binary ties at 3 and 6 decimals, decimals a hair either
// side of a rounding boundary, huge and tiny values, exponents, blanks, other text after the
// number, words and bytes that are no number.
class FieldMaker
{
public:
    explicit FieldMaker(unsigned seed) : m_random(seed) {}

    QByteArray next()
    {
        QByteArray field = pick({"", "", "", "", " ", "\t", "  \t", "\xc2\xa0", "\n"}); // before
        switch (below(8)) {
        case 0:
        case 1:
        case 2:
            field += decimal();
            break;
        case 3:
            field += tie();
            break;
        case 4:
            field += nearBoundary();
            break;
        case 5:
            field += huge();
            break;
        case 6:
            field += pick({"",   "inf", "-inf", "INF",  "nan", "NaN",   "infinity",     ".",        "-",    "+",     "+-5",
                           "-.", "e5",  ".e1",  "0x1A", "1,5", "1_000", "\xef\xbc\x95", "\xd9\xa5", "\xff", "5\xff", "−5"});
            break;
        default:
            field += sign() + digits(below(4), false) + '.' + digits(below(8), false);
            break;
        }
        if (below(3) == 0) // after
            field += pick({" ",    "\t", "\r",  "\r\n", "\v", "x", "e",        "E",        "e5", "E-2",          "e+", "e-400",
                           "e400", ".",  "..5", ",5",   "-",  "+", "\xc3\xa9", "\xc2\xa0", " 5", "\xe2\x80\xa8", "%"});
        return field;
    }

private:
    std::mt19937_64 m_random;

    int below(int n) { return int(m_random() % unsigned(n)); }
    QByteArray pick(std::initializer_list<const char *> texts) { return texts.begin()[below(int(texts.size()))]; }
    QByteArray sign() { return pick({"", "", "-", "+"}); }

    QByteArray digits(int count, bool leadingZeros)
    {
        QByteArray out;
        for (int i = 0; i < count; ++i)
            out += char('0' + below(10));
        if (leadingZeros && count > 0)
            out.prepend(QByteArray(below(4), '0'));
        return out;
    }

    QByteArray decimal()
    {
        QByteArray out = sign() + digits(below(21), below(4) == 0);
        if (below(4) != 0)
            out += '.' + digits(below(21), false);
        if (below(8) == 0)
            out += pick({"e", "E"}) + sign() + digits(1 + below(3), false);
        return out;
    }

    // k / 2^n exactly, odd k: for n = 7 a tie at 6 decimals, for n = 4 one at 3.
    QByteArray tie()
    {
        const int n = below(4) == 0 ? 1 + below(20) : pick({"4", "7"}).toInt();
        const double v = std::ldexp(double((m_random() % (1ull << (1 + below(40)))) | 1), -n);
        char buf[128];
        const auto result = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, n);
        return sign() + QByteArray(buf, result.ptr - buf);
    }

    // A decimal whose digit after the 3rd or 6th decimal is 5, with or without a hair more or less.
    QByteArray nearBoundary()
    {
        QByteArray out = sign() + digits(below(12), false) + '.' + digits(pick({"3", "6"}).toInt(), false);
        out += pick({"5", "5", "50000000000000000001", "49999999999999999999", "4999999", "5000001", "49", "51", "9999999999",
                     "0000000001"});
        return out;
    }

    QByteArray huge()
    {
        switch (below(4)) {
        case 0:
            return sign() + digits(1 + below(3), false) + pick({"e", "E"}) + sign() + QByteArray::number(below(800));
        case 1:
            return sign() + digits(300 + below(120), false);
        case 2:
            return sign() + "0." + QByteArray(300 + below(120), '0') + digits(3, false);
        default:
            return QByteArray(390 + below(20), ' ') + sign() + digits(1 + below(12), false);
        }
    }
};

} // namespace

class TestBackupNumbers : public QObject
{
    Q_OBJECT

private slots:
    // Each field stores, bit for bit, what reading it through text stores, under both masks, and
    // counts as a number exactly when that reading says so.
    void fieldsReadAsThroughText()
    {
        FieldMaker maker(20261216);
        QByteArrayList failures;
        for (int i = 0; i < 300000 && failures.size() < 10; ++i) {
            const QByteArray field = maker.next();
            for (const QString &mask : {BackupFormat::kCoordinateMask, BackupFormat::kOffsetMask}) {
                const double expected = storedThroughText(field, mask);
                const double actual = BackupFormat::maskedNumber(field, mask);
                if (!sameBits(actual, expected))
                    failures << shown(field) + " under " + mask.toUtf8() + ": " + hex(actual) + ", through text " + hex(expected);
            }
            if (BackupFormat::isNumericField(field) != numericThroughText(field))
                failures << shown(field) + ": numeric " + QByteArray::number(BackupFormat::isNumericField(field))
                                + ", through text " + QByteArray::number(numericThroughText(field));
        }
        if (!failures.isEmpty())
            QFAIL(failures.join("\n"));
    }

    // Whole airport lines through the reload's insert: NULL for a blank number field, each number
    // stored as its field read through text under its own mask, and a line refused exactly when a
    // coordinate is neither blank nor a number.
    void airportLinesStoreTheirNumbers()
    {
        sqlite3 *db = nullptr;
        QCOMPARE(sqlite3_open(":memory:", &db), SQLITE_OK);
        QCOMPARE(sqlite3_exec(db, Schema::airports.toUtf8().constData(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_stmt *read = nullptr;
        sqlite3_prepare_v2(db, "select latitude, longitude, GMToffset from airports where rowid = last_insert_rowid()", -1, &read,
                           nullptr);
        QByteArrayList failures;
        {
            LineInserter inserter(db, BackupTables::airports());
            QVERIFY(inserter.isValid());
            FieldMaker maker(7);
            for (int i = 0; i < 20000 && failures.size() < 10; ++i) {
                QByteArray line = "ABC\tName\tCity";
                for (int k = 0; k < 3; ++k)
                    line += '\t' + maker.next().replace('\t', ' ').replace('\n', ' ');
                TabText::FieldViews fields;
                TabText::splitFields(line, fields);
                const bool number = std::all_of(fields.begin() + 3, fields.begin() + 5, [](QByteArrayView field) {
                    return field.trimmed().isEmpty() || numericThroughText(field);
                });
                const LineInserter::Result result = inserter.insert(line);
                if (result != (number ? LineInserter::Result::Inserted : LineInserter::Result::NotARow)) {
                    failures << shown(line) + ": result " + QByteArray::number(int(result));
                    continue;
                }
                if (!number)
                    continue;
                sqlite3_step(read);
                for (int k = 0; k < 3; ++k) {
                    const QByteArrayView field = fields[3 + k];
                    const bool null = sqlite3_column_type(read, k) == SQLITE_NULL;
                    const double stored = sqlite3_column_double(read, k);
                    const double expected =
                        storedThroughText(field, k < 2 ? BackupFormat::kCoordinateMask : BackupFormat::kOffsetMask);
                    if (null != field.trimmed().isEmpty() || (!null && !sameBits(stored, expected)))
                        failures << shown(field) + " in column " + QByteArray::number(k) + ": "
                                        + (null ? QByteArray("NULL") : hex(stored)) + ", through text " + hex(expected);
                }
                sqlite3_reset(read);
            }
        }
        sqlite3_finalize(read);
        sqlite3_close(db);
        if (!failures.isEmpty())
            QFAIL(failures.join("\n"));
    }
};

QTEST_GUILESS_MAIN(TestBackupNumbers)
#include "tst_backupnumbers.moc"
