/*
 * Runs a Converter over an AlbumPlan the way the render driver does. One shared FrameHandoff holds
 * the current picture under a single frame path, and every frame-list entry names that path. Each
 * video-function call publishes the next picture before the converter asks for the next frame. The
 * source callbacks hand out list entries by index until the lists run out. The progress, error and
 * video callbacks record into the returned AlbumResult, which also takes the converter's outcome
 * and error after convert returns.
 */
#include "support/converter_test_album.h"

#include <QColor>
#include <QString>

namespace solvane::test {

// The hue steps 67 degrees per picture, taken modulo 360, at saturation 190 and value 200. For
// example, k = 6 gives hue 402 mod 360 = 42.
QRgb pictureColour(int k) { return QColor::fromHsv((k * 67) % 360, 190, 200).rgb(); }

QImage albumPicture(int k, int width, int height) {
  QImage picture(width, height, QImage::Format_RGB32);
  picture.fill(pictureColour(k));
  return picture;
}

AlbumResult convertAlbum(const AlbumPlan& plan, const std::filesystem::path& output,
                         const std::filesystem::path& framePath) {
  AlbumResult result;
  const QString frame = QString::fromStdString(framePath.string());
  auto handoff = std::make_shared<FrameHandoff>();
  // A still plan always publishes picture 0, so every frame has one colour.
  const auto picture = [&](int k) {
    return albumPicture(plan.still ? 0 : k, plan.pictureWidth, plan.pictureHeight);
  };
  // Picture 0 is published before convert, so the first frame read finds it.
  handoff->publish(frame, picture(0));

  Converter converter;
  converter.setFrameHandoff(handoff);
  FrameList frames;
  SoundList sounds;
  for (int i = 0; i < plan.pictures; ++i) frames.add(frame, kListPicture);
  for (const auto& song : plan.songs) sounds.add(QString::fromStdString(song.string()), kListSound);

  converter.assignVideoSource([&](VideoSource& s, int i) {
    // Once index i is past the list, getName gives nothing and the source is marked finished,
    // which ends that stream.
    if (auto name = frames.getName(i))
      s.setFile(*name);
    else
      s.finished();
  });
  converter.assignAudioSource([&](AudioSource& s, int i) {
    if (auto name = sounds.getName(i))
      s.setFile(*name);
    else
      s.finished();
  });
  converter.assignVideoFunc([&](int i, const QImage&) {
    ++result.videoFunctionCalls;
    // Publishing picture i + 1 after frame i means the converter's next read sees the next colour.
    handoff->publish(frame, picture(i + 1));
    if (plan.onFrame) plan.onFrame(converter, i);
  });
  converter.assignAudioFunc([] {});
  converter.assignProgress(
      [&](int status, long long, long long, int) { result.statuses.push_back(status); });
  converter.assignError([&](int code, int& action) {
    result.reportedErrors.push_back(code);
    // The error callback hands the plan's action back through the reference.
    action = plan.errorAction;
  });
  if (plan.preset) converter.setFormatPreset(*plan.preset, plan.standard);
  converter.setKeepDuration(plan.keepDuration);
  converter.setTruncateAudioToVideo(plan.truncate);
  // A width of 0 skips setVideoFormat, so the pictures keep their own size.
  if (plan.width > 0) converter.setVideoFormat(plan.width, plan.height, 32);
  const QString out = QString::fromStdString(output.string());
  converter.setVideoFileName(out);
  // Audio and video are given the same output file.
  converter.setAudioFileName(out);
  result.ok = converter.convert();
  result.error = converter.getError();
  result.errorText = converter.getErrorStr();
  return result;
}

}  // namespace solvane::test
