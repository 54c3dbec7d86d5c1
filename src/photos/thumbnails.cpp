/*
 * Sizes and frames photo thumbnails: the box is the project's photo cell minus 30 pixels each way,
 * and a bordered copy pads a picture with white on all sides.
 */
#include "photos/thumbnails.h"

#include <QBuffer>
#include <QPainter>

#include "model/error.h"
#include "model/project.h"

namespace solvane {

QSize thumbnailBox(const Project& project) {
  constexpr int kCellMargin = 30;
  // A 200 by 150 cell gives a 170 by 120 box.
  return {project.Edit_xiangpian_Width - kCellMargin, project.Edit_xiangpian_Height - kCellMargin};
}

QImage borderedThumbnail(const QImage& picture) {
  QImage canvas(picture.width() + 2 * kThumbnailBorder, picture.height() + 2 * kThumbnailBorder,
                QImage::Format_RGB32);
  canvas.fill(Qt::white);
  QPainter painter(&canvas);
  painter.drawImage(kThumbnailBorder, kThumbnailBorder, picture);
  return canvas;
}

}  // namespace solvane
