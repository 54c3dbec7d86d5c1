/*
 * Builds the three modal dialogs of photo deletion, each closed by a button that calls done with
 * that button's result code. DeleteConfirmWindow asks before one photo or all photos are deleted.
 * ReplacementChoiceWindow offers a random or a manual replacement for a row.
 * ManualReplacementWindow lists candidate rows taken from the photo display list, so the user can
 * pick one. The cancel button is the default in every dialog, and button() hands out the buttons
 * by result code.
 */
#include "ui/photos/delete_photo_windows.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "model/project.h"

namespace solvane::ui {
namespace {

constexpr auto kTitle = "删除相片";

// Shared by all three dialogs: it sets the common title and margins and returns the layout that
// the caller fills.
QVBoxLayout* windowLayout(QDialog* window) {
  window->setWindowTitle(QString::fromUtf8(kTitle));
  auto* layout = new QVBoxLayout(window);
  layout->setContentsMargins(24, 20, 24, 16);
  layout->setSpacing(14);
  return layout;
}

// The button closes the dialog with `result`, which the caller's exec or showWindow then returns.
// The standard Accepted and Rejected codes work the same way as the dialogs' own codes, such as
// Random.
QPushButton* addButton(QHBoxLayout* row, QDialog* window, const QString& caption, int result) {
  auto* button = new QPushButton(caption, window);
  QObject::connect(button, &QPushButton::clicked, window,
                   [window, result] { window->done(result); });
  row->addWidget(button);
  return button;
}

}  // namespace

DeleteConfirmWindow::DeleteConfirmWindow(bool all, QWidget* parent)
    : QDialog(parent),
      kind_(all ? QStringLiteral("quan_bu_shang_chu") : QStringLiteral("dan_ge_shang_chu")) {
  QVBoxLayout* layout = windowLayout(this);
  auto* text = new QLabel(
      all ? QStringLiteral("确定删除全部相片吗？") : QStringLiteral("确定删除此张相片吗？"), this);
  text->setMinimumWidth(300);
  layout->addWidget(text);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  delete_ = addButton(buttons, this, QStringLiteral("确定删除"), Accepted);
  QPushButton* cancel = addButton(buttons, this, QStringLiteral("取消"), Rejected);
  cancel->setDefault(true);  // a stray Enter must not delete
  layout->addLayout(buttons);
}

ReplacementChoiceWindow::ReplacementChoiceWindow(int row, QWidget* parent)
    : QDialog(parent), row_(row) {
  QVBoxLayout* layout = windowLayout(this);
  layout->addWidget(
      new QLabel(QStringLiteral("点[确定删除]按钮，软件自动从已添加过的相片列表中随机选择"), this));
  layout->addWidget(new QLabel(QStringLiteral("一张相片用来补充模板。"), this));
  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  random_ = addButton(buttons, this, QStringLiteral("确定删除"), Random);
  manual_ = addButton(buttons, this, QStringLiteral("手动为模板补充相片"), Manual);
  cancel_ = addButton(buttons, this, QStringLiteral("取消"), Cancelled);
  // Here too, pressing Enter alone picks cancel rather than a deletion path.
  cancel_->setDefault(true);
  layout->addLayout(buttons);
}

QPushButton* ReplacementChoiceWindow::button(Result which) const {
  switch (which) {
    case Random: return random_;
    case Manual: return manual_;
    // Cancelled, and any value not listed, falls through to the cancel button.
    case Cancelled: break;
  }
  return cancel_;
}

ManualReplacementWindow::ManualReplacementWindow(const Project& project,
                                                 std::vector<int> candidates, QWidget* parent)
    : QDialog(parent), candidates_(std::move(candidates)) {
  QVBoxLayout* layout = windowLayout(this);
  const Table& display = project.suiListView_xiangpian_liebiao;
  // The table has one row per candidate and the display list's columns. Table row r shows display
  // row candidates_[r].
  list_ = new QTableWidget(static_cast<int>(candidates_.size()), display.columnCount(), this);
  list_->setHorizontalHeaderLabels(display.captions());
  for (int r = 0; r < static_cast<int>(candidates_.size()); ++r)
    for (int c = 0; c < display.columnCount(); ++c)
      list_->setItem(
          r, c, new QTableWidgetItem(display.cell(candidates_[static_cast<std::size_t>(r)], c)));
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setSelectionMode(QAbstractItemView::SingleSelection);
  // The table is read-only and picks a whole row at a time.
  list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  list_->verticalHeader()->hide();
  list_->horizontalHeader()->setStretchLastSection(true);
  list_->resizeColumnsToContents();
  list_->setMinimumSize(640, 260);
  layout->addWidget(list_, 1);
  auto* buttons = new QHBoxLayout;
  fromList_ =
      addButton(buttons, this, QStringLiteral("从已添加的相片中选择一张用来补充模板"), FromList);
  newFile_ = addButton(buttons, this, QStringLiteral("添加新相片用来补充"), NewFile);
  buttons->addStretch();
  cancel_ = addButton(buttons, this, QStringLiteral("取消"), Cancelled);
  cancel_->setDefault(true);
  layout->addLayout(buttons);
}

int ManualReplacementWindow::chosenRow() const {
  // An empty candidate list gives -1, which the caller treats as having nothing to choose.
  if (candidates_.empty()) return -1;
  const QList<QTableWidgetItem*> picked = list_->selectedItems();
  // With nothing selected, the first candidate is taken: for candidates {7, 12} and no selection
  // the result is 7.
  const int index = picked.isEmpty() ? 0 : picked.first()->row();
  return candidates_[static_cast<std::size_t>(index)];
}

QPushButton* ManualReplacementWindow::button(Result which) const {
  switch (which) {
    case FromList: return fromList_;
    case NewFile: return newFile_;
    case Cancelled: break;
  }
  return cancel_;
}

}  // namespace solvane::ui
