/*
 * Runs one album conversion: Converter::convert resets the counters and hands control to a
 * ConversionRun, which asks for and reads each entry on the caller's thread. The first picture
 * fixes the output size, so the writer, the scaler and the two worker threads start only then;
 * pictures travel through toScale_ to the scaler and through toEncode_ to the encoder thread,
 * which feeds AlbumWriter. A worker that fails stores its text in failure_ and cancels both
 * queues; the caller's loop checks that text and the abort flag before each entry. Every end path
 * joins the threads before it finishes the writer or discards it and fills errorCode_ and
 * errorText_. FrameHandoff keeps in-memory pictures keyed by cleaned path.
 */
#include "encode/converter.h"

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

#include <QDir>
#include <QImageReader>

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/log.h>
}

#include "model/error.h"
#include "encode/album_writer.h"
#include "encode/bounded_queue.h"
#include "encode/output_profile.h"
#include "encode/picture_scaler.h"
#include "encode/sound_track.h"

namespace solvane {
namespace {

long long nowMs() {
  using namespace std::chrono;
  // Steady clock, so elapsed times do not jump when the wall clock is set.
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

std::string handoffKey(const QString& path) {
  // Cleaning folds redundant parts, so "frames/./01.png" and "frames/01.png" give the same key.
  return QDir::cleanPath(QDir::fromNativeSeparators(path)).toStdString();
}

std::filesystem::path toPath(const QString& path) {
  return std::filesystem::path(path.toStdString());
}

// Everything after the last '/', used to keep error messages short.
QString fileName(const QString& path) { return QDir::fromNativeSeparators(path).section('/', -1); }

// How many output frames picture `index` takes so that 25 pictures fill one second whatever the
// output rate: picture i covers output frames ceil(i·r) … ceil((i+1)·r)−1 with r = rate / 25.
int repeatsFor(long long index, const VideoSettings& video, bool keepDuration) {
  // With keepDuration off every picture is one frame, whatever the rate.
  if (!keepDuration) return 1;
  const long long num = video.rateNum;
  const long long den = video.rateDen * 25LL;
  // Correct for non-negative a and positive b, which index and the rates provide.
  const auto ceilDiv = [](long long a, long long b) { return (a + b - 1) / b; };
  // NTSC 30000/1001 gives num 30000 and den 25025; pictures 0–5 get 2, 1, 1, 1, 1, 2 frames. At
  // PAL 25/1 num equals den and every picture gets 1.
  return static_cast<int>(ceilDiv((index + 1) * num, den) - ceilDiv(index * num, den));
}

}  // namespace

// --- FrameHandoff ------------------------------------------------------------------------------

std::shared_ptr<FrameHandoff> FrameHandoff::shared() {
  // A function-local static is created once, even when threads race; every caller shares it.
  static const std::shared_ptr<FrameHandoff> instance = std::make_shared<FrameHandoff>();
  return instance;
}

void FrameHandoff::publish(const QString& path, const QImage& picture) {
  std::lock_guard lock(mutex_);
  pictures_[handoffKey(path)] = picture;
}

std::optional<QImage> FrameHandoff::latest(const QString& path) const {
  std::lock_guard lock(mutex_);
  const auto found = pictures_.find(handoffKey(path));
  if (found == pictures_.end()) return std::nullopt;
  // The picture is copied while the lock is held, so a later publish cannot change what the caller
  // got.
  return found->second;
}

void FrameHandoff::withdraw(const QString& path) {
  std::lock_guard lock(mutex_);
  pictures_.erase(handoffKey(path));
}

void FrameHandoff::clear() {
  std::lock_guard lock(mutex_);
  pictures_.clear();
}

// --- MediaList ---------------------------------------------------------------------------------

bool MediaList::add(const QString& path, int kind, int, int) {
  // The two reserved arguments are ignored; other kinds are rejected and nothing is stored.
  if (kind != kListPicture && kind != kListSound) return false;
  entries_.push_back(Entry{path, kind});
  return true;
}

std::optional<QString> MediaList::getName(int index) const {
  if (index < 0 || index >= count()) return std::nullopt;
  return entries_[static_cast<size_t>(index)].path;
}

long long MediaList::getFrameCount() const {
  long long frames = 0;
  // Sound entries in the same list add nothing.
  for (const Entry& e : entries_) frames += e.kind == kListPicture ? 1 : 0;
  return frames;
}

long long MediaList::getSampleCount() const {
  long long samples = 0;
  for (const Entry& e : entries_) {
    if (e.kind == kListSound) samples += soundFileSamples(e.path);
  }
  return samples;
}

// --- One conversion ----------------------------------------------------------------------------

// The work of one convert() call. The caller's thread asks the host for every entry, reads its
// picture and runs the video function; a scaler thread and an encoder thread follow behind two
// short queues, so rendering, scaling and encoding overlap.
class ConversionRun {
 public:
  // Holds a reference: the run must not outlive the Converter it works for.
  explicit ConversionRun(Converter& c) : c_(c) {}
  // Every normal end has joined the threads already; this is the way out when a callback
  // threw, and then the queued frames are of no use.
  ~ConversionRun() {
    // Cancelling first clears the queues and wakes both threads, so the joins do not wait for
    // queued work.
    toScale_.cancel();
    toEncode_.cancel();
    stopPipeline();
  }

  bool execute();

 private:
  // The index travels with the picture so the scaler thread can compute its repeats.
  struct Picture {
    long long index;
    QImage image;
  };
  struct Scaled {
    av::FramePtr frame;
    int repeats;
  };

  std::vector<QString> collectSongs();
  bool checkSongs(std::vector<QString>& songs);
  QImage readPicture(const QString& path);
  void openWriter(const QImage& first, std::vector<QString> songs);
  void startPipeline();
  void stopPipeline();
  void scaleLoop();
  void encodeLoop();
  void pipelineFailed(const QString& text);
  bool pushPicture(long long index, const QImage& picture);
  bool finishAlbum();
  // Reports an error through the error callback; returns the action the host chose.
  int report(int code, const QString& text);
  bool endAborted();
  // Stops everything, removes what was written and reports `text` unless it already went out.
  bool endFailed(int code, const QString& text, bool reported = false);
  std::optional<QString> failure();
  void progress(int status, int percent = 0);

  Converter& c_;
  OutputProfile profile_;
  std::unique_ptr<AlbumWriter> writer_;
  std::unique_ptr<PictureScaler> scaler_;
  // Capacity 4 bounds how far the caller runs ahead: at most four pictures wait to be scaled and
  // four frames to be encoded, plus one in each thread.
  BoundedQueue<Picture> toScale_{4};
  BoundedQueue<Scaled> toEncode_{4};
  std::thread scaleThread_;
  std::thread encodeThread_;
  std::mutex failureMutex_;
  // Written by both workers and read by the caller, always under failureMutex_; only the first
  // failure is kept.
  std::optional<QString> failure_;
  // The last picture used, shown again in place of an unreadable one.
  QImage previous_;
};

std::vector<QString> ConversionRun::collectSongs() {
  std::vector<QString> songs;
  if (!c_.audioSource_) return songs;
  // A MediaSource starts finished, so a callback that names no file also ends the list.
  for (int i = 0;; ++i) {
    AudioSource source;
    c_.audioSource_(source, i);
    if (source.isFinished()) break;
    songs.push_back(source.path());
  }
  return songs;
}

// A song that fails the check is dropped; Continue goes on without it, any other answer stops with
// the reported text still in errorText_.
bool ConversionRun::checkSongs(std::vector<QString>& songs) {
  std::vector<QString> usable;
  for (const QString& song : songs) {
    try {
      checkSoundFile(song);
      usable.push_back(song);
    } catch (const Error& e) {
      if (report(mcl_error::kSound, e.message()) != mcl_action::kContinue) return false;
    }
  }
  songs = std::move(usable);
  return true;
}

QImage ConversionRun::readPicture(const QString& path) {
  if (c_.handoff_) {
    // A published picture takes precedence over the file at the same path.
    if (std::optional<QImage> published = c_.handoff_->latest(path)) return *published;
  }
  QImageReader reader(path);
  // The content decides the format, so a file with the wrong ending still reads.
  reader.setDecideFormatFromContent(true);
  reader.setAutoTransform(true);  // camera photographs come upright, as viewers show them
  QImage picture = reader.read();
  if (picture.isNull()) {
    throw Error(
        QString("%1: cannot read the picture (%2)").arg(fileName(path), reader.errorString()));
  }
  return picture;
}

void ConversionRun::openWriter(const QImage& first, std::vector<QString> songs) {
  // The size from setVideoFormat wins; with width_ 0 a 4000×3000 first picture asks for 4000×3000.
  const int width = c_.width_ > 0 ? c_.width_ : first.width();
  const int height = c_.height_ > 0 ? c_.height_ : first.height();
  profile_ = chooseProfile(c_.preset_, c_.standard_, c_.videoFile_, width, height);
  // If the writer throws, scaler_ stays null and the pipeline is never started.
  writer_ = std::make_unique<AlbumWriter>(profile_, toPath(c_.videoFile_), std::move(songs),
                                          c_.truncateAudio_);
  scaler_ = std::make_unique<PictureScaler>(profile_.video);
}

void ConversionRun::startPipeline() {
  // Both threads use `this`; stopPipeline and the destructor join them before the run goes away.
  scaleThread_ = std::thread([this] { scaleLoop(); });
  encodeThread_ = std::thread([this] { encodeLoop(); });
}

void ConversionRun::stopPipeline() {
  // Only toScale_ is closed here; the scaler closes toEncode_ when it runs out, so the encoder
  // drains all it produced. The scaler is joined first for the same reason.
  toScale_.close();
  if (scaleThread_.joinable()) scaleThread_.join();
  if (encodeThread_.joinable()) encodeThread_.join();
}

void ConversionRun::scaleLoop() {
  try {
    // pop gives nothing once the queue is closed and empty, or cancelled, which ends the loop.
    while (std::optional<Picture> picture = toScale_.pop()) {
      Scaled scaled{scaler_->scale(picture->image),
                    repeatsFor(picture->index, profile_.video, c_.keepDuration_)};
      // A refused push means toEncode_ was cancelled, which already closed it.
      if (!toEncode_.push(std::move(scaled))) return;
    }
  } catch (const Error& e) {
    pipelineFailed(e.message());
  }
  // Closing after the last push lets the encoder finish the queued frames and then stop.
  toEncode_.close();
}

void ConversionRun::encodeLoop() {
  try {
    while (std::optional<Scaled> scaled = toEncode_.pop()) {
      writer_->addPicture(scaled->frame.get(), scaled->repeats);
      // Counts pictures, not output frames: a picture repeated twice adds 1.
      c_.framesDone_ += 1;
      c_.samplesDone_ = writer_->samplesWritten();
    }
  } catch (const Error& e) {
    // No queue is closed here; pipelineFailed's cancel wakes the scaler and a caller blocked in
    // pushPicture.
    pipelineFailed(e.message());
  }
}

void ConversionRun::pipelineFailed(const QString& text) {
  {
    std::lock_guard lock(failureMutex_);
    // Failures that follow from the cancel below cannot replace the first text.
    if (!failure_) failure_ = text;
  }
  toScale_.cancel();
  toEncode_.cancel();
}

bool ConversionRun::pushPicture(long long index, const QImage& picture) {
  if (!writer_) return false;
  // Blocks while four pictures wait; false once the queue is cancelled or closed.
  return toScale_.push(Picture{index, picture});
}

int ConversionRun::report(int code, const QString& text) {
  // Stored before the callback runs, so a callback that calls getError or getErrorStr sees this
  // error.
  c_.errorCode_ = code;
  c_.errorText_ = text;
  int action = mcl_action::kContinue;
  // Without an error callback the action stays kContinue.
  if (c_.error_) c_.error_(code, action);
  return action;
}

void ConversionRun::progress(int status, int percent) {
  if (c_.progress_) c_.progress_(status, c_.framesDone_, c_.samplesDone_, percent);
}

// No error callback for an abort; only the code and text are set.
bool ConversionRun::endAborted() {
  toScale_.cancel();
  toEncode_.cancel();
  stopPipeline();
  const bool hadFile = writer_ != nullptr;
  if (writer_) writer_->discard();
  c_.errorCode_ = mcl_error::kAborted;
  c_.errorText_ =
      hadFile
          ? QString("Conversion stopped; the unfinished album was removed: %1").arg(c_.videoFile_)
          : QString("Conversion stopped before anything was written.");
  return false;
}

bool ConversionRun::endFailed(int code, const QString& text, bool reported) {
  toScale_.cancel();
  toEncode_.cancel();
  stopPipeline();
  const bool hadFile = writer_ != nullptr;
  if (writer_) writer_->discard();
  // The removal is part of the text so that the log says what is left on disk.
  const QString full = hadFile ? text + " - the unfinished album was removed" : text;
  // `reported` means the callback already ran for this error, so only the stored text gains the
  // removal note; the callback's answer is not consulted because this path always stops.
  if (reported) {
    c_.errorCode_ = code;
    c_.errorText_ = full;
  } else {
    report(code, full);
  }
  return false;
}

std::optional<QString> ConversionRun::failure() {
  std::lock_guard lock(failureMutex_);
  return failure_;
}

bool ConversionRun::finishAlbum() {
  // Failure and abort are checked after the joins, so an error or abort while the last frames
  // drain still drops the album.
  toScale_.close();
  stopPipeline();
  if (std::optional<QString> text = failure()) return endFailed(mcl_error::kOutput, *text);
  if (c_.abortRequested_) return endAborted();
  progress(mcl_status::kMultiplex, 0);
  try {
    // For a sound-only album this writes the black pictures and all the sound on this thread.
    writer_->finish();
  } catch (const Error& e) {
    return endFailed(mcl_error::kOutput, e.message());
  }
  // finish() wrote the tail of the sound, so the count is read again.
  c_.samplesDone_ = writer_->samplesWritten();
  progress(mcl_status::kMultiplex, 100);
  return true;
}

bool ConversionRun::execute() {
  progress(mcl_status::kPreparing);
  if (c_.videoFile_.isEmpty()) return endFailed(mcl_error::kSettings, "no output file was named");
  bool withSound = false;
  try {
    // The kind is known before any picture is read; only its size waits for the first one.
    withSound = chooseProfile(c_.preset_, c_.standard_, c_.videoFile_, 16, 16).audio.has_value();
  } catch (const Error& e) {
    return endFailed(mcl_error::kSettings, e.message());
  }
  std::vector<QString> songs = collectSongs();
  if (!withSound) songs.clear();  // picture sequences carry no sound
  // checkSongs already reported through the callback, hence `reported`.
  if (!checkSongs(songs)) return endFailed(mcl_error::kSound, c_.errorText_, true);

  long long index = 0;
  for (;; ++index) {
    // Checked before every entry, so an abort ends the run within one entry.
    if (c_.abortRequested_) return endAborted();
    if (std::optional<QString> text = failure()) return endFailed(mcl_error::kOutput, *text);
    VideoSource source;
    // Without a video source callback the source stays finished and the picture list is empty.
    if (c_.videoSource_) c_.videoSource_(source, static_cast<int>(index));
    if (source.isFinished()) break;
    QImage picture;
    try {
      picture = readPicture(source.path());
    } catch (const Error& e) {
      // Going on shows the previous picture again in place of the unreadable one.
      if (report(mcl_error::kPicture, e.message()) != mcl_action::kContinue || previous_.isNull()) {
        // An unreadable first picture stops even on Continue: there is nothing to show in its
        // place.
        return endFailed(mcl_error::kPicture, e.message(), true);
      }
      picture = previous_;
    }
    // The writer waits for the first picture because that picture's size may decide the output
    // size.
    if (!writer_) {
      try {
        openWriter(picture, songs);
      } catch (const Error& e) {
        return endFailed(mcl_error::kOutput, e.message());
      }
      startPipeline();
    }
    // Runs while earlier pictures are still being scaled and encoded on the worker threads.
    if (c_.videoFunc_) c_.videoFunc_(static_cast<int>(index), picture);
    if (c_.audioFunc_) c_.audioFunc_();
    previous_ = picture;
    if (c_.abortRequested_) return endAborted();
    if (!pushPicture(index, picture))
      return endFailed(mcl_error::kOutput, failure().value_or("the encoder stopped"));
    // Every 25 pictures: after indices 24, 49, 74, ...
    if (index % 25 == 24) progress(mcl_status::kFrame);
  }

  // No entry gave a picture.
  if (!writer_) {
    if (songs.empty())
      return endFailed(mcl_error::kSettings, "nothing to convert: no pictures and no sound");
    // Sound without pictures: a black picture carries the songs.
    QImage black(c_.width_ > 0 ? c_.width_ : 1280, c_.height_ > 0 ? c_.height_ : 720,
                 QImage::Format_RGB32);
    black.fill(Qt::black);
    try {
      // No pipeline is started: finish() writes the black pictures itself, and stopPipeline finds
      // nothing to join.
      openWriter(black, songs);
    } catch (const Error& e) {
      return endFailed(mcl_error::kOutput, e.message());
    }
  }
  return finishAlbum();
}

// --- Converter ---------------------------------------------------------------------------------

Converter::Converter() : handoff_(FrameHandoff::shared()) {
  // Problems reach the user through the error callback; libav's own chatter stays quiet.
  static std::once_flag quiet;
  // The log level is global to libav, so it is set once per process.
  std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
}
Converter::~Converter() = default;

void Converter::setFormatPreset(FormatPreset format, TvStandard standard) {
  preset_ = format;
  standard_ = standard;
}

void Converter::setVideoFormat(int width, int height, int bitsPerPixel) {
  // Pictures are always handed over as 32-bit; other depths are not ours to produce.
  if (bitsPerPixel != 32) return;
  // Any other depth leaves an earlier size in place.
  width_ = width;
  height_ = height;
}

bool Converter::convert() {
  if (converting_) {
    // A callback calling back into convert() would share the running album's state.
    errorText_ = "a conversion is already running";
    errorCode_ = mcl_error::kSettings;
    return false;
  }
  // Reset before the run so the getters describe this conversion.
  errorCode_ = mcl_error::kNone;
  errorText_.clear();
  framesDone_ = 0;
  samplesDone_ = 0;
  abortRequested_ = false;
  startMs_ = nowMs();
  endMs_ = 0;
  converting_ = true;
  bool ok = false;
  try {
    // Leaving this scope joins the threads and destroys the writer, which removes an unfinished
    // album, before an exception is rethrown.
    ConversionRun run(*this);
    ok = run.execute();
  } catch (...) {
    // A callback's exception goes on to the host; the partial album went with the run.
    endMs_ = nowMs();
    converting_ = false;
    throw;
  }
  endMs_ = nowMs();
  converting_ = false;
  // The closing kElapsed report is sent only on success.
  if (ok && progress_) progress_(mcl_status::kElapsed, framesDone_, samplesDone_, 100);
  return ok;
}

long long Converter::getElapsedTime() const {
  // 0 until the first convert().
  if (startMs_ == 0) return 0;
  return (endMs_ != 0 ? endMs_.load() : nowMs()) - startMs_;
}

long long Converter::getRemainingTime(long long totalFrames, long long) const {
  const long long done = framesDone_;
  if (done <= 0 || totalFrames <= done) return 0;
  // Linear from the rate so far, e.g. 100 of 300 frames in 20000 ms gives 20000 · 200 / 100 =
  // 40000 ms; the sample total is not used.
  return getElapsedTime() * (totalFrames - done) / done;
}

QString Converter::makeTimeStr(long long timeValue) {
  // Negative values become 0 and milliseconds are cut to whole seconds; hours do not wrap, so
  // 3725000 gives "01:02:05" and 360000000 gives "100:00:00".
  const long long seconds = std::max(0LL, timeValue) / 1000;
  return QString("%1:%2:%3")
      .arg(seconds / 3600, 2, 10, QChar('0'))
      .arg(seconds / 60 % 60, 2, 10, QChar('0'))
      .arg(seconds % 60, 2, 10, QChar('0'));
}

}  // namespace solvane
