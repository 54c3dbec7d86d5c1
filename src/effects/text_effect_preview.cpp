/*
 * Runs the preview over the editor's rows, which it holds by reference, using one MovingLabel per
 * row. start() resets the preview, then creates hidden labels at (0,0). Each tick() advances the
 * frame count, formats the clock, steps the previewed rows, and counts how many rows are in
 * "tingzhi".
 */
#include "effects/text_effect_preview.h"

#include "model/columns.h"
#include "model/error.h"
#include "model/frame_clock.h"
#include "model/sentinels.h"

namespace solvane {

TextEffectPreview::TextEffectPreview(Table& rows) : rows_(rows) {}

void TextEffectPreview::start(int row, QSize area, const std::vector<QSize>& labelSizes) {
  stop();
  // This throws when the sizes do not match the rows; stop() has already reset the state by then.
  if (static_cast<int>(labelSizes.size()) != rows_.count())
    throw Error(QStringLiteral("text effect preview: %1 label sizes for %2 rows")
                    .arg(labelSizes.size())
                    .arg(rows_.count()));
  row_ = row;
  area_ = area;
  Edit_yulanfangshi = row >= 0 ? PreviewScope::FocusedRow : PreviewScope::AllRows;
  Edit_jiance_zhuangtai_qidongleijia = false;
  for (const QSize& size : labelSizes)
    labels_.push_back({0, 0, size.width(), size.height(), false});
  Edit_chuangjian = true;
  running_ = true;
}

bool TextEffectPreview::tick() {
  if (!running_) return false;
  // The count is raised before it is formatted, so the first tick shows frame 1.
  Edit_shijian = FrameClockText(++Edit_wenzi_num);

  const MotionField field{area_.width(), area_.height(), Edit_wenzizhuangshi_num};
  for (int i = 0; i < rows_.count(); ++i)
    if (row_ < 0 || i == row_) StepTextMotion(rows_, i, Edit_shijian, field, labels_[i]);

  // In a single preview the rows that are not stepped stay "tingzhi" and are counted as idle.
  int idle = 0;
  for (int i = 0; i < rows_.count(); ++i) {
    const QString state = rows_.cell(i, label_col::state);
    if (state == word::tingzhi) ++idle;
    if (state == word::qidong) Edit_jiance_zhuangtai_qidongleijia = true;
  }
  Edit_jiance_zhuangtai = idle;

  // The preview ends only after some text has started. Until a row's start time is reached, all
  // rows are idle and the preview keeps running.
  if (Edit_jiance_zhuangtai_qidongleijia && idle == rows_.count()) stop();
  return running_;
}

void TextEffectPreview::stop() {
  running_ = false;
  Edit_wenzi_num = 0;
  Edit_shijian = QStringLiteral("00:00");
  for (int i = 0; i < rows_.count(); ++i) rows_.setCell(i, label_col::state, word::tingzhi);
  labels_.clear();
  Edit_chuangjian = false;
}

}  // namespace solvane
