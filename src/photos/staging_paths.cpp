/*
 * Builds the paths of the staging tree, almost all under the workspace's working tree through
 * Workspace::WorkPath and one under its library tree through LibraryPath. Derived names append an
 * instance name, picture name or counter to a fixed relative path, then one of the project's file
 * endings. Instance folders share one prefix, so instance "3" lives in the prefix followed by
 * "3/".
 */
#include "photos/staging_paths.h"

#include "model/project.h"
#include "model/workspace.h"

namespace solvane::staging {

QString root(const Workspace& ws) {
  return ws.WorkPath(QStringLiteral("smxcwjj\\tp_wjj\\tp_wjj\\"));
}

QString renderPicFolder(const Workspace& ws) {
  return ws.WorkPath(QStringLiteral("smxcwjj\\tp_wjj\\pic\\"));
}

QString instancePrefix(const Workspace& ws) {
  return ws.WorkPath(QStringLiteral("smxcwjj\\tp_wjj\\tp_wjj\\tp_wjj_"));
}

QString instanceFolder(const Workspace& ws, const QString& instance) {
  // Ends in a forward slash so callers can append a file name directly, as instanceMovie and
  // slotPicture do.
  return instancePrefix(ws) + instance + QLatin1Char('/');
}

QString instanceMovie(const Workspace& ws, const QString& instance) {
  // The movie sits inside its own instance folder: w_j_ plus the instance name, ending in
  // Edit_kuozhanming_1.
  return instanceFolder(ws, instance) + QStringLiteral("w_j_") + instance +
         Project::Edit_kuozhanming_1;
}

QString slotPicture(const Workspace& ws, const QString& instance, const QString& pictureName) {
  return instanceFolder(ws, instance) + pictureName + Project::Edit_kuozhanming_2;
}

QString closingFolder(const Workspace& ws) {
  return ws.WorkPath(QStringLiteral("smxcwjj\\tp_wjj\\tp_wjj\\tp_wjj_zuihou\\"));
}

QString closingMovie(const Workspace& ws) {
  return closingFolder(ws) + QStringLiteral("w_j_zuihou") + Project::Edit_kuozhanming_1;
}

QString closingPackage(const Workspace& ws) {
  // Only this path is taken from the library tree; closingScratch names a copy of it in the
  // working tree.
  return ws.LibraryPath(QStringLiteral("smxcwjj\\wj_0_or_1\\wj_1.rar"));
}

QString closingScratch(const Workspace& ws) {
  return ws.WorkPath(QStringLiteral("smxcwjj\\wj_0_or_1\\wj_1_jy.rar"));
}

QString movieScratch(const Workspace& ws, const QString& counter) {
  // The counter goes between the fixed stem and ".rar", so counter "2" gives wj_1_jy2.rar, a
  // different name from closingScratch.
  return ws.WorkPath(QStringLiteral("smxcwjj\\wj_0_or_1\\wj_1_jy") + counter +
                     QStringLiteral(".rar"));
}

QString thumbnailFolder(const Workspace& ws) {
  return ws.WorkPath(QStringLiteral("smxcwjj\\tp_wj\\tp_slt_1\\"));
}

QString thumbnailFile(const Workspace& ws, int rowNumber) {
  // The row number fills %1, so row 4 gives tp_slt_1_4 followed by Edit_kuozhanming_7.
  return thumbnailFolder(ws) + QStringLiteral("tp_slt_1_%1").arg(rowNumber) +
         Project::Edit_kuozhanming_7;
}

QString previewSlotPicture(const Workspace& ws, const QString& instance,
                           const QString& pictureName) {
  // The instance name is appended straight after the wj_yl_xg prefix, then a slash and the picture
  // name.
  return ws.WorkPath(
             QStringLiteral("smxcwjj\\wj_yl_xg_1\\wj_yl_xg_1\\wj_yl_xg_1\\tp_wjj\\wj_yl_xg")) +
         instance + QLatin1Char('/') + pictureName + Project::Edit_kuozhanming_2;
}

}  // namespace solvane::staging
