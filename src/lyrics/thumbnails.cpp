/*
 * Paints the pane thumbnails for music and lyric files. Each starts as a vertical two-colour
 * gradient the size of a pane thumbnail. A fixed glyph is then drawn with its own painter, and the
 * file name goes in white along the bottom. The glyph painter lives in an inner block, so it ends
 * before drawName opens a second painter on the same image, since a paint device takes one active
 * painter at a time.
 */
#include "lyrics/thumbnails.h"

#include <QFileInfo>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include "lyrics/text_fonts.h"
#include "model/error.h"
#include "model/workspace.h"

namespace solvane {
namespace {

const QString kNameFamily = QStringLiteral("宋体");
const QRect kNameBox(5, 98, 124, 12);

// The gradient runs from top at y 0 to bottom at the thumbnail height, filling the whole picture.
QImage background(const QColor& top, const QColor& bottom) {
  QImage picture(kPaneThumbWidth, kPaneThumbHeight, QImage::Format_RGB32);
  QPainter painter(&picture);
  QLinearGradient gradient(0, 0, 0, kPaneThumbHeight);
  gradient.setColorAt(0, top);
  gradient.setColorAt(1, bottom);
  painter.fillRect(picture.rect(), gradient);
  return picture;
}

void drawName(QImage& picture, const QString& name) {
  QPainter painter(&picture);
  painter.setPen(Qt::white);
  painter.setFont(fontAtPixels(kNameFamily, 12));
  // The width is measured with an 11-pixel font although the name is drawn at 12, so the centring
  // choice follows the smaller measure.
  const int measured = textWidth(fontAtPixels(kNameFamily, 11), name);
  const int alignment = thumbnailNameCentred(measured) ? Qt::AlignHCenter : Qt::AlignLeft;
  painter.drawText(kNameBox, alignment | Qt::AlignVCenter, name);
}

}  // namespace

// A name measured at 100 pixels is centred in the 124-pixel name box; one measured at 130 or more
// is left-aligned.
bool thumbnailNameCentred(int measuredWidth) { return measuredWidth < 130; }

QImage drawMusicThumbnail(const QString& fileName) {
  QImage picture = background(QColor(40, 70, 130), QColor(15, 25, 55));
  {
    // A pair of beamed eighth notes.
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(235, 240, 255));
    // Heads sit at x 38 and 74. Each stem rises from a head's right edge, and the beam path joins
    // the two stem tops, sloping up 6 pixels to the right.
    painter.drawEllipse(QRectF(38, 62, 20, 14));
    painter.drawEllipse(QRectF(74, 56, 20, 14));
    painter.drawRect(QRectF(54, 22, 4, 48));
    painter.drawRect(QRectF(90, 16, 4, 48));
    QPainterPath beam;
    beam.moveTo(54, 22);
    beam.lineTo(94, 16);
    beam.lineTo(94, 26);
    beam.lineTo(54, 32);
    beam.closeSubpath();
    painter.drawPath(beam);
  }
  drawName(picture, fileName);
  return picture;
}

QImage drawLyricThumbnail(const QString& fileName) {
  QImage picture = background(QColor(60, 110, 80), QColor(20, 45, 30));
  {
    // A sheet with lines of text.
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(245, 245, 235));
    painter.drawRoundedRect(QRectF(40, 10, 50, 70), 4, 4);
    painter.setBrush(QColor(90, 110, 100));
    for (int line = 0; line < 5; ++line)
      painter.drawRect(QRectF(47, 20 + line * 11, line % 2 ? 28 : 36, 4));
  }
  drawName(picture, fileName);
  return picture;
}

}  // namespace solvane
