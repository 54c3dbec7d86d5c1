/*
 * Two Qt models over a borrowed Table. TableModel copies the headers and rows into its own lists
 * on reload and serves them as display and tooltip text. ThumbnailModel stores only the row count,
 * and loads each row's thumbnail from the file the supplied function names the first time it is
 * asked, caching the pixmap until the next reload. Neither model watches the table, so reload must
 * be called after the table changes, and it resets the whole model.
 */
#include "ui/shared/table_model.h"

#include <QImage>

#include "model/table.h"

namespace solvane::ui {

TableModel::TableModel(const Table& table, QObject* parent)
    : QAbstractTableModel(parent), table_(table) {
  reload();
}

int TableModel::rowCount(const QModelIndex& parent) const {
  // The model is flat: a valid parent has no children.
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(captions_.size());
}

QVariant TableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rowCount()) return {};
  // Display and tooltip roles return the same cell text.
  if (role == Qt::DisplayRole || role == Qt::ToolTipRole)
    return rows_[index.row()].value(index.column());
  return {};
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  // Vertical headers are left empty, so the view shows no row labels of its own.
  if (role != Qt::DisplayRole || orientation == Qt::Vertical) return {};
  return captions_.value(section);
}

void TableModel::reload() {
  beginResetModel();
  captions_.clear();
  // A column without a caption falls back to its field name. With 3 columns and 2 captions, the
  // third header is fields()[2].
  for (int c = 0; c < table_.columnCount(); ++c)
    captions_ << (c < table_.captions().size() ? table_.captions()[c] : table_.fields()[c]);
  rows_.clear();
  for (int r = 0; r < table_.count(); ++r) rows_.push_back(table_.row(r));
  endResetModel();
}

ThumbnailModel::ThumbnailModel(const Table& table, std::function<QString(int)> thumbnailFile,
                               QSize cell, QObject* parent)
    : QAbstractListModel(parent),
      table_(table),
      thumbnailFile_(std::move(thumbnailFile)),
      cell_(cell) {
  reload();
}

int ThumbnailModel::rowCount(const QModelIndex& parent) const {
  // rows_ is only a count here, because the pixmaps are loaded lazily.
  return parent.isValid() ? 0 : rows_;
}

QVariant ThumbnailModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() >= rows_) return {};
  switch (role) {
    case Qt::DecorationRole: {
      auto found = pixmaps_.find(index.row());
      // Read through QImage: QPixmap's file cache knows a file by name, time and size, and
      // the list edits rename thumbnails of equal size onto each other.
      if (found == pixmaps_.end())
        found =
            pixmaps_.insert(index.row(), QPixmap::fromImage(QImage(thumbnailFile_(index.row()))));
      return *found;
    }
    case Qt::SizeHintRole: return cell_;
    default: return {};
  }
}

void ThumbnailModel::reload() {
  beginResetModel();
  rows_ = table_.count();
  // Dropping every cached pixmap makes renamed or replaced thumbnail files load again.
  pixmaps_.clear();
  endResetModel();
}

}  // namespace solvane::ui
