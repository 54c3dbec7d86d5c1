/*
 * Keeps the working rows (ListView_Label) and a display table rebuilt from them. Selection lives
 * on the display table, and its indices are used directly on the working rows, so both tables must
 * keep the same row order. open() must run before add() and the previews, because they use the
 * motion table and picture area it builds. A drag is press → move → release: press records the
 * start row and the ghost rows, move shows or cancels the ghost, and release drops the block. The
 * preview holds a reference to the working rows and writes their state column.
 */
#include "effects/text_effect_editor.h"

#include <algorithm>

#include "effects/text_effect_catalog.h"
#include "lyrics/colour_names.h"
#include "model/columns.h"
#include "model/project.h"
#include "model/sentinels.h"

namespace solvane {
namespace {

// An empty table with the layout of `like`.
Table emptyLike(const Table& like, const QString& name) {
  // Copies only the field and caption layout; the new table has no rows.
  return Table(name, like.fields(), like.captions());
}

const QStringList kDisplayFields = {"text",      "start_time", "effect_name", "color_name",
                                    "font_name", "font_size",  "bold",        "italic",
                                    "underline", "color_value"};
const QStringList kDisplayCaptions = {"文字内容", "开始时间", "文字特效名称",
                                      "字体颜色", "字体名称", "字体大小",
                                      "粗体字型", "斜体字型", "下划线字型"};

const QString kEndTimeNotSet = QStringLiteral("暂无");
const QString kStyleNotSet = QStringLiteral("0");
const QString kNone = QStringLiteral("无");

// A style cell holds the style word itself when set and "0" when not. displayStyle maps any cell
// other than that word to "无".
QString styleCell(bool on, QLatin1String word) { return on ? QString(word) : kStyleNotSet; }
QString displayStyle(const QString& cell, QLatin1String word, const char* shown) {
  return cell == word ? QString::fromUtf8(shown) : kNone;
}

}  // namespace

TextEffectForm DefaultTextEffectForm() {
  TextEffectForm form;
  form.text = QStringLiteral("此处输入文字");
  // The first chooser entries are "00  分" and "00  秒".
  form.minuteEntry = MinuteEntries().front();
  form.secondEntry = SecondEntries().front();
  form.effectEntry = 1;
  form.colorName = QStringLiteral("clWhite");
  // If colourValue yields nothing for the name, the value falls back to 0xFFFFFF, which is stored
  // as "16777215".
  form.colorValue = QString::number(colourValue(form.colorName).value_or(0xFFFFFF));
  form.fontName = QStringLiteral("黑体");
  form.fontSize = QStringLiteral("10");
  return form;
}

// With y = 60, (60 − 22) / 17 = 2. Any y from 6 to 38 gives 0, because division truncates toward
// zero, so callers must reject header positions themselves.
int ListRowAt(int y) { return (y - kListHeaderHeight) / kDragRowHeight; }

void DropDraggedRows(Table& rows, Table& scratch, const std::vector<int>& selectedRows, int s,
                     int d) {
  const int n = static_cast<int>(selectedRows.size());
  // Nothing moves when there is no selection, when the drop row is negative, or when the drop is
  // on the starting row.
  if (n == 0 || d < 0 || d == s) return;
  // This is measured against the full count, before the block is taken out.
  const bool beyondLast = d >= rows.count();

  scratch.clear();
  for (int index : selectedRows) scratch.append(rows.row(index));
  // Rows are removed from the highest index down, so each removal leaves the lower indices still
  // valid.
  for (auto it = selectedRows.rbegin(); it != selectedRows.rend(); ++it) rows.remove(*it);

  // A block picked up above the drop row shifts the drop row up by its own size. A
  // selection that does not start at the pressed row can push d − n below 0 or d past the
  // remaining rows; the block then goes to the nearest end instead of being lost.
  int p = beyondLast ? rows.count() : (s < d ? d - n : d);
  // Example with rows 0–4, selection {1,2}, s = 1, d = 4. Rows [0,3,4] remain, so p = 4 − 2 = 2.
  // Row 4 then moves behind the block, giving [0,3,1,2,4].
  p = std::clamp(p, 0, rows.count());
  // Every row from p onward is moved behind the block in the scratch table. The whole scratch
  // table is then appended back to the rows.
  while (rows.count() > p) {
    scratch.append(rows.row(p));
    rows.remove(p);
  }
  for (int i = 0; i < scratch.count(); ++i) rows.append(scratch.row(i));
  scratch.clear();
}

TextEffectEditor::TextEffectEditor(const Project& project)
    : ListView_Label(emptyLike(project.ListView_Label, QStringLiteral("ListView_Label"))),
      suiListView_Label_2(QStringLiteral("suiListView_Label_2"), kDisplayFields, kDisplayCaptions),
      ListView_Label_tuodong_linshi(
          emptyLike(project.ListView_Label, QStringLiteral("ListView_Label_tuodong_linshi"))),
      ghost_(QStringLiteral("suiListView_Label_tuodong"), kDisplayFields, kDisplayCaptions),
      preview_(ListView_Label) {}

void TextEffectEditor::open(int pictureWidth, int pictureHeight) {
  area_ = QSize(pictureWidth, pictureHeight);
  // The area is kept for add() and the previews, and the motion table's half-width and half-height
  // cells are rebuilt from it.
  ListView_texiao_name = BuildMotionTable(pictureWidth, pictureHeight);
}

void TextEffectEditor::close(Project& project) {
  // Stopping first sets every row's state back to "tingzhi" before the rows are copied.
  stopPreview();
  project.ListView_Label.copyRowsFrom(ListView_Label);
}

std::optional<QString> TextEffectEditor::add(const TextEffectForm& form) {
  // The checks run in order and the first failure returns its message without appending anything.
  // Checking the entry range here keeps MotionForEntry from throwing.
  if (form.text.isEmpty()) return QStringLiteral("没有输入文字内容！");
  if (form.minuteEntry.isEmpty()) return QStringLiteral("(文字出现时间)不能为空！");
  if (form.secondEntry.isEmpty()) return QStringLiteral("(文字出现时间)不能为空！");
  if (form.effectEntry < 1 || form.effectEntry > kEffectEntryCount)
    return QStringLiteral("(文字特效)不能为空！");
  if (form.fontName.isEmpty()) return QStringLiteral("(文字字体)不能为空！");
  if (form.fontSize.isEmpty()) return QStringLiteral("(文字大小)不能为空！");

  const MotionChoice m =
      MotionForEntry(ListView_texiao_name, form.effectEntry, area_.width(), area_.height());
  // The start time is built from the first two characters of each chooser entry: "01  分" and "05
  // 秒" give "01:05". effect_name stores the chooser caption of the entry.
  ListView_Label.append(
      {form.text, form.minuteEntry.left(2) + QLatin1Char(':') + form.secondEntry.left(2),
       kEndTimeNotSet, word::tingzhi, m.decoration, m.x, m.y,
       EffectChooserCaptions().at(form.effectEntry - 1), form.colorName, form.fontName,
       form.fontSize, styleCell(form.bold, word::cuti), styleCell(form.italic, word::xieti),
       styleCell(form.underline, word::xiahuaxian), form.colorValue});
  rebuildDisplay();
  return std::nullopt;
}

std::optional<QString> TextEffectEditor::removeSelected() {
  const std::vector<int> selected = selectedRows();
  if (selected.empty()) return QStringLiteral("没有选中已添加的特效！");
  // The same index is removed from both tables, which relies on them having the same order.
  // Removing from the highest index down keeps the lower indices valid.
  for (auto it = selected.rbegin(); it != selected.rend(); ++it) {
    suiListView_Label_2.remove(*it);
    ListView_Label.remove(*it);
  }
  return std::nullopt;
}

void TextEffectEditor::removeAll() {
  ListView_Label.clear();
  suiListView_Label_2.clear();
}

void TextEffectEditor::pressMouse(int y) {
  const std::vector<int> selected = selectedRows();
  if (selected.empty()) return;
  const int row = ListRowAt(y);
  // A drag is armed only when the press is below the header on an existing row. The ghost is
  // filled from the selection either way.
  if (y >= kListHeaderHeight && row < ListView_Label.count()) {
    Edit_tuodong_kaiguan = true;
    Edit_tuodong_up_or_dn = row;
  } else {
    Edit_tuodong_kaiguan = false;
  }
  ghost_.clear();
  for (int index : selected) ghost_.append(suiListView_Label_2.row(index));
}

void TextEffectEditor::moveMouse(int x, int y, int listWidth, int listHeight) {
  if (!Edit_tuodong_kaiguan) return;
  // Leaving the list, the header included (y ≤ 21), cancels the drag and hides the ghost, so the
  // release that follows moves nothing.
  const bool outside = x < 0 || y <= kListHeaderHeight - 1 || x > listWidth || y > listHeight;
  if (outside) {
    Edit_tuodong_kaiguan = false;
    ghostVisible_ = false;
    return;
  }
  ghostVisible_ = true;
  ghostTop_ = y + 2;
}

QRect TextEffectEditor::ghostGeometry() const {
  return QRect(10, ghostTop_, 0, ghost_.count() * kDragRowHeight);
}

void TextEffectEditor::releaseMouse(int y) {
  Edit_tuodong_kaiguan = false;
  const std::vector<int> selected = selectedRows();
  // When every row is selected, the block is the whole list in its own order, so the drop is
  // skipped.
  const bool everyRow =
      !selected.empty() && static_cast<int>(selected.size()) == ListView_Label.count();
  // A drop happens only if the ghost was shown, meaning the mouse moved inside the list after an
  // armed press.
  if (!everyRow && ghostVisible_ && !selected.empty()) {
    DropDraggedRows(ListView_Label, ListView_Label_tuodong_linshi, selected, Edit_tuodong_up_or_dn,
                    ListRowAt(y));
    rebuildDisplay();
  }
  ghostVisible_ = false;
}

std::optional<QString> TextEffectEditor::startSinglePreview(const std::vector<QSize>& labelSizes) {
  if (ListView_Label.empty()) return QStringLiteral("没有添加文字特效!");
  // The focused row is used only if it is also selected. Otherwise the first selected row is used.
  int row = suiListView_Label_2.focused();
  if (row < 0 || !suiListView_Label_2.selected(row)) {
    const std::vector<int> selected = selectedRows();
    if (selected.empty()) return QStringLiteral("没有选中已添加的特效！");
    row = selected.front();
  }
  preview_.start(row, area_, labelSizes);
  return std::nullopt;
}

std::optional<QString> TextEffectEditor::startAllPreview(const std::vector<QSize>& labelSizes) {
  if (ListView_Label.empty()) return QStringLiteral("没有添加文字特效!");
  // A row of −1 previews all rows.
  preview_.start(-1, area_, labelSizes);
  return std::nullopt;
}

void TextEffectEditor::stopPreview() { preview_.stop(); }

void TextEffectEditor::rebuildDisplay() {
  suiListView_Label_2.clear();
  for (int i = 0; i < ListView_Label.count(); ++i) {
    const QStringList& r = ListView_Label.row(i);
    suiListView_Label_2.append({r[label_col::text], r[label_col::start_time],
                                r[label_col::effect_name], r[label_col::color_name],
                                r[label_col::font_name], r[label_col::font_size],
                                displayStyle(r[label_col::bold], word::cuti, "粗体"),
                                displayStyle(r[label_col::italic], word::xieti, "斜体"),
                                displayStyle(r[label_col::underline], word::xiahuaxian, "下划线"),
                                r[label_col::color_value]});
  }
}

// The indices come out in ascending order, which removeSelected and DropDraggedRows depend on.
std::vector<int> TextEffectEditor::selectedRows() const {
  std::vector<int> rows;
  for (int i = 0; i < suiListView_Label_2.count(); ++i)
    if (suiListView_Label_2.selected(i)) rows.push_back(i);
  return rows;
}

}  // namespace solvane
