/*
 * Builds paths under the workspace and library roots and manages folders on disk. WorkPath and
 * LibraryPath turn backslashes into slashes and drop leading slashes before joining, so a relative
 * path stays under its root. ClearFolder deletes as much of a tree as it can and ignores failures.
 * EnsureFolder retries creation and throws only after every attempt has failed.
 */
#include "model/workspace.h"

#include <chrono>
#include <filesystem>
#include <system_error>
#include <thread>

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "model/error.h"

namespace solvane {
namespace {

namespace fs = std::filesystem;

QString join(const QString& root, const QString& relative) {
  QString rel = toNativeRelative(relative);
  while (rel.startsWith(QLatin1Char('/'))) rel.remove(0, 1);
  // Exactly one separator ends up between the parts: root "a/" with "\b\c" gives "a/b/c".
  return root.endsWith(QLatin1Char('/')) ? root + rel : root + QLatin1Char('/') + rel;
}

fs::path toPath(const QString& path) { return fs::path(path.toStdU16String()); }

// Depth first: empty each sub-folder, then try to remove it; nothing that fails stops
// the walk, so one locked file keeps only itself and its parent folders.
void clearTree(const fs::path& folder) {
  std::error_code ec;
  for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code entryEc;
    // symlink_status does not follow links, so a link to a folder is removed as a link and not
    // descended into.
    const fs::file_status status = it->symlink_status(entryEc);
    if (fs::is_directory(status))
      clearTree(it->path());
    else
      fs::remove(it->path(), entryEc);
  }
  // This removal runs even after an iteration error, and it succeeds only once the folder is
  // empty.
  fs::remove(folder, ec);
}

}  // namespace

QString executableFolder() {
  if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
  // Without a QCoreApplication, the executable's path is read from /proc/self/exe and its last
  // component is cut off.
  return QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
}

Workspace::Workspace() : Workspace(executableFolder(), executableFolder()) {}

Workspace::Workspace(QString workspaceRoot, QString libraryRoot)
    : root_(std::move(workspaceRoot)), libraryRoot_(std::move(libraryRoot)) {}

QString Workspace::WorkPath(const QString& relative) const { return join(root_, relative); }

QString Workspace::LibraryPath(const QString& relative) const {
  return join(libraryRoot_, relative);
}

QString toNativeRelative(const QString& relative) {
  QString out = relative;
  out.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return out;
}

void ClearFolder(const QString& folder) {
  if (folder.isEmpty()) return;
  QString native = toNativeRelative(folder);
  while (native.size() > 1 && native.endsWith(QLatin1Char('/'))) native.chop(1);
  // An empty path, a missing path or anything that is not a directory returns without an error.
  const fs::path path = toPath(native);
  std::error_code ec;
  // A link named like the folder is removed as a link, never followed.
  if (!fs::is_directory(fs::symlink_status(path, ec))) return;
  clearTree(path);
}

void EnsureFolder(const QString& folder) {
  constexpr int kAttempts = 10;
  const QString path = toNativeRelative(folder);
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    // Success needs both mkpath and a directory at the path, so a file with that name fails every
    // attempt and ends in the throw.
    if (QDir().mkpath(path) && QFileInfo(path).isDir()) return;
    // Events are processed and 20 ms pass between attempts, so the ten attempts wait about 200 ms
    // before the Error.
    if (QCoreApplication::instance()) QCoreApplication::processEvents();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  throw Error(QStringLiteral("%1: cannot create the folder").arg(path));
}

}  // namespace solvane
