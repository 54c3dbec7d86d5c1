/*
 * Gives the music pane and the lyric pane the same row of buttons and context-menu entries:
 * delete, delete all, bind, unbind, unbind all and auto-bind. The lyric pane also gets a settings
 * command. Each command runs inside guard_. It first copies the list view's selection into the
 * project table with syncSelection, then asks a check function what to do, shows a message, choice
 * or confirm dialog through session_.questions, runs the operation and reloads both panes. An
 * event filter on both icon-view viewports turns mouse moves into cell tips and left-button drags
 * into row swaps. The drag state is kept in drag_ between the press, move and release events.
 */
#include "ui/lyrics/media_pane_commands.h"

#include <vector>

#include <QAction>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>

#include "lyrics/lyric_styles.h"
#include "lyrics/media_list_editing.h"
#include "lyrics/pane_tips.h"
#include "ui/lyrics/bind_choice_window.h"
#include "ui/lyrics/lyric_settings_window.h"
#include "ui/main/pane.h"
#include "ui/main/summary_panel.h"
#include "ui/shared/confirm_window.h"
#include "ui/shared/session.h"
#include "ui/shared/table_model.h"
#include "ui/shared/user_questions.h"

namespace solvane::ui {
namespace {

struct Entry {
  const char* button;  // pane button caption (nullptr: menu only)
  const char* musicTip;
  const char* lyricTip;
  const char* musicMenu;  // context-menu entry (nullptr: button only)
  const char* lyricMenu;
};

// The pane commands in the order of their buttons; the menu keeps its own order below.
const Entry kDelete{"删除", "删除单个音乐", "删除单个歌词", "删除音乐", "删除歌词"};
const Entry kDeleteAll{"全删", "删除全部音乐", "删除全部歌词", "全部删除", "全部删除"};
const Entry kBind{"绑定", "绑定歌词文件", "绑定音乐文件", "手动绑定", "手动绑定"};
const Entry kUnbind{"解绑", "解除绑定的歌词文件", "解除绑定的音乐文件", "手动解绑", "手动解绑"};
const Entry kUnbindAll{"全解绑", "解除全部绑定的歌词文件", "解除全部绑定的音乐文件", "全部解绑",
                       "全部解绑"};
const Entry kAutoBind{"自动绑", "自动绑定全部歌词文件", "自动绑定全部音乐文件", "自动绑定",
                      "自动绑定"};

}  // namespace

MediaPaneCommands::MediaPaneCommands(Session& session, Pane* music, Pane* lyrics,
                                     SummaryPanel* summary, QWidget* window,
                                     std::function<void(const std::function<void()>&)> guard,
                                     CellTipShower showTip)
    : QObject(window),
      session_(session),
      music_(music),
      lyrics_(lyrics),
      summary_(summary),
      window_(window),
      guard_(std::move(guard)),
      showTip_(std::move(showTip)) {
  // Both panes get the same grid, the same filter and the same commands, with kind selecting the
  // music or lyric tables.
  for (const MediaPane kind : {MediaPane::Music, MediaPane::Lyric}) {
    Pane* pane = paneOf(kind);
    // 150 × 150 cells, 20 pixels apart.
    pane->iconView()->setGridSize(QSize(kMediaCellPitch, kMediaCellPitch));
    pane->iconView()->setIconSize(QSize(kMediaCellSize, kMediaCellSize));
    // eventFilter tells the panes apart by comparing the watched object with these two viewports.
    pane->iconView()->viewport()->installEventFilter(this);
    // Mouse tracking delivers moves with no button held, which is what drives showCellTip.
    pane->iconView()->viewport()->setMouseTracking(true);
    // A press on a cell (either button) makes it the pane's selection.
    connect(pane->iconView(), &QListView::pressed, this, [this](const QModelIndex& index) {
      // This is one field for both panes. reload() makes this row current again in each visible
      // pane where it is in range.
      session_.project.Edit_xiangpian_down_id = index.row();
    });
    addCommands(kind);
  }
}

Pane* MediaPaneCommands::paneOf(MediaPane pane) const {
  return pane == MediaPane::Music ? music_ : lyrics_;
}

void MediaPaneCommands::addCommands(MediaPane kind) {
  Pane* pane = paneOf(kind);
  const bool isMusic = kind == MediaPane::Music;
  const auto tip = [isMusic](const Entry& e) {
    return QString::fromUtf8(isMusic ? e.musicTip : e.lyricTip);
  };
  // The array order is the button order. The same closure serves both the button and the menu
  // entry, so both run identical code.
  const std::pair<const Entry*, std::function<void()>> commands[] = {
      {&kDelete, [this, kind] { deleteCommand(kind, false); }},
      {&kDeleteAll, [this, kind] { deleteCommand(kind, true); }},
      {&kBind, [this, kind] { bindingCommand(kind, BindingCommand::Bind); }},
      {&kUnbind, [this, kind] { bindingCommand(kind, BindingCommand::Unbind); }},
      {&kUnbindAll, [this, kind] { bindingCommand(kind, BindingCommand::UnbindAll); }},
      {&kAutoBind, [this, kind] { bindingCommand(kind, BindingCommand::AutoBind); }},
  };
  for (const auto& [entry, run] : commands)
    connect(pane->addButton(QString::fromUtf8(entry->button), tip(*entry)), &QPushButton::clicked,
            this, run);

  // The pane puts each entry in its place of the menu.
  for (const auto& [entry, run] : commands)
    connect(pane->addMenuEntry(QString::fromUtf8(isMusic ? entry->musicMenu : entry->lyricMenu)),
            &QAction::triggered, this, run);
  // Only the lyric pane gets the settings command.
  if (!isMusic) {
    connect(pane->addButton(QStringLiteral("歌词设置"),
                            QStringLiteral("对歌词进行设置,例如:歌词位置,大小,颜色,类型等等")),
            &QPushButton::clicked, this, &MediaPaneCommands::lyricSettingsCommand);
    connect(pane->addMenuEntry(QStringLiteral("歌词设置")), &QAction::triggered, this,
            &MediaPaneCommands::lyricSettingsCommand);
  }
  // A full row of pane buttons still fits an 800-pixel-wide screen (narrower than that a
  // caption may be cut, rather than the window growing past the screen).
  for (QPushButton* button : pane->findChildren<QPushButton*>()) {
    button->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    button->setMinimumWidth(36);
  }
}

// Every table row is unselected first, then the view's selected rows are marked, and rows past the
// table's end are skipped. For example, with 5 rows, selection {1, 3} and current row 3, rows 1
// and 3 are selected and row 3 is focused. With current row 2, focused stays -1.
void MediaPaneCommands::syncSelection(MediaPane pane) {
  Table& list = pane == MediaPane::Music ? session_.project.suiListView_yinyue_liebiao
                                         : session_.project.suiListView_geci_liebiao;
  QTableView* view = paneOf(pane)->listView();
  for (int i = 0; i < list.count(); ++i) list.setSelected(i, false);
  list.setFocused(-1);
  // With no selection model, the table is left fully unselected and nothing is focused.
  if (!view->selectionModel()) return;
  for (const QModelIndex& index : view->selectionModel()->selectedRows())
    if (index.row() < list.count()) list.setSelected(index.row(), true);
  const int current = view->currentIndex().row();
  if (current >= 0 && current < list.count() && list.selected(current)) list.setFocused(current);
}

void MediaPaneCommands::reload() {
  // While the session is busy, the panes are left as they are.
  if (session_.busy) return;
  for (Pane* pane : {music_, lyrics_}) {
    pane->reload();
    const std::optional<int> pressed = session_.project.Edit_xiangpian_down_id;
    // The stored pressed row is applied only when it is set, the pane is visible and the row
    // exists after the reload.
    if (pressed && pane->isVisible() && *pressed < pane->iconView()->model()->rowCount())
      pane->iconView()->setCurrentIndex(pane->iconView()->model()->index(*pressed, 0));
  }
}

void MediaPaneCommands::bindingCommand(MediaPane pane, BindingCommand command) {
  guard_([&] {
    Project& p = session_.project;
    syncSelection(pane);
    const BindingCheck check = checkBindingCommand(p, pane, command);
    // Nothing returns silently. Message only informs. ChooseOther asks for a row of the other
    // pane. Confirm asks before running the operation.
    switch (check.outcome) {
      case BindingCheck::Outcome::Nothing: return;
      case BindingCheck::Outcome::Message:
        session_.questions.showMessage(window_, check.message);
        return;
      case BindingCheck::Outcome::ChooseOther: {
        const bool musicPane = pane == MediaPane::Music;
        BindChoiceWindow choice(
            bindingChoiceList(p, pane),
            musicPane ? QStringLiteral("没有选中歌词文件！") : QStringLiteral("没有选中音乐文件！"),
            session_.questions, window_);
        choice.setProperty("Edit_bangding_leixing", check.operation);
        // A rejected choice changes nothing. runBindingChoice gets the selected row together with
        // the chosen one.
        if (session_.questions.showWindow(choice) != QDialog::Accepted) return;
        runBindingChoice(p, pane, check.selectedRow, choice.chosenRow());
        reload();
        return;
      }
      case BindingCheck::Outcome::Confirm: {
        ConfirmWindow confirm(check.title, check.question, window_);
        confirm.setObjectName(QStringLiteral("绑定或解绑"));
        confirm.setProperty("Edit_bangding_or_jiebang", check.operation);
        if (session_.questions.showWindow(confirm) != QDialog::Accepted) return;
        const std::optional<QString> message =
            runBindingOperation(p, check.operation, check.selectedRow);
        reload();
        // The message comes after the reload, so the panes already show the result when it
        // appears.
        if (message) session_.questions.showMessage(window_, *message);
        return;
      }
    }
  });
}

void MediaPaneCommands::deleteCommand(MediaPane pane, bool all) {
  guard_([&] {
    Project& p = session_.project;
    syncSelection(pane);
    const BindingCheck check = checkDeleteCommand(p, pane, all);
    // Any outcome other than Nothing or Message goes on to the delete confirmation.
    if (check.outcome == BindingCheck::Outcome::Nothing) return;
    if (check.outcome == BindingCheck::Outcome::Message) {
      session_.questions.showMessage(window_, check.message);
      return;
    }
    ConfirmWindow confirm(check.title, check.question, window_, QStringLiteral("确定删除"));
    confirm.setObjectName(check.title);
    confirm.setProperty("Edit_delete_leixing", check.operation);
    if (session_.questions.showWindow(confirm) != QDialog::Accepted) return;
    // The summary panel's picture is cleared before rows are deleted.
    summary_->showPicture(QStringLiteral("        缩略图预览"), {});
    try {
      runDeleteOperation(p, session_.workspace, pane, check.operation, check.selectedRow);
    } catch (...) {
      // If the delete throws, the panes are still reloaded to match whatever changed, and the
      // exception then passes on to guard_.
      reload();
      throw;
    }
    reload();
  });
}

void MediaPaneCommands::lyricSettingsCommand() {
  guard_([&] {
    Project& p = session_.project;
    // With no lyric rows, the command does nothing and shows no message.
    if (p.ListView_daoru_LRC.empty()) return;
    syncSelection(MediaPane::Lyric);
    const int row = selectedPaneRow(p, MediaPane::Lyric);
    if (row < 0) {
      session_.questions.showMessage(window_, QStringLiteral("没有选中歌词文件！"));
      return;
    }
    // The dialog starts from the selected row's stored style. The style is written back only if
    // the dialog is accepted.
    LyricSettingsWindow settings(LrcStyle::fromRow(p.ListView_daoru_LRC, row), window_);
    if (session_.questions.showWindow(settings) != QDialog::Accepted) return;
    writeLrcStyle(p, row, settings.style());
    reload();
  });
}

void MediaPaneCommands::showCellTip(MediaPane pane, QPoint at) {
  QListView* view = paneOf(pane)->iconView();
  const QModelIndex index = view->indexAt(at);
  // Each pane keeps its own hovered row in the project.
  std::optional<int>& hovered = pane == MediaPane::Music
                                    ? session_.project.Edit_chakankongjian_shiyong_yinyue2
                                    : session_.project.Edit_chakankongjian_shiyong_geci2;
  if (!index.isValid() || session_.busy) {
    // Clearing the row when the pointer leaves a cell, or the session is busy, lets the same cell
    // open its tip again later.
    hovered.reset();
    return;
  }
  // The tip opens when the pointer comes onto another cell.
  if (hovered == index.row()) return;
  hovered = index.row();
  const Project& p = session_.project;
  // Without a tip shower, the hovered row is still tracked, but no tip appears.
  if (showTip_)
    showTip_(pane, view->viewport(), view->visualRect(index),
             pane == MediaPane::Music ? musicTipLines(p.ListView_daoru_yinyue, index.row())
                                      : lyricTipLines(p.ListView_daoru_LRC, index.row()));
}

// Returns the row swapped with, or -1 when no target cell is found or the swap did not finish.
int MediaPaneCommands::dropCell(MediaPane pane, int dragged, QPoint dropped) {
  QListView* view = paneOf(pane)->iconView();
  std::vector<QPoint> cells;
  for (int i = 0; i < view->model()->rowCount(); ++i)
    cells.push_back(view->visualRect(view->model()->index(i, 0)).topLeft());
  const int target = dragSwapTarget(cells, dragged, dropped);
  // The project's drag field is cleared on every drop, whether or not a swap follows.
  session_.project.Edit_tuodong_huhuan_yes_id.reset();
  if (target < 0) return -1;
  bool swapped = false;
  guard_([&] {
    if (pane == MediaPane::Music)
      SwapMusicRows(session_.project, session_.workspace, dragged, target);
    else
      SwapLyricRows(session_.project, session_.workspace, dragged, target);
    // This line is reached only if the swap returned normally, so a failure inside guard_ makes
    // the result -1.
    swapped = true;
  });
  // The panes are reloaded even when the swap fails.
  reload();
  return swapped ? target : -1;
}

bool MediaPaneCommands::eventFilter(QObject* watched, QEvent* event) {
  // Only mouse events are read, and nothing else is touched first: the filter also sees the
  // events of panes that are being taken down.
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
      type != QEvent::MouseButtonRelease)
    return false;
  // Events from any other object pass through untouched.
  MediaPane kind = MediaPane::Music;
  if (watched == lyrics_->iconView()->viewport())
    kind = MediaPane::Lyric;
  else if (watched != music_->iconView()->viewport())
    return false;
  QListView* view = paneOf(kind)->iconView();
  const auto* mouse = static_cast<QMouseEvent*>(event);
  switch (type) {
    case QEvent::MouseButtonPress: {
      // Only a left press on a cell, while not busy, starts a drag.
      if (mouse->button() != Qt::LeftButton || session_.busy) break;
      const QModelIndex index = view->indexAt(mouse->position().toPoint());
      if (!index.isValid()) break;
      // The drag record holds the pane, row, press point and the cell's top-left. The existing
      // ghost label is carried over so it can be reused.
      drag_ = {kind, index.row(), mouse->position().toPoint(), view->visualRect(index).topLeft(),
               drag_.ghost};
      break;
    }
    case QEvent::MouseMove: {
      // A move with no left button is hovering, which shows a tip instead of dragging.
      if (!(mouse->buttons() & Qt::LeftButton)) {
        showCellTip(kind, mouse->position().toPoint());
        break;
      }
      if (drag_.row < 0 || drag_.pane != kind || !(mouse->buttons() & Qt::LeftButton)) break;
      // The cell's picture follows the pointer, the press point staying under it.
      if (!drag_.ghost || drag_.ghost->parent() != view->viewport()) {
        delete drag_.ghost;
        drag_.ghost = new QLabel(view->viewport());
        drag_.ghost->setAttribute(Qt::WA_TransparentForMouseEvents);
      }
      drag_.ghost->setPixmap(
          view->model()->index(drag_.row, 0).data(Qt::DecorationRole).value<QPixmap>());
      drag_.ghost->adjustSize();
      // For example, with the cell at (20,20), the press at (50,60) and the pointer at (150,60),
      // the ghost is placed at (120,20).
      drag_.ghost->move(drag_.cellAt + mouse->position().toPoint() - drag_.pressedAt);
      drag_.ghost->show();
      drag_.ghost->raise();
      break;
    }
    case QEvent::MouseButtonRelease: {
      if (mouse->button() != Qt::LeftButton || drag_.row < 0 || drag_.pane != kind) break;
      if (drag_.ghost) drag_.ghost->hide();
      const int row = drag_.row;
      // This is where the cell's top-left would land, worked out the same way as the ghost's
      // position.
      const QPoint dropped = drag_.cellAt + mouse->position().toPoint() - drag_.pressedAt;
      // The drag ends before the swap, so later events do not act on the old row.
      drag_.row = -1;
      dropCell(kind, row, dropped);
      break;
    }
    default: break;
  }
  // Returning false lets the view still handle every event, including the press that sets the
  // selection.
  return false;
}

}  // namespace solvane::ui
