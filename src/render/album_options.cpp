/*
 * Turns album options into the ordered photo list and into project settings. Folder arguments
 * expand to their JPEG files in name order, and the settings are written in a fixed order that
 * ends with the reset that applies when there is no music.
 */
#include "render/album_options.h"

#include <QDir>
#include <QFileInfo>

#include "effects/album_settings.h"
#include "model/error.h"
#include "model/project.h"
#include "model/sentinels.h"

namespace solvane {

QStringList expandPhotoArguments(const QStringList& arguments) {
  QStringList photos;
  for (const QString& arg : arguments) {
    const QFileInfo info(arg);
    if (!info.exists()) throw Error(QStringLiteral("%1: no such file or folder").arg(arg));
    if (!info.isDir()) {
      photos << info.absoluteFilePath();
      continue;
    }
    const QDir dir(info.absoluteFilePath());
    QStringList found;
    // Only regular files directly in the folder are listed, not subfolders; the suffix is
    // lowercased first, so "IMG.JPG" matches.
    for (const QFileInfo& file : dir.entryInfoList(QDir::Files, QDir::Name)) {
      const QString suffix = file.suffix().toLower();
      if (suffix == QLatin1String("jpg") || suffix == QLatin1String("jpeg"))
        found << file.absoluteFilePath();
    }
    if (found.isEmpty())
      throw Error(QStringLiteral("%1: no JPEG photographs in this folder").arg(arg));
    photos += found;
  }
  return photos;
}

void applyAlbumSettings(Project& project, const AlbumOptions& options) {
  ChooseTvSystem(project, options.tv);
  ChooseQuality(project, options.quality);
  project.crop_settings = options.crops;
  project.album_loops = options.loops;
  // Exactly one length rule is chosen, and ResetAlbumLengthWithoutMusic runs after either of them.
  if (options.length == LengthRule::Music)
    ChooseMusicLength(project);
  else
    ChoosePhotoLength(project);
  ResetAlbumLengthWithoutMusic(project);
}

}  // namespace solvane
