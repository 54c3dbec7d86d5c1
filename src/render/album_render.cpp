/*
 * Runs one render-and-encode pass. A RenderDriver plays the templates with FrameOverlay's hooks
 * and publishes each frame to a shared FrameHandoff under a single frame path, and a ConversionJob
 * encodes a frame list that repeats that path once per frame. The job calls back through a
 * ConversionHost: frameStep renders the next frame and reports progress, and processEvents turns a
 * stop request into the job's stop and fires the armed finish. Success is judged afterwards by
 * whether the target file exists with a changed modification time; otherwise the sequence folder
 * is removed and an error is thrown.
 */
#include "render/album_render.h"

#include <chrono>
#include <memory>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "model/error.h"
#include "model/project.h"
#include "model/sentinels.h"
#include "model/workspace.h"
#include "overlay/frame_overlay.h"
#include "render/conversion_job.h"
#include "render/output_commands.h"
#include "render/pool_thread.h"
#include "render/render_driver.h"
#include "templates/template_player.h"

namespace solvane {
namespace {

// Lines of the conversion's progress list that report progress; any other line is the
// converter's own account of a failure.
bool isProgressLine(const QString& line) {
  // These prefixes match the lines ConversionJob writes for totals, status and endings; its error
  // strings and "Unrecognized status code" match none of them, so they count as failures.
  static const QStringList prefixes = {"Total frames:",
                                       "Total samples:",
                                       "Starting conversion...",
                                       "Preparing conversion...",
                                       "Processing time:",
                                       "Reducing colors",
                                       "Frame: ",
                                       "Multiplexing done:",
                                       "Conversion ended.",
                                       "Nothing to convert."};
  for (const QString& prefix : prefixes)
    if (line.startsWith(prefix)) return true;
  return false;
}

// The image-sequence folder was made new for this album; without an album it goes again.
void removeUnfinishedSequence(const Project& project, const OutputTarget& target) {
  if (project.Edit_VCDSVCDDVD_leixing != OutputKind::Pictures) return;
  // The folder holding the target path is removed together with everything in it.
  QDir folder = QFileInfo(target.path).dir();
  folder.removeRecursively();
}

}  // namespace

AlbumResult RenderAlbum(Project& project, const Workspace& workspace, const OutputTarget& target,
                        const JobControl& control,
                        const std::function<void(const QString& message)>& tell) {
  const QFileInfo before(target.path);
  // The earlier modification time is kept so that an old file left untouched is not taken for a
  // new album; with no earlier file it stays invalid.
  const QDateTime previousWrite = before.exists() ? before.lastModified() : QDateTime();

  TemplatePlayer player;
  RenderDriver driver(project, workspace, player);
  std::shared_ptr<FrameHandoff> handoff = FrameHandoff::shared();
  const QString framePath = driver.framePicturePath();
  // The publisher captures handoff and framePath by reference; both outlive the driver, which
  // lives in this function.
  driver.setFramePublisher([&](const QImage& frame) { handoff->publish(framePath, frame); });
  FrameOverlay overlay(project);
  driver.setOverlayHooks(overlay.hooks());

  const auto started = std::chrono::steady_clock::now();
  try {
    driver.StartAlbum();
  } catch (...) {
    // A failure while starting still removes a sequence folder made for this album before the
    // exception moves on.
    removeUnfinishedSequence(project, target);
    throw;
  }
  const long long total = driver.frameCount();

  AlbumOrder order;
  // Every entry is the same frame path, so 750 frames give 750 copies of framePath; the converter
  // reads each frame through the handoff.
  order.ListBox_Video = QStringList(total, framePath);
  order.ListBox_Audio = driver.soundList();
  order.Edit_VCDSVCDDVD_leixing = project.Edit_VCDSVCDDVD_leixing;
  order.Edit_VCDSVCDDVD_zhishi = project.Edit_VCDSVCDDVD_zhishi;
  order.Edit_huanmian_zhiliang = project.Edit_huanmian_zhiliang;
  order.Edit_tongbu_shezhi = project.Edit_tongbu_shezhi;
  order.edVideoOut = target.path;
  order.edAudioOut = target.path;
  // An invalid target size leaves order.frameSize empty, so the format table's size for the
  // quality is used.
  if (target.frameSize.isValid()) order.frameSize = target.frameSize;

  long long done = 0;
  bool finishArmed = false;
  bool stopping = false;
  QStringList failures;
  std::unique_ptr<ConversionJob> job;
  ConversionHost host;
  // A frame that cannot be made (a damaged movie) stops the conversion like "停止制作", so
  // the converter removes what it wrote; the reason is reported once it has returned.
  QString renderFailure;
  host.frameStep = [&] {
    // After a frame has failed, further frame steps do nothing while the conversion winds down.
    if (!renderFailure.isEmpty()) return;
    try {
      driver.FrameStep();
    } catch (const Error& e) {
      renderFailure = e.message();
      stopping = true;
      // job is assigned before the conversion starts, so this lambda only runs once it points to
      // the job.
      job->FinishAlbum();
      return;
    }
    // done counts only frames that were rendered without error.
    control.report(++done, total);
  };
  host.armFinishTimer = [&] { finishArmed = true; };
  host.disarmFinishTimer = [&] { finishArmed = false; };
  host.lineAdded = [&](const QString& line) {
    if (!isProgressLine(line)) failures << line;
  };
  // Between frames: a stop request works like "停止制作", and the finishing timer fires.
  host.processEvents = [&] {
    // stopping makes StopCommand run at most once, whether the stop came from the user or from a
    // failed frame.
    if (control.stopRequested() && !stopping) {
      stopping = true;
      job->StopCommand();
    }
    // The armed finish fires here only while stopping; after a normal end it waits until
    // ConvertAlbum has returned.
    if (finishArmed && stopping) {
      finishArmed = false;
      job->FinishAlbum();
    }
  };
  job = std::make_unique<ConversionJob>(workspace, host, handoff);
  runAsAlbumPainter([&] { job->ConvertAlbum(order); });
  // The finish armed by a normal end runs here, removing the frame files once the converter is
  // done with them.
  if (finishArmed) job->FinishAlbum();
  handoff->withdraw(framePath);
  // Unreadable lyric or karaoke files cost only their lines; say which ones.
  if (tell)
    for (const QString& problem : overlay.problems()) tell(problem);
  overlay.ReleaseOverlayItems();

  const QFileInfo after(target.path);
  // The album counts as written only when the file exists and either there was no earlier file or
  // its modification time changed.
  const bool written =
      after.exists() && (!previousWrite.isValid() || after.lastModified() != previousWrite);
  if (control.stopRequested() || !renderFailure.isEmpty() || !written) {
    removeUnfinishedSequence(project, target);
    // Checked in order: a failed frame first, then a stop request through checkStop, then the
    // converter's failure lines.
    if (!renderFailure.isEmpty()) throw Error(renderFailure);
    control.checkStop();
    // With zero frames and no failure lines, the error reads "Nothing to convert.".
    if (failures.isEmpty() && total == 0) failures << QStringLiteral("Nothing to convert.");
    throw Error(failures.isEmpty()
                    ? QStringLiteral("%1: the album was not written").arg(target.path)
                    : failures.join(QLatin1Char('\n')));
  }

  AlbumResult result;
  result.path = target.path;
  result.frames = total;
  // Length at 25 frames per second: 750 frames give 30 seconds.
  result.seconds = double(total) / 25.0;
  result.renderSeconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  return result;
}

}  // namespace solvane
