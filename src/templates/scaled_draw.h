#pragma once
// Drawing of pictures that are only scaled and moved, or turned about a vertical or horizontal
// axis in perspective, straight into a 32-bit picture: bilinear filtering with 7-bit weights and
// source-over blending in 8-bit arithmetic, 8 pixels at a time with AVX2 where the processor has
// it. These are most of what a frame of a template draws, and Qt's general raster loops take
// about twice as long for them. The pixels come within 2 levels of what QPainter draws with
// SmoothPixmapTransform (the same blending arithmetic, finer weights than Qt's when it scales
// down), so one frame may mix both; QPainter keeps drawing everything else.
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QTransform>

namespace solvane {

// Who draws the pictures of a template's frame that are only scaled or turned about an axis:
// these loops, or QPainter like everything else (to compare the two).
enum class PictureDrawing { Own, Painter };

// How the outline of a drawn picture meets the pixels around it: as QPainter draws it without
// antialiasing (a pixel is drawn whole when its centre lies inside) or with it (edge pixels
// weighted by the part of them covered).
enum class Edges { Sharp, Smooth };

// Which loops draw: the vector ones where the processor has them, or the plain ones (which
// every processor has and which give the very same pixels).
enum class DrawLoops { Best, Plain };

struct ScaledDraw {
  QRectF source;  // the part of the picture drawn, in its pixels
  QRectF area;    // where that part lands, in target pixels; no larger than 32767 either way
  double opacity = 1;
  Edges edges = Edges::Sharp;
  QRect clip;  // the target pixels that may change; an empty one means the whole target
};

// True for the pictures drawn here: premultiplied ARGB32 or RGB32, target and picture alike.
bool drawsDirectly(const QImage& target, const QImage& picture);

// Draws `draw.source` of `picture` over `draw.area` of `target`, source over, as QPainter does
// with SmoothPixmapTransform, its opacity and no clip beyond `draw.clip`. Needs
// drawsDirectly(target, picture).
void drawScaled(QImage& target, const QImage& picture, const ScaledDraw& draw,
                DrawLoops loops = DrawLoops::Best);

// True when `t` keeps every column of the plane a vertical line and every row a horizontal one
// (a turn about a vertical axis in perspective), or the other way round (about a horizontal
// axis), besides scaling and moving; so every column (row) of a drawn picture is one column
// (row) of the picture scaled linearly.
bool turnsAboutAnAxis(const QTransform& t);

// Draws `picture` stretched over `rect` (in the plane that `toTarget` maps to target pixels),
// source over with `opacity`, without antialiasing and limited to `clip` (empty: the whole
// target), as QPainter draws it with SmoothPixmapTransform. Needs turnsAboutAnAxis(toTarget)
// and drawsDirectly(target, picture).
void drawTurned(QImage& target, const QImage& picture, const QRectF& rect,
                const QTransform& toTarget, double opacity, const QRect& clip = {},
                DrawLoops loops = DrawLoops::Best);

}  // namespace solvane
