/*
 * Builds the template catalogs from two library folders. It finds package files, pairs parameter
 * and movie packages by position, and reads each parameter package into a table row. It then sorts
 * the rows by their orientation list into three catalogs and counts each catalog's slots. Every
 * step reads what the previous one left in the Project, so they must run in the order
 * `loadTemplateCatalogs` uses.
 */
#include "templates/catalog.h"

#include <algorithm>
#include <set>

#include <QDir>
#include <QFileInfo>

#include "model/columns.h"
#include "model/error.h"
#include "model/project.h"
#include "model/sentinels.h"
#include "model/work_paths.h"
#include "model/workspace.h"
#include "templates/bar_list.h"
#include "templates/ini_reader.h"
#include "templates/package.h"
#include "templates/parameter_file.h"

namespace solvane {
namespace {

// A lone "/" is kept, so the root folder never becomes empty text. For example, "lib//" becomes
// "lib".
QString withoutTrailingSlash(QString path) {
  while (path.size() > 1 && path.endsWith(QLatin1Char('/'))) path.chop(1);
  return path;
}

// Only these two exact spellings count, so a name ending ".Rar" is not a package.
bool isPackageName(const QString& name) {
  return name.endsWith(QLatin1String(".rar")) || name.endsWith(QLatin1String(".RAR"));
}

// Files and sub-folders interleaved in one ascending name order, so the parameter and
// movie folders, laid out alike, are walked alike. `visited` keeps a linked folder from
// being walked twice (or forever).
void walk(const QString& folder, QStringList& found, std::set<QString>& visited) {
  // Visits are keyed on the resolved path, so a link back to an ancestor returns at once instead
  // of recursing.
  if (!visited.insert(QFileInfo(folder).canonicalFilePath()).second) return;
  QStringList names = QDir(folder).entryList(
      QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::NoSort);
  // `std::sort` orders `QString`s by code unit, which is case-sensitive: "B" sorts before "a".
  // Files and folders are mixed in one order.
  std::sort(names.begin(), names.end());
  for (const QString& name : names) {
    const QString path = folder + QLatin1Char('/') + name;
    const QFileInfo info(path);
    if (info.isDir())
      walk(path, found, visited);
    else if (isPackageName(name))
      found.append(path);
  }
}

// Takes `tpl_seq` + 1 cells starting at column `tpl_type`, then appends two "0" cells and the
// frame count. `value` gives empty text if the row is too short.
QStringList catalogRowOf(const QStringList& paramRow) {
  QStringList row = paramRow.mid(param_col::tpl_type, param_col::tpl_seq + 1);
  row << QStringLiteral("0") << QStringLiteral("0") << paramRow.value(param_col::frame_count);
  return row;
}

qsizetype countOf(const QStringList& items, QLatin1String word) {
  return std::count(items.begin(), items.end(), word);
}

// landscape_count / portrait_count: a "shuheng" slot counts for the catalog's own side.
void countSlots(Table& catalog, bool shuhengIsLandscape) {
  // For items heng|shu|shuheng, the landscape catalog gets 2 landscape and 1 portrait, while the
  // portrait catalog gets 1 landscape and 2 portrait.
  for (int i = 0; i < catalog.count(); ++i) {
    const QStringList items = split_bar_list(catalog.cell(i, catalog_col::orientation));
    const qsizetype heng = countOf(items, word::heng);
    const qsizetype shu = countOf(items, word::shu);
    const qsizetype either = countOf(items, word::shuheng);
    catalog.setCell(i, catalog_col::landscape_count,
                    QString::number(shuhengIsLandscape ? heng + either : heng));
    catalog.setCell(i, catalog_col::portrait_count,
                    QString::number(shuhengIsLandscape ? shu : shu + either));
  }
}

}  // namespace

// A path that is not an existing folder gives an empty list, not an error.
QStringList findPackages(const QString& folder) {
  QStringList found;
  std::set<QString> visited;
  const QString root = withoutTrailingSlash(folder);
  if (QFileInfo(root).isDir()) walk(root, found, visited);
  return found;
}

// A single mark is returned only when every item is that mark. Mixed items, such as heng and shu,
// give `gaojimoban`.
QString classMarkOf(const QString& orientation) {
  const QStringList items = split_bar_list(orientation);
  if (items.isEmpty()) return {};
  for (QLatin1String mark : {word::heng, word::shu, word::shuheng})
    if (countOf(items, mark) == items.size()) return mark;
  return word::gaojimoban;
}

void Button1Click(Project& p, const Workspace& ws) {
  // Clearing and then ensuring the folder leaves an empty scratch folder for this run.
  ClearFolder(ws.WorkPath(work_path::catalog_scratch));
  EnsureFolder(ws.WorkPath(work_path::catalog_scratch));

  p.ListBox_saomiaomobanwenjian.clear();
  p.ListBox_saomiaomobanwenjian_bianhao.clear();
  p.ListBox_saomiaomobanwenjian_ini.clear();
  p.ListBox_saomiaomobanwenjian_swf.clear();

  const QStringList parameters = findPackages(ws.LibraryPath(work_path::library_parameters));
  const QStringList movies = findPackages(ws.LibraryPath(work_path::library_movies));
  // Parameters come first and movies after them, so parameter a is at index a and its movie at
  // index a + pairs.
  p.ListBox_saomiaomobanwenjian = parameters + movies;
  // Pairing is by position, so a missing or extra package would shift every later
  // template onto another template's movie.
  if (parameters.size() != movies.size())
    throw Error(QStringLiteral("The template library is incomplete: %1 holds %2 parameter "
                               "packages but %3 holds %4 movie packages")
                    .arg(withoutTrailingSlash(ws.LibraryPath(work_path::library_parameters)))
                    .arg(parameters.size())
                    .arg(withoutTrailingSlash(ws.LibraryPath(work_path::library_movies)))
                    .arg(movies.size()));

  const qsizetype pairs = parameters.size();
  for (qsizetype a = 0; a < pairs; ++a) {
    // For example, a = 0 gives "1=   0   1" and a = 2 gives "3=   4   5".
    p.ListBox_saomiaomobanwenjian_bianhao.append(
        QStringLiteral("%1=   %2   %3").arg(a + 1).arg(2 * a).arg(2 * a + 1));
    p.ListBox_saomiaomobanwenjian_ini.append(p.ListBox_saomiaomobanwenjian[a]);
    p.ListBox_saomiaomobanwenjian_swf.append(p.ListBox_saomiaomobanwenjian[a + pairs]);
  }
}

void Button2Click(Project& p, const Workspace& ws, const JobControl& job) {
  p.ListView_mobancanshu.clear();
  const QStringList& packages = p.ListBox_saomiaomobanwenjian_ini;
  for (qsizetype i = 0; i < packages.size(); ++i) {
    // The job is checked before each package is read. Rows appended for earlier packages remain if
    // it stops here.
    job.checkStop();
    const QString& package = packages[i];
    // The payload is unwrapped in memory: the scratch files of the file-by-file unpacking
    // would only be written and deleted again.
    const IniFile ini = IniFile::parse(read_package_file(package));
    if (!hasParameterMarker(ini))
      throw Error(QStringLiteral("%1: not a valid template parameter package (the marker "
                                 "\"%2\" is missing); template loading stopped")
                      .arg(package, param_key::marker_value));
    const TemplateParameters t = readTemplateParameters(ini);
    p.ListView_mobancanshu.append(
        {t.type, t.category, t.photoCount, t.photoWidth, t.photoHeight, t.orientation, t.jpgName,
         p.ListBox_saomiaomobanwenjian_swf.value(i), QString(), QString::number(i), t.frameCount});
    // Progress is reported after each row, as i + 1 of the package count.
    job.report(i + 1, packages.size());
  }
}

void Button5Click(Project& p) {
  p.ListView_hengzhaopian.clear();
  p.ListView_shuzhaopian.clear();
  p.ListView_gaojimoban.clear();
  Table& params = p.ListView_mobancanshu;
  // All marks are set in a first pass, and rows are distributed in a second pass.
  for (int i = 0; i < params.count(); ++i)
    params.setCell(i, param_col::class_mark, classMarkOf(params.cell(i, param_col::orientation)));
  for (int i = 0; i < params.count(); ++i) {
    const QString mark = params.cell(i, param_col::class_mark);
    const QStringList row = catalogRowOf(params.row(i));
    if (mark == word::heng) {
      p.ListView_hengzhaopian.append(row);
    } else if (mark == word::shu) {
      p.ListView_shuzhaopian.append(row);
    } else if (mark == word::shuheng) {
      // A shuheng row is added to both the landscape and the portrait catalog. A row with an empty
      // mark, from an empty orientation list, joins no catalog.
      p.ListView_hengzhaopian.append(row);
      p.ListView_shuzhaopian.append(row);
    } else if (mark == word::gaojimoban) {
      p.ListView_gaojimoban.append(row);
    }
  }
}

void Button11Click(Project& p) {
  // The landscape and gaojimoban catalogs count shuheng slots as landscape, and the portrait
  // catalog counts them as portrait.
  countSlots(p.ListView_hengzhaopian, true);
  countSlots(p.ListView_shuzhaopian, false);
  countSlots(p.ListView_gaojimoban, true);
}

void loadTemplateCatalogs(Project& project, const Workspace& workspace, const JobControl& job) {
  Button1Click(project, workspace);
  Button2Click(project, workspace, job);
  Button5Click(project);
  Button11Click(project);
}

}  // namespace solvane
