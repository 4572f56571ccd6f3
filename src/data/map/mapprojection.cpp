/*
 * Degrees to canvas pixels for an equirectangular world map; every result goes through toPixel,
 * which clamps it and sends NaN off the canvas.
 */
#include "data/map/mapprojection.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace FlightFcns {

namespace {

constexpr double pixelLimit = 100000;

} // namespace

double degs(double radians)
{
    return radians / std::numbers::pi * 180;
}

int toPixel(double value)
{
    if (std::isnan(value))
        return -int(pixelLimit);
    return static_cast<int>(std::clamp(value, -pixelLimit, pixelLimit));
}

int convLat(double latitude, int canvasHeight)
{
    const double h = canvasHeight;
    // Example: latitude 45 on a 500-high canvas gives -125 + 250, row 125.
    return toPixel(-((latitude * h) / 180) + h / 2);
}

int convLon(double longitude, int canvasWidth)
{
    const double w = canvasWidth;
    return toPixel((longitude * w) / 360 + w / 2);
}

} // namespace FlightFcns
