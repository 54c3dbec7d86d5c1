#pragma once
// What one batch album asks for (the command line's "album" subcommand): output, kind and
// settings, and the photograph, music and lyric files in import order. The command line reads
// it from its arguments (app/album_arguments.h).
#include <optional>

#include <QString>
#include <QStringList>

#include "model/album_choices.h"
#include "render/overlay_options.h"

namespace solvane {

struct Project;

struct AlbumOptions {
  QString output;  // -o: album file, or image-sequence folder
  OutputKind kind = OutputKind::Dvd;
  QString format = QStringLiteral("JPG");  // image-sequence picture format
  TvStandard tv = TvStandard::Pal;
  Quality quality = Quality::High;
  LengthRule length = LengthRule::Photos;
  LoopOptions loops;
  CropSettings crops;
  bool overwrite = false;
  QString library;  // template library root; empty: beside the program
  QStringList music;
  QStringList lyrics;
  QStringList photos;                // as given; see expandPhotoArguments
  OverlayOptions overlay;            // --text, --karaoke, --lyric-type
  std::optional<unsigned> drawSeed;  // --seed: fixed template draws; empty: seed from the clock
  bool help = false;
};

// Photographs in import order: files stay as given, folders expand to their JPEG files
// (".jpg", ".jpeg" in any letter case) in name order. Throws Error for a path that does not
// exist and for a folder without JPEG files.
QStringList expandPhotoArguments(const QStringList& arguments);

// Writes the settings into the project's state fields (TV system, quality, length rule,
// loops, crops). Call after the music has been imported: the length window's rule that
// resets the options when there is no music applies.
void applyAlbumSettings(Project& project, const AlbumOptions& options);

}  // namespace solvane
