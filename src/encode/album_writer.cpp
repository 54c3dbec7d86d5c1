/*
 * Builds one album from a profile: either a picture-file sink fed by a video encoder, or a
 * container muxer with a video encoder and, when the profile has audio and there are songs, an
 * audio encoder fed by a SoundTrack. Each addPicture advances the video frame count and then pulls
 * sound frames until the sample count reaches the same time, so the two streams stay interleaved.
 * finish() must follow the last addPicture: it flushes both encoders, completes the container and
 * renames the temporary file. A writer destroyed before finish() or discard() removes what it
 * wrote.
 */
#include "encode/album_writer.h"

#include <system_error>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/imgutils.h>
#include <libavutil/mathematics.h>
}

#include "model/error.h"
#include "encode/sound_track.h"

namespace solvane {
namespace {

// Appends to the whole name, so "album.mp4" becomes "album.mp4.part" in the same folder.
std::filesystem::path temporaryName(const std::filesystem::path& target) {
  std::filesystem::path temporary = target;
  temporary += ".part";
  return temporary;
}

}  // namespace

AlbumWriter::AlbumWriter(const OutputProfile& profile, const std::filesystem::path& target,
                         std::vector<QString> soundFiles, bool truncateSound)
    : profile_(profile),
      target_(target),
      temporary_(temporaryName(target)),
      truncateSound_(truncateSound) {
  // Picture sequences get no muxer, no temporary file and no sound; the encoder writes through the
  // sink as stream 0.
  if (profile_.kind == OutputKind::Pictures) {
    pictures_ = std::make_unique<PictureFileSink>(target_);
    video_.emplace(Encoder::forVideo(profile_.video, false));
    video_->attach(pictures_.get(), 0);
    return;
  }
  muxer_ = std::make_unique<Muxer>(temporary_, target_, profile_.muxer, profile_.muxRate,
                                   profile_.fastStart);
  // Asked before either encoder exists because the flag is fixed when each encoder is created.
  const bool globalHeader = muxer_->needsGlobalHeader();
  video_.emplace(Encoder::forVideo(profile_.video, globalHeader));
  video_->attach(muxer_.get(), muxer_->addStream(*video_));
  // Without audio in the profile or without songs, audio_ and sound_ stay empty, and every later
  // sound step is skipped because sound_ is null.
  if (profile_.audio && !soundFiles.empty()) {
    audio_.emplace(Encoder::forAudio(*profile_.audio, globalHeader));
    audio_->attach(muxer_.get(), muxer_->addStream(*audio_));
    // The track is given the encoder's rate, sample format and frame size, so its frames go to the
    // encoder unchanged.
    sound_ = std::make_unique<SoundTrack>(std::move(soundFiles), profile_.audio->sampleRate,
                                          audio_->context()->sample_fmt, audio_->frameSize());
  }
  // Called only after every stream has been added.
  muxer_->start();
}

AlbumWriter::~AlbumWriter() {
  if (!finished_) discard();
}

// One clone serves every repeat; pts counts output frames, e.g. 2 repeats starting at videoFrames_
// 10 give pts 10 and 11 and leave the count at 12.
void AlbumWriter::addPicture(const AVFrame* picture, int repeats) {
  av::FramePtr frame(av_frame_clone(picture));
  if (!frame) throw Error(std::string("out of memory (frame)"));
  for (int r = 0; r < repeats; ++r) {
    frame->pts = videoFrames_++;
    video_->encode(frame.get());
  }
  if (sound_) writeSoundUntil(videoEndInSamples());
}

// frames · sampleRate · rateDen / rateNum, rounded to nearest by av_rescale; e.g. 50 frames at
// 25/1 and 48000 Hz give 96000. Only reached when sound_ exists, so profile_.audio is set.
long long AlbumWriter::videoEndInSamples() const {
  return av_rescale(videoFrames_,
                    static_cast<long long>(profile_.audio->sampleRate) * profile_.video.rateDen,
                    profile_.video.rateNum);
}

// Only whole frames are written, so the audio may run past `samples` by up to one frame.
void AlbumWriter::writeSoundUntil(long long samples) {
  while (audioSamples_ < samples) {
    av::FramePtr frame = sound_->nextFrame();
    frame->pts = audioSamples_;
    audioSamples_ += frame->nb_samples;
    audio_->encode(frame.get());
  }
}

void AlbumWriter::writeBlackUntilSoundEnds() {
  // A sound-only album still needs pictures for players to show: black, as long as the songs.
  av::FramePtr black = av::makeFrame();
  black->width = profile_.video.width;
  black->height = profile_.video.height;
  black->format = video_->context()->pix_fmt;
  if (av_frame_get_buffer(black.get(), 0) < 0) throw Error(std::string("out of memory (frame)"));
  const ptrdiff_t lines[4] = {black->linesize[0], black->linesize[1], black->linesize[2],
                              black->linesize[3]};
  av_image_fill_black(black->data, lines, static_cast<AVPixelFormat>(black->format),
                      AVCOL_RANGE_MPEG, black->width, black->height);
  while (!sound_->songsEnded()) addPicture(black.get(), 1);
}

void AlbumWriter::finish() {
  // Only when no picture was ever added: a sound-only album.
  if (sound_ && videoFrames_ == 0) writeBlackUntilSoundEnds();
  video_->flush();
  if (sound_) {
    // The sound runs to the end of the pictures; without truncation longer songs play on.
    writeSoundUntil(videoEndInSamples());
    if (!truncateSound_) {
      while (!sound_->songsEnded()) writeSoundUntil(audioSamples_ + 1);
    }
    audio_->flush();
  }
  if (muxer_) {
    muxer_->finish();
    std::error_code error;
    // The error_code overload turns a failed rename into an Error carrying the system's message.
    std::filesystem::rename(temporary_, target_, error);
    if (error) {
      throw Error(QString("%1: cannot give the album its name (%2)")
                      .arg(QString::fromStdString(target_.string()),
                           QString::fromStdString(error.message())));
    }
  }
  // Reached only after a successful rename; if anything above throws, the destructor discards the
  // album.
  finished_ = true;
}

void AlbumWriter::discard() noexcept {
  std::error_code ignored;
  if (muxer_) {
    muxer_.reset();  // closes the file before it is removed
    std::filesystem::remove(temporary_, ignored);
  }
  if (pictures_) {
    // Picture sequences are removed file by file from the list the sink kept.
    for (const auto& file : pictures_->written()) std::filesystem::remove(file, ignored);
  }
  // Also stops the destructor from discarding a second time.
  finished_ = true;
}

}  // namespace solvane
