/*
 * Encodes a picture as a 24-bit BMP in memory, then writes it with writeWorkingFile after creating
 * the target folder. Encoding happens before any folder is made, so a failed encode throws and
 * leaves nothing on disk.
 */
#include "model/thumbnail_file.h"

#include <QBuffer>
#include <QFileInfo>

#include "model/error.h"
#include "model/working_file.h"
#include "model/workspace.h"

namespace solvane {

void saveThumbnail(const QImage& picture, const QString& path) {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  if (!picture.convertToFormat(QImage::Format_RGB888).save(&buffer, "BMP"))
    throw Error(QStringLiteral("%1: the thumbnail could not be written").arg(path));
  EnsureFolder(QFileInfo(path).absolutePath());
  writeWorkingFile(path, bytes);
}

}  // namespace solvane
