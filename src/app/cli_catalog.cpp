/*
 * Runs the catalog subcommand: the options are parsed with QCommandLineParser, a Workspace is set
 * up in the given folder or a fresh temporary one, start-up fills a Project, and the template
 * parameter table is printed with, for each template, the catalogs that list it. The exit sequence
 * then runs on success and on failure alike. Start-up hands back an instance lock, and when it
 * returns none the command ends at once with 0 and prints nothing.
 */
#include "app/cli_catalog.h"

#include <cstdio>
#include <iostream>
#include <optional>
#include <string>

#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include "model/columns.h"
#include "model/error.h"
#include "model/project.h"
#include "model/startup.h"
#include "model/work_paths.h"
#include "model/workspace.h"
#include "templates/startup_sequence.h"

namespace solvane {
namespace {

void print(const QString& line) { std::cout << line.toStdString() << '\n'; }

// Either folder existing as a directory counts; the result only adds a note, and the (empty)
// listing is printed anyway.
bool libraryInstalled(const Workspace& ws) {
  return QFileInfo(ws.LibraryPath(work_path::library_parameters)).isDir() ||
         QFileInfo(ws.LibraryPath(work_path::library_movies)).isDir();
}

// " in landscape 2/0, portrait 0/2": the catalogs holding template `seq`, with their
// landscape/portrait slot counts.
QString catalogPlaces(const Project& p, const QString& seq) {
  QString places;
  // The labels come from this table in this fixed order, not from the catalogs themselves.
  const std::pair<const Table*, const char*> catalogs[] = {{&p.ListView_hengzhaopian, "landscape"},
                                                           {&p.ListView_shuzhaopian, "portrait"},
                                                           {&p.ListView_gaojimoban, "mixed"}};
  for (const auto& [catalog, name] : catalogs) {
    for (int r = 0; r < catalog->count(); ++r) {
      // Matching is by the template sequence text, so a template listed in several rows appears
      // once per row.
      if (catalog->cell(r, catalog_col::tpl_seq) != seq) continue;
      // Example: a first match gives " in landscape 2/0" and a second appends ", portrait 0/2";
      // with no match the string stays empty and nothing is added to the line.
      places += places.isEmpty() ? QStringLiteral(" in ") : QStringLiteral(", ");
      places += QStringLiteral("%1 %2/%3")
                    .arg(QString::fromLatin1(name), catalog->cell(r, catalog_col::landscape_count),
                         catalog->cell(r, catalog_col::portrait_count));
    }
  }
  return places;
}

void printCatalogs(const Project& p, const Workspace& ws) {
  const Table& params = p.ListView_mobancanshu;
  print(
      QStringLiteral("Template library: %1").arg(QDir::cleanPath(ws.LibraryPath(work_path::tree))));
  print(QStringLiteral("Templates: %1 (landscape catalog %2, portrait catalog %3, mixed %4)")
            .arg(params.count())
            .arg(p.ListView_hengzhaopian.count())
            .arg(p.ListView_shuzhaopian.count())
            .arg(p.ListView_gaojimoban.count()));
  for (int i = 0; i < params.count(); ++i) {
    // An empty class mark is printed as "(none)" so the column never vanishes.
    const QString mark = params.cell(i, param_col::class_mark);
    // The first arg call fills %1 to %9 at once; %10 and %11 are then the lowest markers left and
    // are filled by the next two calls, in that order.
    print(QStringLiteral(
              "  #%1 %2 [%3] photos %4 slots %5 sizes %6 x %7 frames %8 class %9%10 movie %11")
              .arg(params.cell(i, param_col::tpl_seq), params.cell(i, param_col::tpl_type),
                   params.cell(i, param_col::tpl_class), params.cell(i, param_col::photo_count),
                   params.cell(i, param_col::orientation), params.cell(i, param_col::photo_width),
                   params.cell(i, param_col::photo_height), params.cell(i, param_col::frame_count),
                   mark.isEmpty() ? QStringLiteral("(none)") : mark)
              .arg(catalogPlaces(p, params.cell(i, param_col::tpl_seq)))
              .arg(QDir(ws.libraryRoot()).relativeFilePath(params.cell(i, param_col::location))));
  }
}

// Keeps the started copy alive until standard input closes: lets scripts and tests
// observe a running instance and then end it through the exit sequence.
void holdUntilInputCloses() {
  // Flushed so a script reading the pipe sees "ready" before this process blocks on standard
  // input.
  print(QStringLiteral("ready"));
  std::cout.flush();
  std::string line;
  // Lines are discarded; the loop ends on end of file or a stream error.
  while (std::getline(std::cin, line)) {
  }
}

}  // namespace

int runCatalogCommand(const QStringList& args) {
  QCommandLineParser parser;
  parser.setApplicationDescription(
      QStringLiteral("Runs start-up without windows, lists the template catalogs, and exits."));
  parser.addHelpOption();
  const QCommandLineOption workspaceOption(
      QStringLiteral("workspace"),
      QStringLiteral("Workspace root holding the working tree (default: a temporary folder)."),
      QStringLiteral("dir"));
  const QCommandLineOption libraryOption(
      QStringLiteral("library"),
      QStringLiteral("Root of the installed template library (default: beside the program)."),
      QStringLiteral("dir"));
  QCommandLineOption holdOption(QStringLiteral("hold"));
  holdOption.setFlags(QCommandLineOption::HiddenFromHelp);
  parser.addOptions({workspaceOption, libraryOption, holdOption});
  // QCommandLineParser::parse takes the first element as the program name, so one is put in front
  // of the subcommand's arguments.
  QStringList argv = args;
  argv.prepend(QStringLiteral("solvane-cli"));
  if (!parser.parse(argv)) {
    std::cerr << "solvane-cli catalog: " << parser.errorText().toStdString() << '\n';
    return 2;
  }
  if (parser.isSet(QStringLiteral("help"))) {
    print(parser.helpText());
    return 0;
  }

  // Created only when --workspace is absent; declared before the Workspace, so the folder outlives
  // it and is removed when the function returns.
  std::optional<QTemporaryDir> temporary;
  QString root = parser.value(workspaceOption);
  if (root.isEmpty()) {
    temporary.emplace();
    if (!temporary->isValid()) {
      std::cerr << "solvane-cli catalog: cannot create a temporary workspace\n";
      return 1;
    }
    root = temporary->path();
  }
  const QString library =
      parser.isSet(libraryOption) ? parser.value(libraryOption) : executableFolder();
  const Workspace workspace(QFileInfo(root).absoluteFilePath(),
                            QFileInfo(library).absoluteFilePath());

  Project project;
  try {
    // The lock lives to the end of the try block, so runExit on the success path runs while it is
    // still held.
    std::unique_ptr<InstanceLock> lock = runStartup(project, workspace);
    if (!lock) return 0;  // another copy runs on this working tree
    if (!libraryInstalled(workspace))
      print(QStringLiteral("No template library is installed under %1; the catalogs are "
                           "empty.")
                .arg(QDir::cleanPath(workspace.LibraryPath(work_path::tree))));
    printCatalogs(project, workspace);
    if (parser.isSet(holdOption)) holdUntilInputCloses();
    runExit(workspace);
    return 0;
  } catch (const Error& e) {
    std::cerr << "solvane-cli: " << e.what() << '\n';
    // The exit sequence also runs after a failed start-up or listing.
    runExit(workspace);
    return 1;
  }
}

}  // namespace solvane
