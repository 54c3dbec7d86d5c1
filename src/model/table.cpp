/*
 * Table stores its rows in one vector and a parallel vector of selection flags, and it tracks one
 * focused index. Every insert, remove and clear updates both vectors together, so selected_ always
 * has one flag per row. A row outside the table throws an Error that names the table, while
 * reading a column past the row's end gives empty text.
 */
#include "model/table.h"

#include "model/error.h"

namespace solvane {

Table::Table(QString name, QStringList fields, QStringList captions)
    : name_(std::move(name)), fields_(std::move(fields)), captions_(std::move(captions)) {}

int Table::append(QStringList cells) {
  insert(count(), std::move(cells));
  // insert() may pad the cells, but the new row is always the last one, so count() - 1 is its
  // index.
  return count() - 1;
}

void Table::insert(int index, QStringList cells) {
  // index == count() is allowed and appends. Rows shorter than fields_ are padded with empty
  // cells, and longer rows are kept whole.
  if (index < 0 || index > count())
    throw Error(QStringLiteral("%1: row %2 is outside the table").arg(name_).arg(index));
  while (cells.size() < fields_.size()) cells.append(QString());
  rows_.insert(rows_.begin() + index, std::move(cells));
  selected_.insert(selected_.begin() + index, false);
}

const QStringList& Table::row(int index) const {
  checkIndex(index);
  return rows_[static_cast<size_t>(index)];
}

QString Table::cell(int row, int column) const {
  const QStringList& cells = this->row(row);
  // A negative column, or one past this row's cells, reads as empty text instead of throwing, so
  // number() gives 0 for it.
  return column >= 0 && column < cells.size() ? cells[column] : QString();
}

int Table::number(int row, int column) const { return cell(row, column).toInt(); }

void Table::setNumber(int row, int column, long long value) {
  setCell(row, column, QString::number(value));
}

void Table::setCell(int row, int column, const QString& text) {
  checkIndex(row);
  QStringList& cells = rows_[static_cast<size_t>(row)];
  // A negative column throws. A column past the row's end grows the row first: setCell(r, 5, x) on
  // a 3-cell row adds empty cells 3 and 4, then sets cell 5.
  if (column < 0)
    throw Error(QStringLiteral("%1: column %2 does not exist").arg(name_).arg(column));
  while (cells.size() <= column) cells.append(QString());
  cells[column] = text;
}

void Table::remove(int index) {
  checkIndex(index);
  rows_.erase(rows_.begin() + index);
  selected_.erase(selected_.begin() + index);
  // Focus stays on the same row. A focused row after the removed one moves down by one, and
  // removing the focused row itself sets focus to -1.
  if (focused_ == index)
    focused_ = -1;
  else if (focused_ > index)
    --focused_;
}

void Table::clear() {
  rows_.clear();
  selected_.clear();
  focused_ = -1;
}

void Table::renumber() {
  // Rows 0, 1 and 2 get the captions 1, 2 and 3.
  for (int i = 0; i < count(); ++i) setCell(i, 0, QString::number(i + 1));
}

void Table::copyRowsFrom(const Table& other) {
  // clear() resets selection and focus, and each appended copy starts unselected.
  clear();
  for (const QStringList& cells : other.rows_) append(cells);
}

bool Table::selected(int index) const {
  checkIndex(index);
  return selected_[static_cast<size_t>(index)];
}

void Table::setSelected(int index, bool on) {
  checkIndex(index);
  selected_[static_cast<size_t>(index)] = on;
}

void Table::checkIndex(int index) const {
  if (index < 0 || index >= count())
    throw Error(QStringLiteral("%1: row %2 is outside the table (%3 rows)")
                    .arg(name_)
                    .arg(index)
                    .arg(count()));
}

}  // namespace solvane
