#pragma once

#include "map/mapscene.h"

class QPainter;
class QPixmap;

namespace MapScene {

// Draws the scene in its order: each mark as a one-pixel 3 x 3 outline, each route as its 2 x 2
// marks joined by a line of their width; then, over all of them, each mark's label in the mark's
// colour (the painter's font). Nothing here yields to the event loop.
void draw(QPainter &painter, const Scene &scene);

// Fills the area with the background colour, then draws the picture fitted into the canvas
// (fittedPictureRect); without a picture only the fill is done.
void drawNScale(QPainter &painter, const QPixmap *picture, const QSize &canvas, const QSize &area, const QColor &background);

} // namespace MapScene
