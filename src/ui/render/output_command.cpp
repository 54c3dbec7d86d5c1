/*
 * Runs one output command. PrepareOutput asks about size, save name and lyric type and shows
 * messages through the callbacks set here; the album is then made in MakeAlbumWindow and its
 * outcome reported. An Error during preparation ends the command with its message before any
 * making starts. For any kind other than Pictures, an existing target is replaced only with the
 * user's consent, and its folder is created first.
 */
#include "ui/render/output_command.h"

#include <QDir>
#include <QFileInfo>

#include "model/error.h"
#include "model/project.h"
#include "model/workspace.h"
#include "render/output_commands.h"
#include "ui/render/lyric_type_window.h"
#include "ui/render/make_album_window.h"
#include "ui/render/output_size_dialog.h"
#include "ui/shared/session.h"
#include "ui/shared/user_questions.h"

namespace solvane::ui {
namespace {

// Turns the window's outcome into the closing message. NotRun gives an empty text, which shows
// nothing.
QString outcomeMessage(const MakeAlbumWindow& window, const OutputTarget& target) {
  switch (window.outcome()) {
    case MakeAlbumWindow::Outcome::Written: {
      QString text =
          QStringLiteral("相册制作完成，已保存到：\n%1").arg(QDir::toNativeSeparators(target.path));
      for (const QString& note : window.notes()) text += QStringLiteral("\n\n") + note;
      return text;
    }
    case MakeAlbumWindow::Outcome::Stopped:
      return QStringLiteral("已停止制作，未完成的相册已删除。");
    case MakeAlbumWindow::Outcome::Failed:
      return QStringLiteral("相册没有制作完成：\n%1").arg(window.failure());
    case MakeAlbumWindow::Outcome::NotRun: break;
  }
  return {};
}

}  // namespace

void runOutputCommand(Session& session, QWidget* parent, OutputKind kind) {
  UserQuestions& ask = session.questions;
  OutputInteraction interaction;
  // The callbacks capture by reference and are used during PrepareOutput, while session, parent
  // and ask are still alive.
  interaction.confirmSize = [&](solvane::OutputSizeWindow& state) {
    OutputSizeDialog window(state, parent);
    // Cancelling the size dialog closes the size state instead of throwing.
    if (ask.showWindow(window) != QDialog::Accepted) state.close();
  };
  interaction.askSaveName = [&](const QString& filter) {
    return ask.chooseSaveName(parent, {QStringLiteral("保存相册"), filter, {}, {}});
  };
  interaction.chooseLyricType = [&] {
    LyricTypeWindow window(session.project, parent);
    ask.showWindow(window);
  };
  interaction.showMessage = [&](const QString& message) { ask.showMessage(parent, message); };

  std::optional<OutputTarget> target;
  try {
    target = PrepareOutput(session.project, kind, interaction);
    // No target means preparation was abandoned, so nothing is made.
    if (!target) return;
    if (kind != OutputKind::Pictures) {
      if (QFileInfo::exists(target->path) &&
          !ask.confirm(parent, QStringLiteral("保存相册"),
                       QStringLiteral("%1 已经存在，要替换它吗？")
                           .arg(QDir::toNativeSeparators(target->path))))
        return;
      EnsureFolder(QFileInfo(target->path).absolutePath());
    }
  } catch (const Error& e) {
    ask.showMessage(parent, e.message());
    return;
  }

  MakeAlbumWindow window(session, *target, parent);
  window.exec();
  const QString folder = QFileInfo(target->path).absolutePath();
  // The folder is opened only when the window asks for it, the folder still exists and the session
  // supplies an opener.
  if (window.openFolderWhenDone() && QFileInfo::exists(folder) && session.openFolder)
    session.openFolder(folder);
  const QString message = outcomeMessage(window, *target);
  if (!message.isEmpty()) ask.showMessage(parent, message);
}

}  // namespace solvane::ui
