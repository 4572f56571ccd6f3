#pragma once

#include "data/map/greatcircle.h"

#include <QList>

#include <utility>

// Routes all over the route map, for the tests of its runs and of their drawing: across the 180th
// meridian, over a pole, along the equator, steep ones, to the last columns, and a few hundred
// at random (the same every run).
inline QList<std::pair<GreatCircle::Position, GreatCircle::Position>> routesAllOver()
{
    using GreatCircle::Position;
    const Position lhr{51.4775, -0.461389}, jfk{40.639751, -73.778925}, lax{33.9425, -118.408}, acc{5.605186, -0.166786};
    const Position westPacific{35.0, 140.0}, eastPacific{21.0, -158.0};
    const Position steepA{10.0, 0.0}, steepB{60.0, 0.5}, halfRoundA{30.0, -60.0}, halfRoundB{40.0, 120.0};
    const Position from[] = {lhr,     jfk,    lax,    acc,        westPacific, eastPacific,
                             {0, 10}, steepA, steepB, halfRoundA, halfRoundB,  {10.0, 157.95}};
    const Position to[] = {lhr,     jfk,    lax,        acc,           westPacific,   eastPacific,
                           {0, 60}, steepB, halfRoundB, {10.0, 180.0}, {10.0, 157.5}, {50.0, 5.0}};
    QList<std::pair<Position, Position>> routes;
    for (const Position &a : from)
        for (const Position &b : to)
            routes.append({a, b});
    quint32 seed = 12345;
    auto next = [&seed](double range) {
        seed = seed * 1664525u + 1013904223u;
        return (double(seed) / 4294967296.0 - 0.5) * range;
    };
    for (int i = 0; i < 300; ++i)
        routes.append({Position{next(178), next(360)}, Position{next(178), next(360)}});
    return routes;
}
