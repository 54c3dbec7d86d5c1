/*
 * Wraps a Converter for one album. ConvertAlbum loads the frame and sound lists, sets preset,
 * duration, truncation and frame size from the order, converts, and releases the lists and the
 * converter. The converter's callbacks take files from the lists, run the host's frameStep for
 * each encoded frame, turn status codes into progress lines and stop on any error. Finishing takes
 * two steps: StopCommand or a normal end arms the host's timer, and FinishAlbum, guarded by
 * finished_, aborts, removes the frame files, opens the folder when asked and closes the window.
 */
#include "render/conversion_job.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "model/sentinels.h"

namespace solvane {
namespace {

// The frame files of the render driver, removed when an album finishes.
const char* const kFrameFiles[] = {
    "smxcwjj\\tp_load\\tp_load_1.bmp",
    "smxcwjj\\tp_load\\tp_load_1_2_1.bmp",
    "smxcwjj\\tp_load\\tp_load_1_2_1.jpg",
    "smxcwjj\\tp_wjj\\pic\\picture_0.rar",
};

}  // namespace

FormatChoice formatFor(OutputKind outputKind, TvStandard tvSystem, Quality quality) {
  FormatChoice choice;
  choice.standard = tvSystem;
  // Only VCD, SVCD and DVD get a preset; any other kind, such as Pictures, leaves format empty, so
  // no preset call is made.
  if (outputKind == OutputKind::Vcd) choice.format = FormatPreset::Vcd;
  if (outputKind == OutputKind::Svcd) choice.format = FormatPreset::Svcd;
  if (outputKind == OutputKind::Dvd) choice.format = FormatPreset::Dvd;
  // The table's frame size is set for every kind; ConvertAlbum lets the order's confirmed size
  // override it.
  const OutputSize size = qualityFrameSize(outputKind, quality);
  choice.frameSize = QSize(size.width, size.height);
  return choice;
}

ConversionJob::ConversionJob(const Workspace& workspace, ConversionHost host,
                             std::shared_ptr<FrameHandoff> handoff)
    : workspace_(workspace), host_(std::move(host)), handoff_(std::move(handoff)) {}

ConversionJob::~ConversionJob() = default;

void ConversionJob::processEvents() const {
  if (host_.processEvents) host_.processEvents();
}

void ConversionJob::setBar2(int value, int maximum) {
  bar2_ = value;
  bar2Max_ = maximum;
  if (host_.setBar2) host_.setBar2(value, maximum);
}

void ConversionJob::AddProgressLine(const QString& text) {
  // The list is capped: once it holds 32000 lines, the oldest is removed before the new one is
  // appended.
  if (lstProgress_.size() > kMaxProgressLines - 1) lstProgress_.removeFirst();
  lstProgress_.append(text);
  if (host_.lineAdded) host_.lineAdded(text);
  // Each line lets events run, so a stop can be handled between any two lines, which ConvertAlbum
  // relies on before converting.
  processEvents();
}

void ConversionJob::loadList(MediaList& list, const QStringList& entries, int kind) {
  // The second bar counts the entries: three sounds step it from 0 of 3 to 3 of 3.
  setBar2(0, static_cast<int>(entries.size()));
  for (const QString& entry : entries) {
    list.add(entry, kind, 0, 0);
    processEvents();
    setBar2(bar2_ + 1, bar2Max_);
  }
}

void ConversionJob::assignCallbacks(Converter& converter) {
  converter.assignVideoSource([this](VideoSource& source, int index) {
    // Past the end of the list there is no name, and finished() ends that stream.
    if (std::optional<QString> name = frames_.getName(index))
      source.setFile(*name);
    else
      source.finished();
  });
  converter.assignVideoFunc([this](int, const QImage& picture) { videoFunction(picture); });
  converter.assignAudioSource([this](AudioSource& source, int index) {
    if (std::optional<QString> name = sounds_.getName(index))
      source.setFile(*name);
    else
      source.finished();
  });
  // Audio samples need no handling, so the audio callback is empty.
  converter.assignAudioFunc([] {});
  converter.assignProgress([this](int status, long long frame, long long sample, int percent) {
    progressLine(status, frame, sample, percent);
  });
  converter.assignError([this](int, int& action) {
    // Every converter error stops the conversion; the string is kept so that ConvertAlbum does not
    // log it a second time.
    action = mcl_action::kStop;
    lastReportedError_ = converter_->getErrorStr();
    AddProgressLine(lastReportedError_);
  });
}

void ConversionJob::videoFunction(const QImage& picture) {
  // The host's frame step runs for each picture the converter takes, rendering the next frame into
  // the handoff.
  if (host_.frameStep) host_.frameStep();
  if (host_.stepBar1) host_.stepBar1();
  processEvents();
  // Here the bar cycles through 1 to 100: at 100 it is reset to 0, then stepped to 1.
  if (bar2_ == 100) setBar2(0, 100);
  setBar2(bar2_ + 1, 100);
  if (host_.showFrame) host_.showFrame(picture);
}

void ConversionJob::progressLine(int status, long long frame, long long sample, int percent) {
  switch (status) {
    case mcl_status::kElapsed:
      AddProgressLine("Processing time: " + Converter::makeTimeStr(converter_->getElapsedTime()));
      break;
    case mcl_status::kPreparing: AddProgressLine("Preparing conversion..."); break;
    case mcl_status::kReducing:
      AddProgressLine("Reducing colors, done frames: " + QString::number(frame));
      break;
    case mcl_status::kFrame:
      AddProgressLine(
          "Frame: " + QString::number(frame) + ", Sample: " + QString::number(sample) +
          ", Time Left: " +
          Converter::makeTimeStr(converter_->getRemainingTime(totalFrames_, totalSamples_)));
      break;
    case mcl_status::kMultiplex:
      AddProgressLine("Multiplexing done: " + QString::number(percent) + "%");
      break;
    // Unknown codes still add a line, and that line matches no progress prefix.
    default: AddProgressLine("Unrecognized status code"); break;
  }
}

void ConversionJob::ConvertAlbum(const AlbumOrder& order) {
  // 1. A new album: a fresh progress list and a finishing still to come.
  lstProgress_.clear();
  // Cleared for each album so that FinishAlbum runs once again.
  finished_ = false;
  lastReportedError_.clear();
  edVideoOut_ = order.edVideoOut;
  // 2. The converter, its callbacks and the two lists.
  converter_ = std::make_unique<Converter>();
  // The handoff is given to the converter before any callback can ask it for a frame.
  converter_->setFrameHandoff(handoff_);
  assignCallbacks(*converter_);
  frames_.clear();
  sounds_.clear();
  if (host_.busyCursor) host_.busyCursor(true);
  // 3-4. Load the lists.
  loadList(frames_, order.ListBox_Video, kListPicture);
  loadList(sounds_, order.ListBox_Audio, kListSound);
  // 5. Totals.
  totalFrames_ = frames_.getFrameCount();
  totalSamples_ = sounds_.getSampleCount();
  AddProgressLine("Total frames:  " + QString::number(totalFrames_));
  AddProgressLine("Total samples: " + QString::number(totalSamples_));
  // 6-9. Preset, duration, truncation and frame size from the output settings.
  const FormatChoice choice = formatFor(order.Edit_VCDSVCDDVD_leixing, order.Edit_VCDSVCDDVD_zhishi,
                                        order.Edit_huanmian_zhiliang);
  if (choice.format) converter_->setFormatPreset(*choice.format, choice.standard);
  converter_->setKeepDuration(true);
  // Duration is always kept; audio is cut to the video's length only under the photo length rule.
  if (order.Edit_tongbu_shezhi == LengthRule::Photos) converter_->setTruncateAudioToVideo(true);
  // A size confirmed in the output-size window wins over the format table's size.
  const std::optional<QSize> frameSize = order.frameSize ? order.frameSize : choice.frameSize;
  if (frameSize) converter_->setVideoFormat(frameSize->width(), frameSize->height(), 32);
  // 10-11.
  setBar2(0, 100);
  if (host_.enableStop) host_.enableStop(true);
  converter_->setVideoFileName(order.edVideoOut);
  converter_->setAudioFileName(order.edAudioOut);
  if (host_.busyCursor) host_.busyCursor(false);
  // 12. Convert.
  if (totalFrames_ > 0 || totalSamples_ > 0) {
    AddProgressLine("Starting conversion...");
    // A stop that came through while the line above let events run has already finished the
    // album and closed the window: converting now would write an album nobody asked for.
    if (!finished_) converter_->convert();
    // An error already logged through the error callback is not logged twice.
    if (converter_->getError() != mcl_error::kNone &&
        converter_->getErrorStr() != lastReportedError_) {
      AddProgressLine(converter_->getErrorStr());
    }
    AddProgressLine("Conversion ended.");
    // After "停止制作" the finishing is already under way and is not armed again.
    if (!finished_ && host_.armFinishTimer) host_.armFinishTimer();
  } else {
    AddProgressLine("Nothing to convert.");
  }
  // 13. Release the lists and the converter.
  frames_.clear();
  sounds_.clear();
  // With the converter released, isConverting reports false and FinishAlbum skips the abort.
  converter_.reset();
}

void ConversionJob::StopCommand() {
  // Stopping only arms the timer; the abort and the cleanup happen in FinishAlbum.
  if (host_.armFinishTimer) host_.armFinishTimer();
}

void ConversionJob::OpenOutputFolder() {
  if (host_.openFolder) host_.openFolder(QFileInfo(edVideoOut_).absolutePath());
}

void ConversionJob::FinishAlbum() {
  // The timer is disarmed first so that it cannot fire again; finished_ turns repeat calls into
  // no-ops.
  if (host_.disarmFinishTimer) host_.disarmFinishTimer();
  if (finished_) return;
  finished_ = true;
  if (converter_ && converter_->isConverting()) converter_->abort();
  for (const char* relative : kFrameFiles) {
    // Each frame file is withdrawn from the handoff before it is deleted from the working tree.
    const QString path = workspace_.WorkPath(QString::fromLatin1(relative));
    if (handoff_) handoff_->withdraw(path);
    QFile::remove(path);
  }
  // The output folder is opened only when the checkbox is set, and the window closes afterwards.
  if (CheckBox_daikai_wenjianjia) OpenOutputFolder();
  if (host_.closeWindow) host_.closeWindow();
}

}  // namespace solvane
