#pragma once

#include "data/import/importcategories.h"
#include "data/import/importdates.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

class Database;

// The flight log columns an import can fill, in the order of the column map's rows.
constexpr int kImportTargets = 17;
enum ImportTargetIndex {
    tFltDate,
    tFltAirline,
    tFltNum,
    tFromCity,
    tFromScheduled,
    tFromActual,
    tToCity,
    tToScheduled,
    tToActual,
    tFltClass,
    tFltSeat,
    tAircraftCode,
    tAircraftRegNum,
    tFltCategory,
    tRemarks,
    tFfMiles,
    tToDate
};

// Where each target's text comes from: the position of a field in every line (0-based), and
// whether the target is imported at all (the departure date always is).
struct ImportTarget
{
    int field = 0;
    bool checked = false;
};
struct ImportColumnMap
{
    std::array<ImportTarget, kImportTargets> targets{};
};

// The insert that stores one imported line; ImportLineConverter gives its values in this order.
extern const QString kImportInsert;

// One value of that insert: NULL, text as UTF-8, or a number.
struct ImportValue
{
    enum class Kind { Null, Text, Real };
    Kind kind = Kind::Null;
    QByteArrayView text;
    double real = 0;
};
constexpr int kImportValues = 18;
using ImportRow = std::array<ImportValue, kImportValues>;

// Turns the lines of an import file into flight log rows: dates, codes looked up by name in the
// code tables, times, miles. Each distinct text of a target is converted once per run (its
// result and its log message kept), and the airports' positions are read once; categories that
// are missing are added (pending with the run). Free texts pass straight from the line.
class ImportLineConverter
{
public:
    ImportLineConverter(Database &db, const ImportColumnMap &map, int currentYear);

    enum class Result { Row, Skipped, DatabaseFailed };
    // Fills row with the insert's 18 values; its texts point into line or into the converter and
    // stay valid until the next call. Each problem adds a message (without the line number) to
    // log. DatabaseFailed: a category could not be added; failedStatement() and failedError() tell
    // which and why.
    Result convert(QByteArrayView line, ImportRow &row, QStringList &log);
    QString failedStatement() const { return m_categories.failedStatement(); }
    QString failedError() const { return m_categories.error(); }
    // Whether a line added a category to the categories table.
    bool addedCategory() const { return m_categories.addedAny(); }

    // Statute miles between two airports by the distance rules of the flight window, whole as the
    // flight form shows them (MilesCount::flown): 0 unless both codes have three characters and
    // name airports with a position.
    double miles(const QString &from, const QString &to);

private:
    // What a text of one target becomes: the value to store, the message to log ("" for none),
    // and for an airport the index of its position (-1 for none).
    struct Converted
    {
        QByteArray value;
        QString problem;
        int position = -1;
    };
    struct Cache
    {
        QHash<QByteArray, Converted> known;
        Converted scratch; // a long text's result, converted again each time it comes
        // The entry found or added last (valid until the next insert, which replaces it):
        // consecutive lines often repeat a text, which then needs no hash.
        const QByteArray *lastKey = nullptr;
        const Converted *last = nullptr;
    };
    // convert is given the text's bytes.
    template <class Convert>
    const Converted &once(Cache &cache, QByteArrayView text, Convert &&convert);
    // The text as the look-up rules (airline, airport, class, aircraft) judge it. One too long for
    // any look-up to run is decoded only in part, so that a huge field is never held twice.
    QString lookupText(QByteArrayView utf8) const;

    Converted airline(const QString &s) const;
    Converted airport(const QString &s, int target);
    Converted time(QByteArrayView s) const;
    Converted seatClass(const QString &s);
    Converted aircraft(const QString &s);
    // What a look-up finds: the code of its one row, and the row's second column when the statement
    // reads one (the name it was found by); an empty code when it finds no row or several.
    struct Found
    {
        QString code;
        QString name;
    };
    // The one row a look-up of text finds (text followed by "%" for a prefix match); remembered per text.
    Found lookupOnce(QHash<QString, Found> &cache, const QString &sql, const QString &text, bool prefix);
    void loadPositions();
    int positionOf(const QString &code);
    double milesBetween(int from, int to);

    struct Position
    {
        double lat;
        double lon;
    };

    Database &m_db;
    ImportColumnMap m_map;
    ImportDates::DateReader m_dates;
    QHash<QString, Found> m_byCity, m_byAirportName, m_byClassName, m_byIcao, m_byType;
    Cache m_airlines, m_from, m_to, m_times, m_classes, m_aircraft;
    ImportCategories m_categories;
    QHash<QString, int> m_positionIndex;
    std::vector<Position> m_positions;
    bool m_positionsLoaded = false;
    QHash<quint64, double> m_legMiles;
    QByteArray m_departure, m_arrival;
};
