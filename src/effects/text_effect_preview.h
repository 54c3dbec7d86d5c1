#pragma once
// The text-effect window's preview as a state machine: each tick stands for one frame of
// the album (0.04 s on the preview clock) and runs the motion step for the previewed rows.
// The window drives tick() from its timer; the preview ends by itself once every text that
// started has stopped again.
#include <vector>

#include <QSize>
#include <QString>

#include "effects/text_motion.h"
#include "model/table.h"

namespace solvane {

// Which rows a preview moves.
enum class PreviewScope { FocusedRow, AllRows };

class TextEffectPreview {
 public:
  explicit TextEffectPreview(Table& rows);

  // Starts a preview over a picture area; `row` is the focused row for the single preview
  // (-1 for all rows). `labelSizes` holds each row's label box, one per row.
  void start(int row, QSize area, const std::vector<QSize>& labelSizes);
  // One tick; returns whether the preview is still running afterwards.
  bool tick();
  // Stops and resets: every row back to "tingzhi", clock to "00:00", labels destroyed.
  void stop();

  bool running() const { return running_; }
  // Preview labels, one per row ("Label_" + index), empty while none exist.
  const std::vector<MovingLabel>& labels() const { return labels_; }

  long long Edit_wenzi_num = 0;                    // ticks since the start
  QString Edit_shijian = QStringLiteral("00:00");  // the preview clock as the window shows it
  int Edit_wenzizhuangshi_num = 3;                 // pixels a text moves per tick
  PreviewScope Edit_yulanfangshi = PreviewScope::AllRows;
  bool Edit_jiance_zhuangtai_qidongleijia = false;  // a text has started moving
  int Edit_jiance_zhuangtai = 0;                    // rows standing still after the last tick
  bool Edit_chuangjian = false;                     // the preview labels exist

 private:
  Table& rows_;
  int row_ = -1;
  QSize area_;
  std::vector<MovingLabel> labels_;
  bool running_ = false;
};

}  // namespace solvane
