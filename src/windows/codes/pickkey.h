#pragma once

#include <QString>

#include <array>
#include <optional>

// One key for each field that asks a code window for a code. The field opens the code window with
// its key, the window serves the keys its description lists, and the field's window registers a
// target under the key; the compiler sees every use.
enum class PickKey {
    FltAirline, // the flight window's airline
    FromCity,   // the flight window's airports
    ToCity,
    AircraftType, // the flight window's aircraft type
    FltClass,     // the flight window's class
    Category,     // the flight window's category popup
    MapFromCity,  // the route map's airports
    MapToCity,
    AirlinesQ, // the reports window's code-list filters
    FromCitiesQ,
    ToCitiesQ,
    ClassesQ,
    AircraftQ,
    ReportTitle, // the reports window's title: it asks the class window, which serves it no code
};

inline constexpr std::array allPickKeys = {
    PickKey::FltAirline, PickKey::FromCity,    PickKey::ToCity,    PickKey::AircraftType, PickKey::FltClass,
    PickKey::Category,   PickKey::MapFromCity, PickKey::MapToCity, PickKey::AirlinesQ,    PickKey::FromCitiesQ,
    PickKey::ToCitiesQ,  PickKey::ClassesQ,    PickKey::AircraftQ, PickKey::ReportTitle,
};

// The keys index a table: each key's value is its place in the list.
static_assert(allPickKeys.size() == size_t(PickKey::ReportTitle) + 1);

// The only key whose field no code window serves: a pick made for it writes nothing.
inline constexpr bool pickKeyServed(PickKey key)
{
    return key != PickKey::ReportTitle;
}

// The text a code window's caller holds while the field asks: the field's name, and for the route
// map's fields the name followed by " mapWindow".
inline QString pickKeyCaller(PickKey key)
{
    switch (key) {
    case PickKey::FltAirline:
        return QStringLiteral("fltAirline");
    case PickKey::FromCity:
        return QStringLiteral("FromCity");
    case PickKey::ToCity:
        return QStringLiteral("ToCity");
    case PickKey::AircraftType:
        return QStringLiteral("AircraftType");
    case PickKey::FltClass:
        return QStringLiteral("fltClass");
    case PickKey::Category:
        return QStringLiteral("Category");
    case PickKey::MapFromCity:
        return QStringLiteral("FromCity mapWindow");
    case PickKey::MapToCity:
        return QStringLiteral("ToCity mapWindow");
    case PickKey::AirlinesQ:
        return QStringLiteral("airlinesQ");
    case PickKey::FromCitiesQ:
        return QStringLiteral("fromCitiesQ");
    case PickKey::ToCitiesQ:
        return QStringLiteral("toCitiesQ");
    case PickKey::ClassesQ:
        return QStringLiteral("classesQ");
    case PickKey::AircraftQ:
        return QStringLiteral("aircraftQ");
    case PickKey::ReportTitle:
        return QStringLiteral("reportTitle");
    }
    return QString();
}

// The key a caller text names, the case ignored; none for "" or a text no field asks with.
inline std::optional<PickKey> pickKeyForCaller(const QString &caller)
{
    if (caller.isEmpty())
        return std::nullopt;
    for (PickKey key : allPickKeys)
        if (pickKeyCaller(key).compare(caller, Qt::CaseInsensitive) == 0)
            return key;
    return std::nullopt;
}
