/*
 * Makes one album without windows as a fixed sequence: load the template library, import
 * photographs, music and lyrics with a seeded template draw, apply settings and overlays, choose
 * the output through the output command with scripted answers, then render. Progress and messages
 * go out through AlbumEvents, whose callbacks may be empty. PrepareAlbumProject holds every step
 * up to the output choice, and MakeAlbum builds a fresh Project, runs those steps, then chooses
 * the output and renders.
 */
#include "render/album_job.h"

#include <QDir>
#include <QFileInfo>

#include "lyrics/media_import.h"
#include "model/error.h"
#include "model/project.h"
#include "model/startup.h"
#include "model/work_paths.h"
#include "model/workspace.h"
#include "photos/photo_import.h"
#include "render/output_commands.h"
#include "templates/catalog.h"
#include "templates/template_assignment.h"

namespace solvane {
namespace {

void stage(const AlbumEvents& events, const QString& title, bool frames = false) {
  // An empty stage callback is skipped, so callers may listen only to messages.
  if (events.stage) events.stage(title, frames);
}

void tell(const AlbumEvents& events, const QString& message) {
  // Empty messages are dropped, so an import that has nothing to say shows nothing.
  if (!message.isEmpty() && events.message) events.message(message);
}

void loadLibrary(Project& project, const Workspace& workspace, const AlbumEvents& events,
                 const JobControl& control) {
  stage(events, QStringLiteral("读取模板库"));
  // The working tree is prepared before the catalogs are read into the project.
  prepareWorkingTree(workspace);
  loadTemplateCatalogs(project, workspace, control);
  // An empty template list after loading means there is nothing to draw from; the error names the
  // cleaned library path.
  if (project.ListView_mobancanshu.empty())
    throw Error(QStringLiteral("No template library is installed under %1.")
                    .arg(QDir::cleanPath(workspace.LibraryPath(work_path::tree))));
}

// A seed from the clock, as every random choice of the system starts from it; with it named,
// the album can be made again.
unsigned clockSeed() {
  const auto ticks = static_cast<unsigned long long>(
      std::chrono::high_resolution_clock::now().time_since_epoch().count());
  // Folds the high 32 bits into the low ones so that both halves of the tick count affect the
  // seed: ticks 0x100000005 give 5 XOR 1, which is 4.
  return static_cast<unsigned>(ticks ^ (ticks >> 32));
}

unsigned importMedia(Project& project, const Workspace& workspace, const AlbumOptions& options,
                     const AlbumEvents& events, const JobControl& control) {
  const QStringList photos = expandPhotoArguments(options.photos);
  stage(events, QStringLiteral("导入相片 (%1)").arg(photos.size()));
  // The crop settings are put into the project before importPhotos receives it; applyAlbumSettings
  // writes them again afterwards.
  project.crop_settings = options.crops;
  const unsigned seed = options.drawSeed.value_or(clockSeed());
  // A seed is named only when it came from the clock, so the user can pass it back with --seed to
  // draw the same templates.
  if (!options.drawSeed)
    tell(events, QStringLiteral("templates drawn with seed %1 (--seed %1 makes this album again)")
                     .arg(seed));
  PhotoImportOptions importOptions;
  importOptions.draw = seededDraw(seed);
  const PhotoImportResult imported =
      importPhotos(project, workspace, photos, importOptions, control);
  tell(events, imported.message);

  // Music and lyric stages begin only when such files were given, and each import's messages are
  // forwarded one by one.
  if (!options.music.isEmpty()) {
    stage(events, QStringLiteral("导入音乐 (%1)").arg(options.music.size()));
    for (const QString& m : ImportMusicFiles(project, workspace, options.music, control).messages)
      tell(events, m);
  }
  if (!options.lyrics.isEmpty()) {
    stage(events, QStringLiteral("导入歌词 (%1)").arg(options.lyrics.size()));
    for (const QString& m : ImportLyricFiles(project, workspace, options.lyrics, control).messages)
      tell(events, m);
  }
  return seed;
}

// The output command without windows: the size window takes the chosen picture format, the
// save dialog answers with the name given. A message of the command stops the album.
OutputTarget chooseOutput(Project& project, const AlbumOptions& options) {
  QString refusal;
  OutputInteraction interaction;
  interaction.confirmSize = [&](OutputSizeWindow& window) {
    // The picture format is chosen only when the size window offers a format choice.
    if (window.formatChoiceVisible()) window.chooseFormat(options.format);
  };
  // The suggested name is ignored: the save dialog always answers with options.output.
  interaction.askSaveName = [&](const QString&) { return std::optional<QString>(options.output); };
  // The last message of the output command is kept; it becomes the error when PrepareOutput
  // returns no target, and "no output chosen" is used when there was none.
  interaction.showMessage = [&](const QString& message) { refusal = message; };
  std::optional<OutputTarget> target = PrepareOutput(project, options.kind, interaction);
  if (!target) throw Error(refusal.isEmpty() ? QStringLiteral("no output chosen") : refusal);
  // For every kind except Pictures, an existing album file stops the job unless --overwrite was
  // given.
  if (options.kind != OutputKind::Pictures && QFileInfo::exists(target->path) && !options.overwrite)
    throw Error(kNameExistsMessage +
                QStringLiteral(" (%1; --overwrite replaces it)").arg(target->path));
  // Like the image-sequence folder, the album's folder is made when it is missing.
  EnsureFolder(QFileInfo(target->path).absolutePath());
  return *target;
}

}  // namespace

unsigned PrepareAlbumProject(Project& project, const AlbumOptions& options,
                             const Workspace& workspace, const AlbumEvents& events,
                             const JobControl& control) {
  loadLibrary(project, workspace, events, control);
  const unsigned seed = importMedia(project, workspace, options, events, control);
  // Settings come after the imports, and the overlay options come last.
  applyAlbumSettings(project, options);
  applyOverlayOptions(project, options.overlay);
  return seed;
}

AlbumResult MakeAlbum(const AlbumOptions& options, const Workspace& workspace,
                      const AlbumEvents& events, const JobControl& control) {
  Project project;
  const unsigned seed = PrepareAlbumProject(project, options, workspace, events, control);
  const OutputTarget target = chooseOutput(project, options);
  stage(events, QStringLiteral("制作相册"), true);
  // Messages from the render also pass through tell, so empty ones are dropped; the seed is
  // written into the result after rendering.
  AlbumResult result = RenderAlbum(project, workspace, target, control,
                                   [&](const QString& message) { tell(events, message); });
  result.drawSeed = seed;
  return result;
}

}  // namespace solvane
