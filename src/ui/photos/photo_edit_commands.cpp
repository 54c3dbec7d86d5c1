/*
 * Connects the photo pane's deletion, replacement, preview and thumbnail drag-swap to the core
 * photo-editing calls, and tells the user the outcome. The constructor adds two buttons and three
 * context-menu entries, and it filters the mouse events of the thumbnail viewport. Each command
 * reads the chosen rows, asks the user through the session's questions and dialogs, and calls the
 * core. Afterwards afterEdit clears both selections and reloads the panes. guarded turns Error and
 * std::exception into messages and lets Cancelled pass silently. Deleting a single photo can
 * return rows that shared its template, and each of those goes through replace. A drag takes three
 * steps: press records the cell and the grip point, dragTo moves a ghost, and drop asks swapTarget
 * for a target cell and swaps the two photos.
 */
#include "ui/photos/photo_edit_commands.h"

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QToolTip>

#include "model/error.h"
#include "model/project.h"
#include "photos/photo_editing.h"
#include "templates/template_assignment.h"
#include "ui/main/main_window.h"
#include "ui/main/pane.h"
#include "ui/main/summary_panel.h"
#include "ui/photos/delete_photo_windows.h"
#include "ui/render/photo_preview_window.h"
#include "ui/shared/progress_window.h"
#include "ui/shared/session.h"
#include "ui/shared/user_questions.h"

namespace solvane::ui {
namespace {

const QString kNothingChosen = QStringLiteral("没有选中相片文件！");

}  // namespace

PhotoEditCommands::PhotoEditCommands(Session& session, MainWindow& window, Pane& pane,
                                     SummaryPanel& summary)
    : QObject(&pane), session_(session), window_(window), pane_(pane), summary_(summary) {
  deleteButton_ = pane.addButton(QStringLiteral("删除"), QStringLiteral("删除单个相片"));
  deleteAllButton_ = pane.addButton(QStringLiteral("全删"), QStringLiteral("删除全部相片"));
  connect(deleteButton_, &QPushButton::clicked, this, &PhotoEditCommands::deleteSelected);
  connect(deleteAllButton_, &QPushButton::clicked, this, &PhotoEditCommands::deleteAll);

  // The menu keeps the order "删除相片", "全部删除", "图标格式", "列表格式", "预览效果".
  QMenu* menu = pane.contextMenu();
  // The two delete entries go before the current first entry, so they end up at the top. On an
  // empty menu, value(0) is null and insertAction appends them instead.
  QAction* first = menu->actions().value(0);
  auto* deleteOne = new QAction(QStringLiteral("删除相片"), menu);
  auto* deleteEvery = new QAction(QStringLiteral("全部删除"), menu);
  menu->insertAction(first, deleteOne);
  menu->insertAction(first, deleteEvery);
  connect(deleteOne, &QAction::triggered, this, &PhotoEditCommands::deleteSelected);
  connect(deleteEvery, &QAction::triggered, this, &PhotoEditCommands::deleteAll);
  // "预览效果" is appended, so it follows whatever entries the menu held when this ran.
  connect(menu->addAction(QStringLiteral("预览效果")), &QAction::triggered, this,
          &PhotoEditCommands::previewSelected);

  connect(pane.iconView(), &QListView::doubleClicked, this, &PhotoEditCommands::previewSelected);
  connect(pane.listView(), &QTableView::doubleClicked, this, &PhotoEditCommands::previewSelected);
  // The filter goes on the viewport rather than the view, because the viewport is the widget that
  // receives the mouse events.
  pane.iconView()->viewport()->installEventFilter(this);
  // Mouse tracking lets moves with no button held reach hover.
  pane.iconView()->viewport()->setMouseTracking(true);
}

void PhotoEditCommands::guarded(const std::function<void()>& run) {
  try {
    run();
  } catch (const Cancelled&) {
  } catch (const Error& e) {
    session_.questions.showMessage(&window_, e.message());
  } catch (const std::exception& e) {
    session_.questions.showMessage(&window_, QString::fromUtf8(e.what()));
  }
}

std::vector<int> PhotoEditCommands::chosenRows() const {
  std::vector<int> rows;
  // In list mode, the rows selected in the list view count. In thumbnail mode, only
  // Edit_xiangpian_down_id, set by press, counts.
  if (session_.project.Edit_tubiao_liebiao == PaneView::List) {
    for (const QModelIndex& index : pane_.listView()->selectionModel()->selectedRows())
      rows.push_back(index.row());
    return rows;
  }
  if (const std::optional<int> pressed = session_.project.Edit_xiangpian_down_id)
    rows.push_back(*pressed);
  return rows;
}

void PhotoEditCommands::afterEdit() {
  pane_.iconView()->clearSelection();
  pane_.listView()->clearSelection();
  window_.reloadPanes();
}

void PhotoEditCommands::deleteSelected() {
  // Without any imported photo this command does nothing and shows no message.
  if (session_.busy || session_.project.ListView_daoruxiangpian.empty()) return;
  guarded([this] {
    const std::vector<int> rows = chosenRows();
    if (rows.empty()) {
      session_.questions.showMessage(&window_, kNothingChosen);
      return;
    }
    DeleteConfirmWindow confirm(false, &window_);
    if (session_.questions.showWindow(confirm) != QDialog::Accepted) return;
    summary_.showPicture(QStringLiteral("        缩略图预览"), {});
    std::vector<int> shared;
    // afterEdit runs on both paths, so the panes show whatever the core already removed even when
    // deletion threw. The exception then goes on to guarded.
    try {
      shared = deletePhotos(session_.project, session_.workspace, rows);
    } catch (...) {
      afterEdit();
      throw;
    }
    afterEdit();
    for (int row : shared) replace(row);  // last first: an earlier row keeps its index
  });
}

void PhotoEditCommands::deleteAll() {
  if (session_.busy) return;
  guarded([this] {
    DeleteConfirmWindow confirm(true, &window_);
    if (session_.questions.showWindow(confirm) != QDialog::Accepted) return;
    summary_.showPicture(QStringLiteral("        缩略图预览"), {});
    deleteAllPhotos(session_.project, session_.workspace);
    afterEdit();
  });
}

void PhotoEditCommands::replace(int row) {
  ReplacementChoiceWindow choice(row, &window_);
  switch (session_.questions.showWindow(choice)) {
    case ReplacementChoiceWindow::Random: replaceRandomly(row); break;
    case ReplacementChoiceWindow::Manual:
      // replaceManually returns false when the user must choose again, so the manual window
      // reopens until a replacement has run or the user cancels.
      while (!replaceManually(row)) {
      }
      break;
    default: break;
  }
}

void PhotoEditCommands::replaceRandomly(int row) {
  // The check runs before any progress window opens, so an empty candidate set only shows the
  // message.
  if (replacementCandidates(session_.project, row).empty()) {
    session_.questions.showMessage(&window_, noCandidateMessage(session_.project, row));
    return;
  }
  // A drawSeed in the session selects seededDraw; otherwise the draw uses clockSeededDraw.
  const DrawIndex draw =
      session_.drawSeed ? seededDraw(*session_.drawSeed) : DrawIndex(clockSeededDraw);
  runReplacement([this, row, draw] {
    replaceWithRandomPhoto(session_.project, session_.workspace, row, draw);
  });
}

bool PhotoEditCommands::replaceManually(int row) {
  ManualReplacementWindow manual(session_.project, replacementCandidates(session_.project, row),
                                 &window_);
  const int answer = session_.questions.showWindow(manual);
  if (answer == ManualReplacementWindow::FromList) {
    const int chosen = manual.chosenRow();
    // -1 means the candidate list was empty.
    if (chosen < 0) {
      session_.questions.showMessage(&window_, noCandidateMessage(session_.project, row));
      return false;
    }
    runReplacement([this, row, chosen] {
      replaceWithPhoto(session_.project, session_.workspace, row, chosen);
    });
    return true;
  }
  // Cancelled, or any answer other than the two handled here, ends the loop in replace.
  if (answer != ManualReplacementWindow::NewFile) return true;
  const QStringList files =
      session_.questions.chooseFiles(&window_, {QStringLiteral("添加相片"),
                                                QStringLiteral("添加相片文件(JPG)|*.jpg;"),
                                                session_.lastPhotoFolder,
                                                {}});
  // Closing the file chooser without a file reopens the manual window.
  if (files.isEmpty()) return false;
  const QString file = files.first();  // one file replaces one photograph
  // A non-empty mismatch text rejects the file.
  const QString mismatch = newFileMismatch(session_.project, row, file);
  if (!mismatch.isEmpty()) {
    session_.questions.showMessage(&window_, mismatch);
    return false;  // the user picks again
  }
  runReplacement(
      [this, row, file] { replaceWithNewFile(session_.project, session_.workspace, row, file); });
  return true;
}

void PhotoEditCommands::runReplacement(const std::function<void()>& work) {
  ProgressWindow progress(session_, QStringLiteral("添加相片"), &window_);
  // The work ignores the JobControl and is counted as a single step.
  progress.setWork([work](const JobControl&) { work(); }, 1);
  progress.exec();
  // afterEdit runs whatever the outcome, and only a Failed outcome shows the failure text.
  afterEdit();
  if (progress.outcome() == ProgressWindow::Outcome::Failed)
    session_.questions.showMessage(&window_, progress.failure());
}

void PhotoEditCommands::previewSelected() {
  if (session_.busy) return;
  QToolTip::hideText();
  guarded([this] {
    Project& p = session_.project;
    if (p.ListView_daoruxiangpian.empty()) {
      session_.questions.showMessage(&window_, QStringLiteral("没有找到相片文件，不能预览效果！"));
      return;
    }
    std::vector<int> rows = chosenRows();
    // In list mode the current index, which a double-click moves, overrides the selection, so the
    // clicked row is previewed.
    if (p.Edit_tubiao_liebiao == PaneView::List && pane_.listView()->currentIndex().isValid())
      rows = {pane_.listView()->currentIndex().row()};
    if (rows.empty()) {
      session_.questions.showMessage(&window_, kNothingChosen);
      return;
    }
    // Only the first chosen row is previewed.
    PhotoPreviewWindow preview(session_, rows.front(), &window_);
    session_.questions.showWindow(preview);
  });
}

// --- The thumbnail cells: selection, drag swap and the photo tip --------------------------

bool PhotoEditCommands::eventFilter(QObject* watched, QEvent* event) {
  // Only mouse events are read, and the pane is asked nothing first: the filter also sees
  // the events of a pane that is being taken down.
  const QEvent::Type type = event->type();
  // The filter returns false for every event, so the view still handles them all, including
  // selection and double-click.
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease && type != QEvent::MouseButtonDblClick)
    return false;
  if (watched != pane_.iconView()->viewport()) return false;
  switch (type) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      press(mouse->position().toPoint(), mouse->button());
      break;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      // A move with the left button held drags; any other move counts as a hover.
      if (mouse->buttons() & Qt::LeftButton)
        dragTo(mouse->position().toPoint());
      else
        hover(mouse->position().toPoint());
      break;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() == Qt::LeftButton) drop(mouse->position().toPoint());
      break;
    }
    // A double-click falls through here, and the view's doubleClicked signal handles the preview.
    default: break;
  }
  return false;
}

void PhotoEditCommands::press(QPoint at, Qt::MouseButton button) {
  if (session_.busy) return;
  const QModelIndex index = pane_.iconView()->indexAt(at);
  if (!index.isValid()) return;
  Project& p = session_.project;
  // A press with any button, right included, sets the row that chosenRows and the menu commands
  // then act on.
  p.Edit_xiangpian_down_id = index.row();
  // Only the left button starts a drag.
  if (button != Qt::LeftButton) return;
  p.Edit_tuodong_huhuan_yes_id.reset();
  // grip_ is the press point relative to the cell's top left. Pressing at (130, 40) in a cell
  // whose corner is (100, 20) gives (30, 20).
  grip_ = at - pane_.iconView()->visualRect(index).topLeft();
  dragged_ = index.row();
}

void PhotoEditCommands::dragTo(QPoint at) {
  if (dragged_ < 0 || session_.busy) return;
  QWidget* viewport = pane_.iconView()->viewport();
  if (!viewport->rect().contains(at)) {  // leaving the pane gives the drag up
    cancelDrag();
    return;
  }
  if (!ghost_) {
    // The ghost is built on the first move only, from a grab of the dragged cell as it is drawn at
    // that moment.
    const QRect cell = pane_.iconView()->visualRect(pane_.iconView()->model()->index(dragged_, 0));
    ghost_ = new QLabel(viewport);
    ghost_->setPixmap(viewport->grab(cell));
    ghost_->resize(cell.size());
    ghost_->setStyleSheet(QStringLiteral("border: 2px solid #2f5d8a;"));
    ghost_->setAttribute(Qt::WA_TransparentForMouseEvents);
  }
  ghost_->move(at - grip_);  // the press point stays under the mouse
  ghost_->show();
  ghost_->raise();
}

void PhotoEditCommands::cancelDrag() {
  dragged_ = -1;
  delete ghost_;  // not inside one of its own events
  ghost_ = nullptr;
}

void PhotoEditCommands::drop(QPoint at) {
  // The row is copied first, because cancelDrag resets dragged_ and deletes the ghost.
  const int dragged = dragged_;
  cancelDrag();
  if (dragged < 0 || session_.busy) return;
  QListView* view = pane_.iconView();
  std::vector<QPoint> cells;
  for (int r = 0; r < view->model()->rowCount(); ++r)
    cells.push_back(view->visualRect(view->model()->index(r, 0)).topLeft());
  // swapTarget compares the ghost's top left (the drop point minus the grip) with the cell
  // corners. A negative result means no swap.
  const int target = swapTarget(dragged, at - grip_, cells);
  if (target < 0) return;
  guarded([this, dragged, target] {
    Project& p = session_.project;
    swapPhotos(p, session_.workspace, dragged, target);
    p.Edit_tuodong_huhuan_yes_id = target;
    window_.reloadPanes();
    // The selection moves with the photograph to where it was dropped.
    p.Edit_xiangpian_down_id = target;
    pane_.iconView()->setCurrentIndex(pane_.iconView()->model()->index(target, 0));
  });
}

void PhotoEditCommands::hover(QPoint at) {
  const QModelIndex index = pane_.iconView()->indexAt(at);
  Project& p = session_.project;
  if (!index.isValid()) {
    // Leaving every cell forgets the hovered row, so entering the same cell again shows the tip
    // again.
    p.Edit_chakankongjian_shiyong_2.reset();
    return;
  }
  // The tip is shown once for each cell entered, not on every move inside the cell.
  if (index.row() == p.Edit_chakankongjian_shiyong_2 || session_.busy) return;
  p.Edit_chakankongjian_shiyong_2 = index.row();
  // Cells beyond the imported photo list get no tip.
  if (index.row() >= p.ListView_daoruxiangpian.count()) return;
  const QWidget* viewport = pane_.iconView()->viewport();
  // Passing the cell rectangle makes Qt hide the tip once the pointer leaves that cell. The offset
  // places the tip to the left of and below the pointer.
  QToolTip::showText(viewport->mapToGlobal(at + QPoint(-20, 10)),
                     photoDescription(p, index.row()).join(QLatin1Char('\n')), pane_.iconView(),
                     pane_.iconView()->visualRect(index));
}

}  // namespace solvane::ui
