#pragma once

#include "utilities/importdates.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <optional>

class Database;

// The flight log columns an import can fill, in the order of the column map's rows.
constexpr int kImportTargets = 17;
enum ImportTargetIndex {
    tFltDate, tFltAirline, tFltNum, tFromCity, tFromScheduled, tFromActual, tToCity, tToScheduled, tToActual,
    tFltClass, tFltSeat, tAircraftCode, tAircraftRegNum, tFltCategory, tRemarks, tFfMiles, tToDate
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

// Turns the lines of an import file into flight log rows: dates, codes looked up by name in the
// code tables, times, miles. Each distinct text is looked up once per run, and the airports'
// positions are read once; categories that are missing are added (pending with the run).
class ImportLineConverter
{
public:
    ImportLineConverter(Database &db, const ImportColumnMap &map, int currentYear);

    enum class Result { Row, Skipped, DatabaseFailed };
    // Fills values with the insert's 18 values. Each problem adds a message (without the line
    // number) to log. DatabaseFailed: a category could not be added; failedStatement() tells which.
    Result convert(const QString &line, QVariantList &values, QStringList &log);
    QString failedStatement() const { return m_failedStatement; }

    // Statute miles between two airports by the distance rules of the flight window: 0 unless both
    // codes have three characters and name airports with a position.
    double miles(const QString &from, const QString &to);

private:
    QString airline(const QString &s, QStringList &log) const;
    QString airport(const QString &s, int target, QStringList &log);
    QVariant time(int target, const QStringList &fields, QStringList &log) const;
    QString seatClass(const QString &s, QStringList &log);
    QString aircraft(const QString &s, QStringList &log);
    std::optional<QString> category(const QString &s, QStringList &log);
    // The one value a look-up of text finds (text followed by "%" for a prefix match), or "" when it
    // finds none or several; remembered per text.
    QString lookupOnce(QHash<QString, QString> &cache, const QString &sql, const QString &text, bool prefix);
    void loadPositions();

    struct Position
    {
        double lat;
        double lon;
    };

    Database &m_db;
    ImportColumnMap m_map;
    int m_currentYear;
    QHash<QString, QString> m_byCity, m_byAirportName, m_byClassName, m_byIcao, m_byType;
    QHash<QString, int> m_categoryRows;
    QSet<QString> m_categoriesSettled;
    bool m_categoriesLoaded = false;
    QHash<QString, Position> m_positions;
    bool m_positionsLoaded = false;
    QString m_failedStatement;
    ImportDates::DateReader m_dates;
    mutable QHash<QString, QString> m_times;
};
