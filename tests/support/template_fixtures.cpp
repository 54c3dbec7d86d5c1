/*
 * Builds small template libraries on disk for the catalog tests. templateWithSlots makes
 * parameters sized to an orientation bar list. The two path functions place a template's parameter
 * package below wjj_02 and its movie package below wjj_01, and writeTemplateLibrary writes both
 * packages for each template.
 */
#include "support/template_fixtures.h"

#include <QDir>
#include <QFileInfo>

#include "templates/bar_list.h"
#include "templates/package.h"

namespace solvane::test {

TemplateParameters templateWithSlots(const QString& orientation, const QString& type) {
  const qsizetype slots = split_bar_list(orientation).size();
  // One "800|" per slot after a leading bar, so two slots give "|800|800|".
  const QString widths = QStringLiteral("|") + QStringLiteral("800|").repeated(slots);
  const QString heights = QStringLiteral("|") + QStringLiteral("600|").repeated(slots);
  // The slot count goes in as decimal text.
  return {type,        QStringLiteral("测试"),  QString::number(slots), widths, heights,
          orientation, QStringLiteral("a.jpg"), QStringLiteral("250")};
}

QString parameterPackagePath(const QString& libraryRoot, const QString& fileName) {
  return libraryRoot + QStringLiteral("/smxcwjj/wj_0_or_2/wjj_02/") + fileName;
}

QString moviePackagePath(const QString& libraryRoot, const QString& fileName) {
  return libraryRoot + QStringLiteral("/smxcwjj/wj_0_or_2/wjj_01/") + fileName;
}

void writeTemplateLibrary(const QString& libraryRoot,
                          const std::vector<LibraryTemplate>& templates) {
  for (const LibraryTemplate& t : templates) {
    const QString parameters = parameterPackagePath(libraryRoot, t.fileName);
    const QString movie = moviePackagePath(libraryRoot, t.fileName);
    // Both folders are made because a file name may hold subfolders, such as "2/z/deep.rar".
    QDir().mkpath(QFileInfo(parameters).path());
    QDir().mkpath(QFileInfo(movie).path());
    write_package(parameters, writeParameterFile(t.parameters));
    // The movie package holds only a label that names the file.
    write_package(movie, "FWS movie of " + t.fileName.toUtf8());
  }
}

}  // namespace solvane::test
