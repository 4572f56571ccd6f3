#pragma once

// Positions on the route map: degrees to pixels of a canvas that shows the whole world
// equirectangularly (longitude -180 at the left edge, latitude 90 at the top). Only the map uses
// them; the distance functions of the namespace are in data/common/flightfcns.h.
namespace FlightFcns {

// Radians to degrees; undoes rads().
double degs(double radians);

// A projected value as a whole pixel: the fraction dropped (truncation toward zero), the value
// first held within +-100,000 so that no stored coordinate gives an undefined conversion; a value
// that is not a number lands off any canvas.
int toPixel(double value);

// The canvas row of a latitude, and the canvas column of a longitude, for a canvas of the given
// height or width: 90 gives row 0 and -90 the height; -180 gives column 0 and 180 the width.
int convLat(double latitude, int canvasHeight);
int convLon(double longitude, int canvasWidth);

} // namespace FlightFcns
