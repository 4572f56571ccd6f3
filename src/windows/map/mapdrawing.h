#pragma once

#include "data/map/mapscene.h"

class QFont;
class QImage;
class QPainter;
class QPixmap;

namespace MapScene {

// Draws the scene onto a picture of 32 bits a pixel, in its order: each mark as a one-pixel 3 x 3
// outline, each route as its 2 x 2 marks joined by a line of their width (RoutePixels); then,
// over all of them, each mark's label in the mark's colour and the font. Nothing here yields to
// the event loop.
void draw(QImage &image, const Scene &scene, const QFont &font);

// Fills the area with the background colour, then draws the picture fitted into the canvas
// (fittedPictureRect); without a picture only the fill is done.
void drawNScale(QPainter &painter, const QPixmap *picture, const QSize &canvas, const QSize &area, const QColor &background);

} // namespace MapScene
