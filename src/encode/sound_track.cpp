/*
 * Decodes the sound list one song at a time into one shared stereo FIFO in the output's sample
 * format and rate, and hands that sound out in frames of fixed size. `nextFrame` asks `fillFifo`
 * for one frame's worth of samples. `fillFifo` opens the next file into a `SongDecoder` only once
 * the current one has ended, and calls `decodeSome` until enough samples are queued or no files
 * remain. Each song's start is ramped up as it is resampled, and its end is ramped down in the
 * FIFO when `decodeSome` reports the end. `checkSoundFile` and `soundFileSamples` open files on
 * their own, outside the track.
 */
#include "encode/sound_track.h"

#include <algorithm>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include "model/error.h"

namespace solvane {
namespace {

// Both '/' and '\\' count as separators, so messages name only the file for either kind of path.
QString baseName(const QString& path) { return path.section('/', -1).section('\\', -1); }

[[noreturn]] void failSong(const QString& path, const QString& reason) {
  throw Error(QString("%1: the sound cannot be decoded (%2)").arg(baseName(path), reason));
}

struct OpenedSong {
  av::InputFormatPtr format;
  av::CodecContextPtr decoder;
  int stream = -1;
};

// Each failure throws through failSong with the file's name; the format context is handed to
// `song` right after opening, so a later throw still releases it.
OpenedSong openSong(const QString& path) {
  OpenedSong song;
  AVFormatContext* raw = nullptr;
  const QByteArray name = path.toUtf8();
  int result = avformat_open_input(&raw, name.constData(), nullptr, nullptr);
  if (result < 0) failSong(path, av::errorText(result));
  song.format.reset(raw);
  result = avformat_find_stream_info(raw, nullptr);
  if (result < 0) failSong(path, av::errorText(result));
  const AVCodec* codec = nullptr;
  song.stream = av_find_best_stream(raw, AVMEDIA_TYPE_AUDIO, -1, -1, &codec, 0);
  if (song.stream < 0 || !codec) failSong(path, "no sound in the file");
  song.decoder.reset(avcodec_alloc_context3(codec));
  if (!song.decoder) throw Error(std::string("out of memory (sound decoder)"));
  avcodec_parameters_to_context(song.decoder.get(), raw->streams[song.stream]->codecpar);
  result = avcodec_open2(song.decoder.get(), codec, nullptr);
  if (result < 0) failSong(path, av::errorText(result));
  return song;
}

// Songs start and end with a ramp this long, so that a song cut off mid-wave does not click
// against the next one or the silence after it.
constexpr double kRampSeconds = 0.005;

// Multiplies samples [begin, begin + count) of every channel by gain(i), i counted from begin.
template <typename Gain>
void applyGain(uint8_t** data, AVSampleFormat format, int begin, int count, Gain gain) {
  // Every buffer passed here is stereo: the FIFO, the resampler's output and the scratch buffers
  // are all made with two channels.
  constexpr int kChannels = 2;
  for (int i = 0; i < count; ++i) {
    const float g = gain(i);
    const int n = begin + i;
    for (int ch = 0; ch < kChannels; ++ch) {
      switch (format) {
        // Planar formats keep each channel in its own plane at index n; packed formats interleave
        // the channels, so channel ch of sample n sits at n × 2 + ch.
        case AV_SAMPLE_FMT_FLTP: reinterpret_cast<float*>(data[ch])[n] *= g; break;
        case AV_SAMPLE_FMT_FLT: reinterpret_cast<float*>(data[0])[n * kChannels + ch] *= g; break;
        case AV_SAMPLE_FMT_S16P: {
          auto& v = reinterpret_cast<int16_t*>(data[ch])[n];
          // Every gain passed in lies between 0 and 1, so the product fits the sample type; the
          // cast truncates toward zero.
          v = static_cast<int16_t>(v * g);
          break;
        }
        case AV_SAMPLE_FMT_S16: {
          auto& v = reinterpret_cast<int16_t*>(data[0])[n * kChannels + ch];
          v = static_cast<int16_t>(v * g);
          break;
        }
        case AV_SAMPLE_FMT_S32P: {
          auto& v = reinterpret_cast<int32_t*>(data[ch])[n];
          // The product is taken in double, because a float holds only 24 bits of mantissa and
          // would round the low bits of a 32-bit sample.
          v = static_cast<int32_t>(v * double(g));
          break;
        }
        // Any other format leaves the samples unchanged.
        default: return;  // formats no sound encoder of ours takes
      }
    }
  }
}

// Ramps down the last samples of what is queued: the end of the song that just finished.
void fadeOutTail(AVAudioFifo* fifo, AVSampleFormat format, int rampLength) {
  // A FIFO cannot be changed in place, so everything queued is read out, the end is scaled, and it
  // is all written back in the same order. Example: at 48000 Hz the ramp is 240 samples; with 1000
  // queued, samples 760 … 999 get gains from 239.5/240 down to 0.5/240.
  const int size = av_audio_fifo_size(fifo);
  if (size == 0) return;
  uint8_t** buffer = nullptr;
  if (av_samples_alloc_array_and_samples(&buffer, nullptr, 2, size, format, 0) < 0) {
    throw Error(std::string("out of memory (sound buffer)"));
  }
  av_audio_fifo_read(fifo, reinterpret_cast<void**>(buffer), size);
  // When fewer samples are queued than the ramp is long, the whole queue is faded over its own
  // shorter length.
  const int count = std::min(size, rampLength);
  applyGain(buffer, format, size - count, count,
            [&](int i) { return float(count - i - 0.5) / count; });
  av_audio_fifo_write(fifo, reinterpret_cast<void**>(buffer), size);
  av_freep(&buffer[0]);
  av_freep(&buffer);
}

}  // namespace

// Decodes one song and feeds it, resampled, into the track's FIFO. The resampler is rebuilt
// whenever the decoded sound changes rate, channels or sample format, after draining the old
// one, so nothing is lost at the change.
class SoundTrack::SongDecoder {
 public:
  // Opening the song happens here, so a file that cannot be opened throws when the decoder is
  // made.
  SongDecoder(const QString& path, int outRate, AVSampleFormat outFormat)
      : path_(path),
        song_(openSong(path)),
        outRate_(outRate),
        outFormat_(outFormat),
        packet_(av::makePacket()),
        frame_(av::makeFrame()) {}

  // Decodes until at least one decoded frame went into `fifo`; false once the song has ended
  // and everything, including the resampler's delay, is in the FIFO.
  bool decodeSome(AVAudioFifo* fifo) {
    // The decoder is asked for a frame first; only EAGAIN (it needs input) leads to reading
    // another packet.
    while (!ended_) {
      int result = avcodec_receive_frame(song_.decoder.get(), frame_.get());
      if (result == 0) {
        push(fifo, frame_.get());
        av_frame_unref(frame_.get());
        return true;
      }
      // EOF only comes after readPacket has sent the flushing null packet; the resampler still
      // holds delayed samples, which go into the FIFO before the end is reported.
      if (result == AVERROR_EOF) {
        drainResampler(fifo);
        ended_ = true;
        return false;
      }
      if (result != AVERROR(EAGAIN)) failSong(path_, av::errorText(result));
      readPacket();
    }
    return false;
  }

 private:
  // Sends at most one packet of the song's stream, skipping packets of other streams. A read error
  // is treated like the end of the file: the null packet switches the decoder to draining, after
  // which receive gives the remaining frames and then EOF.
  void readPacket() {
    for (;;) {
      const int result = av_read_frame(song_.format.get(), packet_.get());
      if (result < 0) {
        avcodec_send_packet(song_.decoder.get(), nullptr);
        return;
      }
      if (packet_->stream_index != song_.stream) {
        av_packet_unref(packet_.get());
        continue;
      }
      const int sent = avcodec_send_packet(song_.decoder.get(), packet_.get());
      av_packet_unref(packet_.get());
      // A damaged packet is skipped like a player would; the rest of the song still plays.
      if (sent < 0 && sent != AVERROR_INVALIDDATA && sent != AVERROR(EAGAIN))
        failSong(path_, av::errorText(sent));
      return;
    }
  }

  // The old resampler is drained before it is replaced, so its buffered samples leave in the old
  // configuration and none are lost.
  void push(AVAudioFifo* fifo, const AVFrame* in) {
    const bool changed = !resampler_ || in->sample_rate != inRate_ || in->format != inFormat_ ||
                         av_channel_layout_compare(&in->ch_layout, &inLayout_) != 0;
    if (changed) {
      drainResampler(fifo);
      configure(in);
    }
    convert(fifo, in->extended_data, in->nb_samples);
  }

  // The output side is fixed: stereo at outRate_ in outFormat_. Only the input side follows the
  // frame.
  void configure(const AVFrame* in) {
    // inLayout_ is what the frames say (compared with every frame); a layout that only gives
    // a channel count is resampled as the usual layout of that many channels.
    av_channel_layout_uninit(&inLayout_);
    av_channel_layout_copy(&inLayout_, &in->ch_layout);
    AVChannelLayout source{};  // copy() frees what the target holds: start empty
    if (in->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC) {
      av_channel_layout_default(&source, in->ch_layout.nb_channels);
    } else {
      av_channel_layout_copy(&source, &in->ch_layout);
    }
    inRate_ = in->sample_rate;
    inFormat_ = in->format;
    AVChannelLayout stereo{};
    av_channel_layout_default(&stereo, 2);
    SwrContext* raw = nullptr;
    int result = swr_alloc_set_opts2(&raw, &stereo, outFormat_, outRate_, &source,
                                     static_cast<AVSampleFormat>(inFormat_), inRate_, 0, nullptr);
    av_channel_layout_uninit(&source);
    // The context is stored before swr_init so that a failed init still frees it through
    // `resampler_`.
    resampler_.reset(raw);
    if (result >= 0) result = swr_init(raw);
    if (result < 0) failSong(path_, "unsupported sound layout: " + av::errorText(result));
  }

  void convert(AVAudioFifo* fifo, uint8_t** data, int samples) {
    // swr_get_out_samples gives an upper bound on what this call can produce, counting samples
    // buffered from earlier calls; with 0 input samples it is what a drain can yield, and 0 means
    // there is nothing to write.
    const int room = swr_get_out_samples(resampler_.get(), samples);
    if (room <= 0) return;
    uint8_t** out = nullptr;
    if (av_samples_alloc_array_and_samples(&out, nullptr, 2, room, outFormat_, 0) < 0) {
      throw Error(std::string("out of memory (sound buffer)"));
    }
    // With null data and 0 samples, swr_convert flushes the samples it still holds.
    const int made =
        swr_convert(resampler_.get(), out, room, const_cast<const uint8_t**>(data), samples);
    if (made > 0) {
      rampIn(out, made);
      av_audio_fifo_write(fifo, reinterpret_cast<void**>(out), made);
    }
    av_freep(&out[0]);
    av_freep(&out);
    // The buffer is freed before the throw, so a conversion error does not leak it.
    if (made < 0) failSong(path_, av::errorText(made));
  }

  // `emitted_` counts the output samples of the whole song across calls, so the ramp spans the
  // song's first samples even when they arrive in several pieces. Example: at 44100 Hz the ramp is
  // 220 samples; if the first call makes 100, they get gains (i + 0.5)/220, and the next call
  // starts at 100 and ramps at most 120 more.
  void rampIn(uint8_t** out, int made) {
    const int rampLength = static_cast<int>(outRate_ * kRampSeconds);
    if (emitted_ < rampLength) {
      const int count = static_cast<int>(std::min<long long>(made, rampLength - emitted_));
      const long long start = emitted_;
      applyGain(out, outFormat_, 0, count,
                [&](int i) { return float(start + i + 0.5) / rampLength; });
    }
    emitted_ += made;
  }

  // Before the first frame there is no resampler, and so nothing to drain.
  void drainResampler(AVAudioFifo* fifo) {
    if (resampler_) convert(fifo, nullptr, 0);
  }

  QString path_;
  OpenedSong song_;
  int outRate_;
  AVSampleFormat outFormat_;
  av::PacketPtr packet_;
  av::FramePtr frame_;
  av::SwrPtr resampler_;
  AVChannelLayout inLayout_{};
  int inRate_ = 0;
  int inFormat_ = -1;
  long long emitted_ = 0;
  bool ended_ = false;

 public:
  // `inLayout_` may hold memory that av_channel_layout_copy allocated, so it is released here.
  ~SongDecoder() { av_channel_layout_uninit(&inLayout_); }
};

// Reads packets until one of the sound stream decodes to a non-empty frame. Running out of
// packets, or a read error, before that throws. A frame that needs more than one packet is still
// found, because the loop keeps sending.
void checkSoundFile(const QString& path) {
  OpenedSong song = openSong(path);
  av::PacketPtr packet = av::makePacket();
  av::FramePtr frame = av::makeFrame();
  for (;;) {
    const int read = av_read_frame(song.format.get(), packet.get());
    if (read < 0) failSong(path, "no decodable sound found");
    if (packet->stream_index == song.stream) {
      avcodec_send_packet(song.decoder.get(), packet.get());
      if (avcodec_receive_frame(song.decoder.get(), frame.get()) == 0 && frame->nb_samples > 0)
        return;
    }
    av_packet_unref(packet.get());
  }
}

// The stream's own duration is rescaled from its time base to samples at the stream's rate;
// otherwise the container duration in AV_TIME_BASE units (microseconds) is used. Example:
// 180000000 µs at 44100 Hz gives 7938000 samples. Any Error while opening gives 0.
long long soundFileSamples(const QString& path) {
  try {
    OpenedSong song = openSong(path);
    const AVStream* stream = song.format->streams[song.stream];
    const int rate = stream->codecpar->sample_rate;
    if (stream->duration != AV_NOPTS_VALUE) {
      return av_rescale_q(stream->duration, stream->time_base, AVRational{1, rate});
    }
    if (song.format->duration != AV_NOPTS_VALUE) {
      return av_rescale(song.format->duration, rate, AV_TIME_BASE);
    }
  } catch (const Error&) {
  }
  return 0;
}

// A frame size of 0 or less falls back to 1024 samples. The FIFO starts with room for four frames;
// writes to a libavutil audio FIFO enlarge it when needed.
SoundTrack::SoundTrack(std::vector<QString> files, int sampleRate, int sampleFormat, int frameSize)
    : files_(std::move(files)),
      sampleRate_(sampleRate),
      sampleFormat_(sampleFormat),
      frameSize_(frameSize > 0 ? frameSize : 1024),
      fifo_(av_audio_fifo_alloc(static_cast<AVSampleFormat>(sampleFormat), 2, frameSize_ * 4)) {
  if (!fifo_) throw Error(std::string("out of memory (sound buffer)"));
}

SoundTrack::~SoundTrack() = default;

// When a song ends, its queued tail is faded and its decoder released; the next pass of the loop
// opens the following file, so songs join sample for sample. When files run out, fewer samples
// than asked for may be queued.
void SoundTrack::fillFifo(int samples) {
  while (av_audio_fifo_size(fifo_.get()) < samples) {
    if (!song_) {
      if (nextFile_ >= files_.size()) return;
      song_ = std::make_unique<SongDecoder>(files_[nextFile_++], sampleRate_,
                                            static_cast<AVSampleFormat>(sampleFormat_));
    }
    if (!song_->decodeSome(fifo_.get())) {
      fadeOutTail(fifo_.get(), static_cast<AVSampleFormat>(sampleFormat_),
                  static_cast<int>(sampleRate_ * kRampSeconds));
      song_.reset();
    }
  }
}

// All three conditions are needed: a song may still be open, files may remain, or samples may
// still be queued.
bool SoundTrack::songsEnded() const {
  return !song_ && nextFile_ >= files_.size() && av_audio_fifo_size(fifo_.get()) == 0;
}

// The frame is filled with silence first, and av_audio_fifo_read copies only what is queued, so
// after the last song the rest of the frame stays silent.
av::FramePtr SoundTrack::nextFrame() {
  fillFifo(frameSize_);
  av::FramePtr frame = av::makeFrame();
  frame->nb_samples = frameSize_;
  frame->format = sampleFormat_;
  frame->sample_rate = sampleRate_;
  // The layout must be set before av_frame_get_buffer, which sizes the buffers from the channel
  // count.
  av_channel_layout_default(&frame->ch_layout, 2);
  if (av_frame_get_buffer(frame.get(), 0) < 0)
    throw Error(std::string("out of memory (sound frame)"));
  av_samples_set_silence(frame->extended_data, 0, frameSize_, 2,
                         static_cast<AVSampleFormat>(sampleFormat_));
  av_audio_fifo_read(fifo_.get(), reinterpret_cast<void**>(frame->extended_data), frameSize_);
  return frame;
}

}  // namespace solvane
