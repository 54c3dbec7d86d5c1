/*
 * Holds the table of the six output commands and runs one of them up to the point of making the
 * album. PrepareOutput first checks for photos and records the kind. It then prepares the size
 * window and lets the front end confirm it, and asks for a save name with the matching filter.
 * Next it builds the target: a new folder for the image sequence, or a file with the command's
 * ending. Last, it may ask for the lyric type. Each interactive step goes through an optional
 * callback in OutputInteraction.
 */
#include "render/output_commands.h"

#include <array>

#include <QDir>
#include <QFileInfo>

#include "effects/album_settings.h"
#include "model/error.h"
#include "model/project.h"
#include "model/sentinels.h"
#include "model/workspace.h"

namespace solvane {
namespace {

const QString kTipUpTo720 = QStringLiteral("画面效果最高达到1280*720");
const QString kTipUpTo1080 = QStringLiteral("画面效果最高达到1920*1080");

void tell(const OutputInteraction& interaction, const QString& message) {
  // Without a showMessage callback the message is dropped and the command still stops.
  if (interaction.showMessage) interaction.showMessage(message);
}

// The image-sequence folder must be new: pictures of another sequence would mix with ours.
std::optional<QString> claimSequenceFolder(const QString& typed,
                                           const OutputInteraction& interaction) {
  // cleanPath drops a trailing separator, so "out/" and "out" name the same folder and fileName
  // later returns "out" rather than an empty string.
  const QString folder = QDir::cleanPath(typed);
  // Any existing file or folder of that name refuses the sequence.
  if (QFileInfo::exists(folder)) {
    tell(interaction, kNameExistsMessage);
    return std::nullopt;
  }
  EnsureFolder(folder);
  return folder;
}

}  // namespace

const std::array<OutputCommand, 6>& outputCommands() {
  // A function-local static, built once on first use. Its order is the order of the command
  // buttons.
  static const std::array<OutputCommand, 6> table = {{
      {"VCD", OutputKind::Vcd, ".mpg", kTipUpTo720, QStringLiteral("VCD 格式相册|*.mpg")},
      {"SVCD", OutputKind::Svcd, ".mpg", kTipUpTo720, QStringLiteral("SVCD 格式相册|*.mpg")},
      {"DVD", OutputKind::Dvd, ".mpg", kTipUpTo1080, QStringLiteral("DVD 格式相册|*.mpg")},
      {"AVI", OutputKind::Avi, ".avi", kTipUpTo1080, QStringLiteral("AVI 格式相册|*.avi")},
      {"MP4", OutputKind::Mp4, ".mp4",
       QStringLiteral("手机、电脑、电视和网站都能播放, ") + kTipUpTo1080,
       QStringLiteral("MP4 视频文件(*.mp4)|*.mp4")},
      {QStringLiteral("序列图"), OutputKind::Pictures, QString(),
       QStringLiteral("生成序列图片, 支持输出JPG,BMP,TGA,PCX, 画面效果最高达到1920*1080"),
       QString()},
  }};
  return table;
}

const OutputCommand& outputCommand(OutputKind kind) {
  // A kind missing from the table throws Error with the kind's number.
  for (const auto& command : outputCommands())
    if (command.kind == kind) return command;
  throw Error(QStringLiteral("unknown output kind %1").arg(static_cast<int>(kind)));
}

QString saveFilter(OutputKind kind, const QString& format) {
  if (kind == OutputKind::Pictures)
    return QStringLiteral("生成 ") + format + QStringLiteral(" 序列图片|*.") + format;
  return outputCommand(kind).filter;
}

std::optional<OutputTarget> PrepareOutput(Project& project, OutputKind kind,
                                          const OutputInteraction& interaction) {
  const OutputCommand& command = outputCommand(kind);
  // With no photos the command stops before the project is touched.
  if (project.ListView_daoruxiangpian.empty()) {
    tell(interaction, kNoPhotosMessage);
    return std::nullopt;
  }
  // Set before the size window, so the kind stays recorded even when a later step cancels.
  project.Edit_VCDSVCDDVD_leixing = command.kind;

  OutputSizeWindow& sizeWindow = project.Form39;
  sizeWindow.prepare(command.kind, project.Edit_huanmian_zhiliang);
  if (interaction.confirmSize) interaction.confirmSize(sizeWindow);
  // Closing the size window stops the command before any name is asked.
  if (sizeWindow.cancelled()) return std::nullopt;

  const bool sequence = command.kind == OutputKind::Pictures;
  const QString filter = saveFilter(command.kind, sizeWindow.format);
  std::optional<QString> typed =
      interaction.askSaveName ? interaction.askSaveName(filter) : std::nullopt;
  // A name of only spaces counts as a cancelled dialog.
  if (!typed || typed->trimmed().isEmpty()) return std::nullopt;

  OutputTarget target;
  const OutputSize confirmed = sizeWindow.size();
  target.frameSize = QSize(confirmed.width, confirmed.height);
  if (sequence) {
    std::optional<QString> folder = claimSequenceFolder(*typed, interaction);
    if (!folder) return std::nullopt;
    // Folder "D:/out/seq" with format "jpg" gives path "D:/out/seq/01.jpg" and name "seq".
    target.path = imageSequenceOutputPath(*folder, sizeWindow.format);
    target.name = QFileInfo(*folder).fileName();
  } else {
    // Typed "album" with ".mpg" gives "album.mpg", and the name field becomes "album".
    target.path = albumOutputPath(*typed, command.ending);
    target.name = outputNameOf(target.path);
  }

  // Asked only after the target is settled; the choice cannot stop the command.
  if (needsLyricTypeChoice(project) && interaction.chooseLyricType) interaction.chooseLyricType();
  return target;
}

QString albumOutputPath(const QString& typed, const QString& ending) {
  // "album.MPG" with ".mpg" is returned as typed, while "album.mp4" with ".mpg" becomes
  // "album.mp4.mpg".
  if (typed.endsWith(ending, Qt::CaseInsensitive)) return typed;
  return typed + ending;
}

QString imageSequenceOutputPath(const QString& folder, const QString& format) {
  return folder + QStringLiteral("/01.") + format;
}

QString outputNameOf(const QString& path) {
  const QString file = QFileInfo(path).fileName();
  const qsizetype dot = file.lastIndexOf(QLatin1Char('.'));
  // dot > 0 keeps a name that only starts with a dot whole; "a.b.mpg" gives "a.b".
  return dot > 0 ? file.left(dot) : file;
}

bool needsLyricTypeChoice(const Project& project) {
  return !project.ListView_daoru_yinyue.empty() && !project.suiListView_ksc.empty();
}

}  // namespace solvane
